#pragma once
// TweenTime: where a play position falls among a tween's loops, with the float slack of frame
// deltas absorbed (fifty steps of 0.02f fall just short of one second).

#include <algorithm>
#include <cmath>

namespace engine::detail {

// Positions this close count as equal.
constexpr double kTimeEpsilon = 1e-6;
// A position before the start: the next forward move arrives at 0 (and fires what sits there).
constexpr double kBeforeStart = -1.0;

struct LoopPoint {
    int loop = 0;
    double local = 0.0;  // seconds into that loop, 0..duration
};

inline double SnapTo(double value, double target) {
    return std::abs(value - target) <= kTimeEpsilon ? target : value;
}

// Snaps to 0 and to `end` when within the slack.
inline double SnapEnds(double value, double end) { return SnapTo(SnapTo(value, 0.0), end); }

// Reached moving forward, a loop boundary is the end of the loop before it. `inverse` is
// 1 / duration: a product where the loop count is near a whole number lands on the same loop and
// local time as the quotient, because both ends of a loop are snapped within kTimeEpsilon.
[[gnu::always_inline]] inline LoopPoint ForwardPoint(double position, double duration, double inverse, int loops) {
    if (position <= kTimeEpsilon) return {0, 0.0};
    // NOTE: truncation, not floor(): the position is positive, and this stays out of libm.
    int loop = static_cast<int>(std::min(position * inverse, 2.0e9));
    double local = position - loop * duration;
    if (local <= kTimeEpsilon) {
        --loop;
        local = duration;
    } else if (duration - local <= kTimeEpsilon) {
        local = duration;
    }
    if (loops > 0 && loop > loops - 1) return {loops - 1, duration};
    return {loop, std::clamp(local, 0.0, duration)};
}

inline LoopPoint ForwardPoint(double position, double duration, int loops) {
    return ForwardPoint(position, duration, 1.0 / duration, loops);
}

// Reached moving backward, a loop boundary is the start of the loop after it.
inline LoopPoint BackwardPoint(double position, double duration, double inverse, int loops) {
    if (position <= kTimeEpsilon) return {0, 0.0};
    int loop = static_cast<int>(std::min(position * inverse, 2.0e9));
    double local = position - loop * duration;
    if (duration - local <= kTimeEpsilon) {
        ++loop;
        local = 0.0;
    } else if (local <= kTimeEpsilon) {
        local = 0.0;
    }
    if (loops > 0 && loop > loops - 1) return {loops - 1, duration};
    return {loop, std::clamp(local, 0.0, duration)};
}

inline LoopPoint BackwardPoint(double position, double duration, int loops) {
    return BackwardPoint(position, duration, 1.0 / duration, loops);
}

}  // namespace engine::detail
