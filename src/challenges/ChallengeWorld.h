#pragma once
// ChallengeWorld: the two worlds; the value is also the index of every per-world array.

#include "platform/object/EnumTraits.h"

#include <cstdint>

enum class ChallengeWorld : int32_t {
    Glimmerton = 0,    // available from the start
    BurrowbyPark = 1,  // bought with coins
};

LANES_ENUM_NAMES(ChallengeWorld, {"Glimmerton", ChallengeWorld::Glimmerton},
                 {"BurrowbyPark", ChallengeWorld::BurrowbyPark});
