/*
 * Builds a small running game for each test and drives it by hand, one fixed step at a time. SetUp
 * registers types and adds the engine's systems first, then creates the managers, floor, track and
 * runner, and ends with one step. A test then calls StartRun, acts on the runner directly or
 * through Place, and moves time on with Step or StepUntil. The engine and the pointers to its
 * objects are shared by all helpers and are usable once SetUp has run.
 */
#pragma once
// RunnerFixture: an engine with physics, tweens and input, a floor on the "Platform" layer, a bus,
// a run manager and a runner whose model carries an animator with every runner parameter.

#include <gtest/gtest.h>

#include "game_flow/EventManager.h"
#include "game_flow/GameFlow.h"
#include "game_flow/GameManager.h"
#include "platform/animation/Animation.h"
#include "platform/core/Json.h"
#include "platform/input/InputModule.h"
#include "platform/object/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/object/Layers.h"
#include "platform/physics/Physics.h"
#include "platform/tween/Tweens.h"
#include "runner/Runner.h"
#include "track/SegmentManager.h"

#include <functional>

class RunnerFixture : public ::testing::Test {
protected:
    // Speeds turn into distance through this value: 12.5 units a second gives 0.25 units a frame.
    static constexpr float kStep = 0.02f;  // one physics step per frame
    static constexpr int kPlatformLayer = 8;

    void SetUp() override {
        engine::RegisterAnimationTypes();
        engine::RegisterPhysicsTypes();
        RegisterGameFlowTypes();
        RegisterRunnerTypes();
        // A negative answer means the name is not known yet. The check leaves a name set by an
        // earlier test in the same process as it is.
        if (engine::LayerMask::NameToLayer("Platform") < 0) engine::LayerMask::SetLayerName(kPlatformLayer, "Platform");
        input = engine.AddSystem<engine::InputSystem>(engine::SystemOrder::Input).headless();
        engine.AddSystem<engine::PhysicsWorld>(engine::SystemOrder::Physics);
        engine.AddSystem<engine::TweenManager>(engine::SystemOrder::Tweens);
        engine.AddSystem<engine::AnimationSystem>(engine::SystemOrder::Animation);

        engine::GameObject* managers = engine::GameObject::Create("Managers");
        managers->AddComponent<EventManager>();
        game = managers->AddComponent<GameManager>();
        // Top at height 0, from x -10 to 10, wide enough to lie under every lane the tests use.
        MakeFloor("Floor", 0.0f, 0.0f, 20.0f);
        engine::GameObject* trackObject = engine::GameObject::Create("Track");
        track = trackObject->AddComponent<SegmentManager>();
        track->segmentParent = &engine::GameObject::Create("Segments", &trackObject->transform())->transform();

        engine::GameObject* body = engine::GameObject::Create("Runner");
        body->transform().SetPosition({0.0f, 0.0f, 5.0f});
        // A kinematic body is not pushed by gravity or contacts, so the runner's own code decides
        // its height and position.
        body->AddComponent<engine::Rigidbody>()->isKinematic = true;
        runner = body->AddComponent<InGameCharacter>();
        runner->_segmentManager = track;
        runner->_modelRoot = &engine::GameObject::Create("ModelRoot", &body->transform())->transform();
        engine::GameObject* model = engine::GameObject::Create("Model");
        animatorOfModel = model->AddComponent<engine::Animator>();
        // The controller has a single state and no transitions. The parameters are there for the
        // runner to set and for Bool to read back, and the animator never leaves its state because
        // of them.
        animatorOfModel->controller = engine::AnimatorController::FromJson(engine::ParseJson(R"({
            "parameters": [
              {"name": "RunSpeed", "type": "Float"}, {"name": "JumpBlend", "type": "Float"},
              {"name": "DeathBlend", "type": "Float"}, {"name": "IsMidAir", "type": "Bool"},
              {"name": "IsSliding", "type": "Bool"}, {"name": "IsFlying", "type": "Bool"},
              {"name": "Dead", "type": "Bool"}, {"name": "Jump", "type": "Trigger"},
              {"name": "Fall", "type": "Trigger"}, {"name": "Land", "type": "Trigger"},
              {"name": "Slide", "type": "Trigger"}, {"name": "Fly", "type": "Trigger"},
              {"name": "Die", "type": "Trigger"}, {"name": "Revive", "type": "Trigger"},
              {"name": "Left", "type": "Trigger"}, {"name": "Right", "type": "Trigger"},
              {"name": "StartGame", "type": "Trigger"}],
            "states": [{"name": "Run"}]
        })", "RunnerTest").value(), "RunnerTest");
        // The model gets its controller before it is handed over, so the runner never sees an
        // animator without parameters.
        runner->SetCharacterModel(*model);
        Step();  // Awake and Start
    }

    // A box whose top is at `top`, across [x - width/2, x + width/2] and along the whole track.
    engine::GameObject* MakeFloor(const char* name, float top, float x, float width) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->SetLayer(kPlatformLayer);
        // The box is 1 high and centred on its object, hence the half unit: a top of 0.8 puts the
        // centre at 0.3 and the underside at -0.2. Along z it reaches from -45 to 55, with the
        // runner at 5.
        go->transform().SetPosition({x, top - 0.5f, 5.0f});
        go->AddComponent<engine::BoxCollider>()->SetSize({width, 1.0f, 100.0f});
        return go;
    }

    void Step(int frames = 1) { engine.StepFrames(frames, kStep); }

    // Steps until `done` holds; false after `maxFrames` frames without it.
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 500) {
        // The condition is tested before each step, so one that already holds costs no frame. The
        // last call after the loop sees the result of the final step.
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }

    void StartRun() {
        EventManager::TriggerEvent(Events::GameStart);
        // Written after the event, so the step below runs with the status at running whatever the
        // event's listeners did to it.
        game->currentGameStatus = GameStatus::running;
        Step();
    }

    // Puts the body at height `y` and the runner straight into `motion`.
    void Place(float y, CharacterMotion motion) {
        // Height alone changes; x and z are kept, so the runner stays in its lane. The move comes
        // before EnterState, so the new motion begins at the new height.
        engine::Vector3 p = body().position();
        p.y = y;
        body().SetPosition(p);
        runner->EnterState(motion);
    }

    engine::Transform& body() const { return runner->transform(); }
    CharacterMotion motion() const { return runner->CurrentMotion(); }
    bool Bool(const char* name) const { return animatorOfModel->GetBool(name); }

    // Owns the systems and objects the pointers below refer to. GoogleTest makes a new fixture
    // object for every test, so none of them carries over to the next.
    engine::Engine engine;
    engine::HeadlessInput* input = nullptr;
    GameManager* game = nullptr;
    SegmentManager* track = nullptr;
    InGameCharacter* runner = nullptr;
    engine::Animator* animatorOfModel = nullptr;
};
