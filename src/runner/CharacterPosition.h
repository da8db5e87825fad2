#pragma once
// CharacterPosition: the three lanes, at x = -2, 0 and 2.

#include "platform/object/EnumTraits.h"

#include <cstdint>

enum class CharacterPosition : int32_t {
    left = 0,
    middle = 1,
    right = 2,
};

LANES_ENUM_NAMES(CharacterPosition, {"left", CharacterPosition::left}, {"middle", CharacterPosition::middle},
                 {"right", CharacterPosition::right});
