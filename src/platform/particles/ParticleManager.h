#pragma once
// ParticleManager: steps every enabled particle system once per frame, after the frame update,
// on scaled time (or real time for systems that ask), then runs their particle collisions.

#include "platform/object/EngineSystem.h"

#include <vector>

namespace engine {

class ParticleSystem;

class ParticleManager final : public EngineSystem {
public:
    ParticleManager();
    ~ParticleManager() override;
    ParticleManager(const ParticleManager&) = delete;
    ParticleManager& operator=(const ParticleManager&) = delete;

    static ParticleManager* Instance();

    void OnUpdate() override;

    // Systems add themselves when enabled and leave when disabled or destroyed.
    void Add(ParticleSystem& system);
    void Remove(ParticleSystem& system);
    int systemCount() const;
    // The enabled systems. NOTE: a system that left during this frame's step reads as null.
    const std::vector<ParticleSystem*>& systems() const { return systems_; }

private:
    std::vector<ParticleSystem*> systems_;
    int iterating_ = 0;
    bool holes_ = false;
};

}  // namespace engine
