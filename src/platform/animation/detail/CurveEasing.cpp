/*
 * Computes the shape of a curve segment from a position u that runs from 0 at its start to 1 at
 * its end. ApplyCurveEase picks a closed formula by ease kind and returns progress, while Hermite
 * blends two end values and their tangents directly. Both are pure functions without shared state,
 * and neither clamps u beforehand.
 */
#include "platform/animation/detail/CurveEasing.h"

#include <cmath>

namespace engine::detail {

namespace {
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;
constexpr float kHalfPi = 1.57079632679f;
}  // namespace

float ApplyCurveEase(CurveEase ease, float u) {
    switch (ease) {
        case CurveEase::Linear:
        case CurveEase::Smooth: return u;
        // Progress stays 0 even at u = 1, so the step to the next value has to come from outside
        // this function.
        case CurveEase::Constant: return 0.0f;
        case CurveEase::InSine: return 1.0f - std::cos(u * kHalfPi);
        case CurveEase::OutSine: return std::sin(u * kHalfPi);
        case CurveEase::InOutSine: return -0.5f * (std::cos(2.0f * kHalfPi * u) - 1.0f);
        case CurveEase::InQuad: return u * u;
        case CurveEase::OutQuad: return u * (2.0f - u);
        case CurveEase::InOutQuad: return u < 0.5f ? 2.0f * u * u : 1.0f - 2.0f * (1.0f - u) * (1.0f - u);
        case CurveEase::InCubic: return u * u * u;
        case CurveEase::OutCubic: {
            const float v = 1.0f - u;
            return 1.0f - v * v * v;
        }
        case CurveEase::InOutCubic: {
            if (u < 0.5f) return 4.0f * u * u * u;
            const float v = 1.0f - u;
            return 1.0f - 4.0f * v * v * v;
        }
        // Dips below 0 before rising: at u = 0.5 it gives 0.25 * (1.35079 - 1.70158), about
        // -0.088. OutBack mirrors it and reaches about 1.088 there.
        case CurveEase::InBack: return u * u * ((kBack + 1.0f) * u - kBack);
        case CurveEase::OutBack: {
            const float v = u - 1.0f;
            return v * v * ((kBack + 1.0f) * v + kBack) + 1.0f;
        }
        case CurveEase::InOutBack: {
            const float v = u * 2.0f;
            if (v < 1.0f) return 0.5f * (v * v * ((kBackInOut + 1.0f) * v - kBackInOut));
            const float w = v - 2.0f;
            return 0.5f * (w * w * ((kBackInOut + 1.0f) * w + kBackInOut) + 2.0f);
        }
        // The power alone would give 2^-10, about 0.001, at u = 0, so the end is tested to return
        // an exact 0; OutExpo does the same for 1.
        case CurveEase::InExpo: return u <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (u - 1.0f));
        case CurveEase::OutExpo: return u >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * u);
        case CurveEase::InOutExpo: {
            if (u <= 0.0f) return 0.0f;
            if (u >= 1.0f) return 1.0f;
            return u < 0.5f ? 0.5f * std::pow(2.0f, 20.0f * u - 10.0f)
                            : 1.0f - 0.5f * std::pow(2.0f, -20.0f * u + 10.0f);
        }
    }
    return u;
}

float Hermite(float p0, float m0, float p1, float m1, float u) {
    const float u2 = u * u;
    const float u3 = u2 * u;
    // At u = 0 the weights are 1, 0, 0, 0 and at u = 1 they are 0, 0, 1, 0, so the ends hit p0 and
    // p1 exactly. At u = 0.5 they are 0.5, 0.125, 0.5 and -0.125.
    return (2.0f * u3 - 3.0f * u2 + 1.0f) * p0 + (u3 - 2.0f * u2 + u) * m0 + (-2.0f * u3 + 3.0f * u2) * p1 +
           (u3 - u2) * m1;
}

}  // namespace engine::detail
