#pragma once
// Ease: the named easing curves a tween maps its time through, as assets spell them.

#include "platform/object/EnumTraits.h"

#include <cstdint>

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
double EaseValue(Ease ease, double t);

}  // namespace engine

LANES_ENUM_NAMES(engine::Ease, {"Linear", engine::Ease::Linear}, {"InSine", engine::Ease::InSine},
                 {"OutSine", engine::Ease::OutSine}, {"InOutSine", engine::Ease::InOutSine},
                 {"InQuad", engine::Ease::InQuad}, {"OutQuad", engine::Ease::OutQuad},
                 {"InOutQuad", engine::Ease::InOutQuad}, {"InExpo", engine::Ease::InExpo},
                 {"InBack", engine::Ease::InBack}, {"OutBack", engine::Ease::OutBack});
