#pragma once
// Touch: one finger on the screen as a frame sees it. Positions are in pixels with the origin at
// the bottom-left corner and y up, as common engines report them.

#include "platform/core/Math.h"
#include "platform/object/EnumTraits.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = -1;
    TouchPhase phase = TouchPhase::Canceled;
    Vector2 position{0.0f, 0.0f};
    Vector2 deltaPosition{0.0f, 0.0f};  // pixels moved since the last frame; zero on Began
    // Seconds since this finger's previous sample; on a Stationary frame, since its last sample.
    float deltaTime = 0.0f;
    int tapCount = 1;
};

}  // namespace engine

LANES_ENUM_NAMES(engine::TouchPhase, {"Began", engine::TouchPhase::Began}, {"Moved", engine::TouchPhase::Moved},
                 {"Stationary", engine::TouchPhase::Stationary}, {"Ended", engine::TouchPhase::Ended},
                 {"Canceled", engine::TouchPhase::Canceled});
