#pragma once
// Shared pieces of the physics tests: an engine with a physics world, stepped one fixed step per
// frame, and a component that writes down every trigger call it gets.

#include "platform/object/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/object/Time.h"
#include "platform/physics/Physics.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace physics_test {

using namespace engine;

constexpr float kStep = 0.02f;  // one frame = exactly one fixed step

// Writes "<its object> enter|exit <other collider's object>" to a shared list.
class TriggerRecorder : public Component {
    LANES_COMPONENT(TriggerRecorder)
public:
    bool ReceivesUpdates() const override { return false; }
    std::vector<std::string>* log = nullptr;
    std::function<void(Collider&)> onEnter;

    void OnTriggerEnter(Collider& other) override {
        if (log) log->push_back(gameObject().name() + " enter " + other.gameObject().name());
        if (onEnter) onEnter(other);
    }
    void OnTriggerExit(Collider& other) override {
        if (log) log->push_back(gameObject().name() + " exit " + other.gameObject().name());
    }
};

struct Rig {
    Engine engine;
    PhysicsWorld& world = engine.AddSystem<PhysicsWorld>(SystemOrder::Physics);
    std::vector<std::string> log;

    GameObject* Volume(const std::string& name, const Vector3& position, const Vector3& size = {1, 1, 1},
                       bool trigger = true) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition(position);
        auto* box = go->AddComponent<BoxCollider>();
        box->SetSize(size);
        box->SetIsTrigger(trigger);
        go->AddComponent<TriggerRecorder>()->log = &log;
        return go;
    }
    // A kinematic body with one trigger box, as the runner is.
    GameObject* Body(const std::string& name, const Vector3& position, const Vector3& size = {1, 1, 1},
                     bool trigger = true) {
        GameObject* go = Volume(name, position, size, trigger);
        go->AddComponent<Rigidbody>()->isKinematic = true;
        return go;
    }
    void Step(int frames = 1) { engine.StepFrames(frames, kStep); }
    std::vector<std::string> Take() { return std::exchange(log, {}); }
};

}  // namespace physics_test
