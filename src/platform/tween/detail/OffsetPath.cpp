/*
 * Builds the swinging offsets of a punch or a shake and reads them back at a time fraction. Each
 * builder picks a segment count, fills ends_ with normalized end times and points_ with as many
 * offsets, and finishes on zero; Evaluate then finds the segment in ends_ and blends between
 * neighbouring points_. The two vectors share their indices, so they must be resized together.
 */
#include "platform/tween/detail/OffsetPath.h"

#include "platform/core/Random.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {

namespace {

Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
    const float length = glm::length(v);
    if (length <= maxLength || length <= 0.0f) return v;
    return v * (maxLength / length);
}

}  // namespace

void OffsetPath::Reserve(std::size_t segments) {
    points_.reserve(segments);
    ends_.reserve(segments);
}

void OffsetPath::Clear() {
    // Clearing keeps the capacity of both vectors, so a path rebuilt within the reserved size does
    // not allocate.
    points_.clear();
    ends_.clear();
}

int OffsetPath::SegmentsFor(float duration, int vibrato) {
    // Truncates: 10 a second for 0.58 s gives 5 segments. At least two are needed, one out and one
    // back to zero.
    const int segments = static_cast<int>(static_cast<float>(vibrato) * duration);
    return std::max(2, segments);
}

void OffsetPath::SetDurations(int segments, bool growing) {
    // Growing segments let an oscillation slow down as it dies away.
    ends_.resize(static_cast<std::size_t>(segments));
    float sum = 0.0f;
    // Running sums divided by their total: five growing segments sum to 1, 3, 6, 10, 15 and end at
    // about 0.07, 0.2, 0.4, 0.67 and 1.
    for (int i = 0; i < segments; ++i) {
        sum += growing ? static_cast<float>(i + 1) : 1.0f;
        ends_[static_cast<std::size_t>(i)] = sum;
    }
    for (float& end : ends_) end /= sum;
    ends_.back() = 1.0f;
}

void OffsetPath::BuildPunch(const Vector3& punch, float duration, int vibrato, float elasticity) {
    const int segments = SegmentsFor(duration, vibrato);
    SetDurations(segments, true);
    points_.resize(static_cast<std::size_t>(segments));
    float strength = glm::length(punch);
    const float decay = strength / static_cast<float>(segments);
    // With a punch of length 1, five segments and elasticity 0.5, the signed lengths are 1, -0.4,
    // 0.6, -0.2 and the final 0.
    for (int i = 0; i < segments - 1; ++i) {
        Vector3& p = points_[static_cast<std::size_t>(i)];
        if (i == 0) {
            p = punch;
        } else if (i % 2 == 1) {
            p = -ClampMagnitude(punch, strength * elasticity);
        } else {
            p = ClampMagnitude(punch, strength);
        }
        strength -= decay;
    }
    points_.back() = Vector3(0.0f);
}

void OffsetPath::BuildShake(const Vector3& strength, float duration, int vibrato, float randomness, bool fadeOut) {
    const int segments = SegmentsFor(duration, vibrato);
    SetDurations(segments, fadeOut);
    points_.resize(static_cast<std::size_t>(segments));
    float magnitude = 1.0f;
    const float decay = 1.0f / static_cast<float>(segments);
    float angle = Random::Range(0.0f, 360.0f);
    // The number and order of Random draws decide what a seed replays, so reordering them changes
    // existing shakes. With fadeOut and five segments, magnitude runs 1, 0.8, 0.6, 0.4.
    for (int i = 0; i < segments - 1; ++i) {
        // Each jump heads roughly back the way the last one came, spread by `randomness`.
        if (i > 0) angle = angle - 180.0f + Random::Range(-randomness, randomness);
        const float tilt = Random::Range(-randomness, randomness);
        const Vector3 flat(std::cos(angle * kDeg2Rad), std::sin(angle * kDeg2Rad), 0.0f);
        const Vector3 direction = glm::angleAxis(tilt * kDeg2Rad, Vector3(0, 1, 0)) * flat;
        points_[static_cast<std::size_t>(i)] = direction * strength * magnitude;
        if (fadeOut) magnitude -= decay;
    }
    points_.back() = Vector3(0.0f);
}

Vector3 OffsetPath::Evaluate(double t, Ease ease) const {
    if (points_.empty() || t >= 1.0) return Vector3(0.0f);
    if (t <= 0.0) return Vector3(0.0f);
    // A t equal to a segment's end stays in that segment and yields its waypoint when the ease
    // ends at 1.
    std::size_t i = 0;
    while (i + 1 < ends_.size() && t > ends_[i]) ++i;
    const double begin = i == 0 ? 0.0 : ends_[i - 1];
    const double span = ends_[i] - begin;
    const double local = span > 0.0 ? (t - begin) / span : 1.0;
    const Vector3 from = i == 0 ? Vector3(0.0f) : points_[i - 1];
    // Not clamped: an ease value above 1 carries the offset past the waypoint.
    const float e = static_cast<float>(EaseValue(ease, local));
    return from + (points_[i] - from) * e;
}

}  // namespace engine::detail
