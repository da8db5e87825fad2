#pragma once
// Ease: the named easing curves a tween maps its time through, as assets spell them.

#include "platform/object/EnumTraits.h"

#include <cmath>
#include <cstdint>
#include <numbers>

namespace engine {

enum class Ease : std::uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InExpo,
    InBack,
    OutBack,
};

// How far the Back curves swing past their ends.
constexpr double kBackOvershoot = 1.70158;

// The eased fraction for a time fraction t; t is clamped to [0, 1], and both ends map exactly.
// Inline: every tween step calls it.
[[gnu::always_inline]] inline double EaseValue(Ease ease, double t) {
    // NOTE: the ends are exact so that a finished tween lands on its end value, bit for bit.
    if (t <= 0.0) return 0.0;
    if (t >= 1.0) return 1.0;
    constexpr double pi = std::numbers::pi;
    constexpr double c1 = kBackOvershoot;
    constexpr double c3 = c1 + 1.0;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1.0 - std::cos(t * pi / 2.0);
        case Ease::OutSine: return std::sin(t * pi / 2.0);
        case Ease::InOutSine: return -(std::cos(pi * t) - 1.0) / 2.0;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1.0 - (1.0 - t) * (1.0 - t);
        case Ease::InOutQuad: return t < 0.5 ? 2.0 * t * t : 1.0 - (-2.0 * t + 2.0) * (-2.0 * t + 2.0) / 2.0;
        case Ease::InExpo: return std::pow(2.0, 10.0 * t - 10.0);
        case Ease::InBack: return c3 * t * t * t - c1 * t * t;
        case Ease::OutBack: {
            const double u = t - 1.0;
            return 1.0 + c3 * u * u * u + c1 * u * u;
        }
    }
    return t;
}

}  // namespace engine

LANES_ENUM_NAMES(engine::Ease, {"Linear", engine::Ease::Linear}, {"InSine", engine::Ease::InSine},
                 {"OutSine", engine::Ease::OutSine}, {"InOutSine", engine::Ease::InOutSine},
                 {"InQuad", engine::Ease::InQuad}, {"OutQuad", engine::Ease::OutQuad},
                 {"InOutQuad", engine::Ease::InOutQuad}, {"InExpo", engine::Ease::InExpo},
                 {"InBack", engine::Ease::InBack}, {"OutBack", engine::Ease::OutBack});
