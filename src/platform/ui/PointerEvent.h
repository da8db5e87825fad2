#pragma once
// PointerEvent: one finger (or mouse button) going down, coming up, or being taken away, at a
// screen position in pixels with the origin at the lower-left corner (as touches report it).

#include "platform/core/Math.h"
#include "platform/object/EnumTraits.h"

namespace engine {

enum class PointerPhase { Down, Up, Cancel };

struct PointerEvent {
    int pointerId = 0;
    Vector2 position{0, 0};
    PointerPhase phase = PointerPhase::Down;
};

}  // namespace engine

LANES_ENUM_NAMES(engine::PointerPhase, {"Down", engine::PointerPhase::Down}, {"Up", engine::PointerPhase::Up},
                 {"Cancel", engine::PointerPhase::Cancel});
