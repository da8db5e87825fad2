/*
 * Keeps keys in time order and finds a value by binary search for the segment around the time
 * asked, which the segment's first key then shapes.
 */
#include "platform/animation/AnimationCurve.h"

#include <algorithm>

#include "platform/animation/detail/CurveEasing.h"

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    // These two returns leave a time strictly inside the keys, so `next` has a key before it and
    // is not end().
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // The first key after `time`; the segment starts at the one before it.
    const auto next =
        std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    const float span = b.time - a.time;
    if (span <= 0.0f) return b.value;
    const float u = (time - a.time) / span;
    switch (a.ease) {
        case CurveEase::Constant: return a.value;
        // Tangents are per second while u runs from 0 to 1, hence the scaling by span.
        case CurveEase::Smooth: return detail::Hermite(a.value, a.outTangent * span, b.value, b.inTangent * span, u);
        // Linear keys (1 s, 10) and (3 s, 20) at 1.5 s: u is 0.25, the result 12.5.
        default: return a.value + (b.value - a.value) * detail::ApplyCurveEase(a.ease, u);
    }
}

}  // namespace engine
