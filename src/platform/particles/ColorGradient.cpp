#include "platform/particles/ColorGradient.h"

namespace engine {

Color ColorGradient::Evaluate(float t) const {
    if (keys.empty()) return Color::White();
    // The nearest key at or before t and the nearest after it; unsorted keys need no sort.
    const GradientColorKey* before = nullptr;
    const GradientColorKey* after = nullptr;
    for (const GradientColorKey& k : keys) {
        if (k.time <= t) {
            if (!before || k.time >= before->time) before = &k;
        } else if (!after || k.time < after->time) {
            after = &k;
        }
    }
    if (!before) return after->color;
    if (!after) return before->color;
    const float span = after->time - before->time;
    return Lerp(before->color, after->color, span > 0.0f ? (t - before->time) / span : 0.0f);
}

}  // namespace engine
