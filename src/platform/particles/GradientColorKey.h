#pragma once
// GradientColorKey: the colour a gradient has at `time` (0..1).

#include "platform/core/Math.h"

namespace engine {

struct GradientColorKey {
    float time = 0.0f;
    Color color;
};

}  // namespace engine
