#pragma once
// BlockerType: what an obstacle lets through — nothing but a flight (normal), or also a slide.

#include "platform/object/EnumTraits.h"

#include <cstdint>

enum class BlockerType : int32_t {
    normal = 0,
    slide = 1,
};

LANES_ENUM_NAMES(BlockerType, {"normal", BlockerType::normal}, {"slide", BlockerType::slide});
