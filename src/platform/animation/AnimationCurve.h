#pragma once
// AnimationCurve: one float over time, from keys joined by linear, stepped, smooth or eased segments.

#include <vector>

#include "platform/object/EnumTraits.h"

namespace engine {

// How the segment that leaves a key reaches the next key.
enum class CurveEase {
    Linear,
    Constant,  // holds the key's value up to the next key
    Smooth,    // cubic Hermite through the keys' tangents (flat tangents ease in and out)
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,
    InOutBack,
    InExpo,
    OutExpo,
    InOutExpo,
};

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;   // slope arriving at the key (units per second), Smooth only
    float outTangent = 0.0f;  // slope leaving the key, Smooth only
    CurveEase ease = CurveEase::Linear;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys are sorted by time (stable, so equal times keep their order: a jump).
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // Before the first key the first value, after the last key the last value.
    float Evaluate(float time) const;

    const std::vector<Keyframe>& keys() const { return keys_; }
    bool empty() const { return keys_.empty(); }
    float firstValue() const { return keys_.empty() ? 0.0f : keys_.front().value; }
    float lastTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }

private:
    std::vector<Keyframe> keys_;
};

}  // namespace engine

LANES_ENUM_NAMES(engine::CurveEase, {"Linear", engine::CurveEase::Linear}, {"Constant", engine::CurveEase::Constant},
                 {"Smooth", engine::CurveEase::Smooth}, {"InSine", engine::CurveEase::InSine},
                 {"OutSine", engine::CurveEase::OutSine}, {"InOutSine", engine::CurveEase::InOutSine},
                 {"InQuad", engine::CurveEase::InQuad}, {"OutQuad", engine::CurveEase::OutQuad},
                 {"InOutQuad", engine::CurveEase::InOutQuad}, {"InCubic", engine::CurveEase::InCubic},
                 {"OutCubic", engine::CurveEase::OutCubic}, {"InOutCubic", engine::CurveEase::InOutCubic},
                 {"InBack", engine::CurveEase::InBack}, {"OutBack", engine::CurveEase::OutBack},
                 {"InOutBack", engine::CurveEase::InOutBack}, {"InExpo", engine::CurveEase::InExpo},
                 {"OutExpo", engine::CurveEase::OutExpo}, {"InOutExpo", engine::CurveEase::InOutExpo});
