#pragma once
// ParticleBurst: `count` particles at once when the system's cycle reaches `time`, every cycle.

namespace engine {

struct ParticleBurst {
    float time = 0.0f;
    int count = 0;
};

}  // namespace engine
