#pragma once
// EmissionClock: the time within a system's cycle, and how many particles the rate and the bursts
// ask for as it advances. Fractions of a particle carry over, so a rate is met exactly over time.

#include "platform/particles/ParticleBurst.h"

#include <vector>

namespace engine::detail {

class EmissionClock {
public:
    void Restart();

    struct Settings {
        float duration = 5.0f;
        bool looping = true;
        float rateOverTime = 0.0f;
        const std::vector<ParticleBurst>* bursts = nullptr;
    };
    // Bursts fire when the cycle time passes them: a burst at t fires in the advance that covers
    // [t, t + dt). A non-looping cycle sets `finished` when it reaches its duration.
    int Advance(float dt, const Settings& settings, bool& finished);

    double time() const { return time_; }

private:
    double time_ = 0.0;
    double carry_ = 0.0;  // fraction of a particle owed by the rate
};

}  // namespace engine::detail
