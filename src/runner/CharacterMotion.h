#pragma once
// CharacterMotion: the runner's motion states; they decide which inputs count and how the body moves.

#include "platform/object/EnumTraits.h"

#include <cstdint>

enum class CharacterMotion : int32_t {
    idle = 0,
    running = 1,
    sliding = 2,
    jumping = 3,
    falling = 4,
    slamming = 5,
    flying = 6,
    flyingfall = 7,
    dead = 8,
};

LANES_ENUM_NAMES(CharacterMotion, {"idle", CharacterMotion::idle}, {"running", CharacterMotion::running},
                 {"sliding", CharacterMotion::sliding}, {"jumping", CharacterMotion::jumping},
                 {"falling", CharacterMotion::falling}, {"slamming", CharacterMotion::slamming},
                 {"flying", CharacterMotion::flying}, {"flyingfall", CharacterMotion::flyingfall},
                 {"dead", CharacterMotion::dead});
