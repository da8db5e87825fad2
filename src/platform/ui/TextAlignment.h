#pragma once
// TextAlignment: where text sits in its rect, as a row (upper, middle, lower) and a column.

#include "platform/object/EnumTraits.h"

namespace engine {

enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

}  // namespace engine

LANES_ENUM_NAMES(engine::TextAlignment, {"UpperLeft", engine::TextAlignment::UpperLeft},
                 {"UpperCenter", engine::TextAlignment::UpperCenter}, {"UpperRight", engine::TextAlignment::UpperRight},
                 {"MiddleLeft", engine::TextAlignment::MiddleLeft},
                 {"MiddleCenter", engine::TextAlignment::MiddleCenter},
                 {"MiddleRight", engine::TextAlignment::MiddleRight}, {"LowerLeft", engine::TextAlignment::LowerLeft},
                 {"LowerCenter", engine::TextAlignment::LowerCenter},
                 {"LowerRight", engine::TextAlignment::LowerRight});
