#pragma once
// Easing shapes of curve segments: u in 0..1 to progress (the Back shapes overshoot).

#include "platform/animation/AnimationCurve.h"

namespace engine::detail {

float ApplyCurveEase(CurveEase ease, float u);
// Cubic Hermite from p0 to p1 with the tangents already scaled to the segment's length.
float Hermite(float p0, float m0, float p1, float m1, float u);

}  // namespace engine::detail
