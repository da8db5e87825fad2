#pragma once
// OffsetPath: the waypoints of a punch or a shake, as offsets from the value the tween started at;
// the last waypoint is always zero, so the path ends exactly where it began.

#include "platform/core/Math.h"
#include "platform/tween/Ease.h"

#include <cstddef>
#include <vector>

namespace engine::detail {

class OffsetPath {
public:
    void Reserve(std::size_t segments);
    void Clear();
    bool empty() const { return points_.empty(); }
    int segmentCount() const { return static_cast<int>(points_.size()); }
    const std::vector<Vector3>& points() const { return points_; }
    // Time fraction (0..1] at which each segment ends.
    const std::vector<float>& ends() const { return ends_; }

    // Swings to `punch`, back past the start by `elasticity` (0..1) of the remaining strength, and so
    // on, `vibrato` segments per second (at least 2), each one weaker and longer than the last.
    void BuildPunch(const Vector3& punch, float duration, int vibrato, float elasticity);
    // Jumps between random directions `randomness` degrees (0..180) away from the opposite of the
    // previous one, scaled per axis by `strength`; fades to nothing over the path when `fadeOut`.
    // Draws from the engine's shared Random, so a seed replays the same shake.
    void BuildShake(const Vector3& strength, float duration, int vibrato, float randomness, bool fadeOut);

    // The offset at time fraction t of the whole path, each segment eased on its own.
    Vector3 Evaluate(double t, Ease ease) const;

private:
    static int SegmentsFor(float duration, int vibrato);
    void SetDurations(int segments, bool growing);

    std::vector<Vector3> points_;
    std::vector<float> ends_;
};

}  // namespace engine::detail
