/*
 * Turns elapsed time into a number of particles to emit, walking a step cycle by cycle and adding
 * up bursts and rate.
 */
#include "platform/particles/detail/EmissionClock.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {

namespace {
// A huge step through a short looping cycle stops here rather than spinning.
constexpr int kMaxCyclesPerAdvance = 64;
}

void EmissionClock::Restart() {
    time_ = 0.0;
    carry_ = 0.0;
}

int EmissionClock::Advance(float dt, const Settings& s, bool& finished) {
    finished = false;
    if (!(dt > 0.0f)) return 0;
    const double duration = s.duration;
    double remaining = dt;
    long long count = 0;
    for (int cycle = 0; cycle < kMaxCyclesPerAdvance && remaining > 0.0; ++cycle) {
        const double end = std::min(time_ + remaining, duration);
        if (s.bursts) {
            for (const ParticleBurst& b : *s.bursts) {
                // The half-open interval fires a burst on a step boundary once, not twice; one at
                // or beyond the duration does not fire.
                if (b.time >= time_ && b.time < end && b.count > 0) count += b.count;
            }
        }
        if (s.rateOverTime > 0.0f) {
            // At rate 10 and steps of 0.016 s each adds 0.16; the seventh reaches 1.12, emits 1
            // and keeps 0.12.
            carry_ += static_cast<double>(s.rateOverTime) * (end - time_);
            const double whole = std::floor(carry_);
            carry_ -= whole;
            count += static_cast<long long>(whole);
        }
        remaining -= end - time_;
        time_ = end;
        if (time_ < duration) break;
        if (!s.looping) {
            finished = true;
            break;
        }
        time_ = 0.0;
    }
    // The cap keeps the 64-bit sum within int range.
    return static_cast<int>(std::min<long long>(count, 1 << 30));
}

}  // namespace engine::detail
