#pragma once
// Particle: one live particle as GetParticles hands it out and SetParticles takes it back.

#include "platform/core/Math.h"

#include <cstdint>

namespace engine {

struct Particle {
    Vector3 position{0.0f};  // in the system's simulation space (local or world)
    Vector3 velocity{0.0f};  // units per second, same space
    float remainingLifetime = 0.0f;
    float startLifetime = 0.0f;
    float size = 1.0f;
    Color color;  // the particle's own colour; the colour over lifetime multiplies it when drawn
    // NOTE: keep it when writing particles back: collision tracking knows the particle by it.
    // 0 asks SetParticles for a new one.
    std::uint32_t id = 0;
};

}  // namespace engine
