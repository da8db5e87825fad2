#pragma once
// Shared pieces of the particle tests: an engine with physics and the particle manager, and
// emitters made with their settings in place before they first play.

#include "platform/object/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/object/Time.h"
#include "platform/particles/Particles.h"
#include "platform/physics/Physics.h"

#include <functional>

namespace particles_test {

using namespace engine;

struct ParticleRig {
    Engine engine;
    PhysicsWorld& physics = engine.AddSystem<PhysicsWorld>(SystemOrder::Physics);
    ParticleManager& manager = engine.AddSystem<ParticleManager>(SystemOrder::Particles);

    // A still emitter: one point, straight along +z, long-lived particles, nothing emitted over
    // time unless `configure` says so.
    ParticleSystem& Emitter(const std::function<void(ParticleSystem&)>& configure = {},
                            const Vector3& at = {0, 0, 0}) {
        GameObject* go = GameObject::Create("Emitter");
        go->SetActive(false);
        go->transform().SetPosition(at);
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->shapeType = ParticleSystemShapeType::Box;
        ps->shapeBoxSize = Vector3(0.0f);
        ps->startLifetime = 100.0f;
        ps->startSpeed = 0.0f;
        ps->rateOverTime = 0.0f;
        if (configure) configure(*ps);
        go->SetActive(true);
        return *ps;
    }
    void Step(int frames, float dt) { engine.StepFrames(frames, dt); }
};

}  // namespace particles_test
