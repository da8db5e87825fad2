/*
 * Builds a small running world for pickup tests and tears down what would outlive it. SetUp
 * registers component types first, because templates name components by string, then adds the
 * systems, the managers, the pool and the runner, and plays one frame. A test then places objects
 * with MakePickup or AddPrefab, reaches the world through game, pool and runner, and moves time on
 * with Step. A derived fixture that overrides SetUp must call this one before it uses those
 * pointers.
 */
#pragma once
// PickupsFixture: an engine with physics and tweens, the game's types, a bus, a run manager, a
// runner, and an instance pool whose templates are made in code. One physics step per frame.

#include <gtest/gtest.h>

#include "framework/Framework.h"
#include "game_flow/EventManager.h"
#include "game_flow/GameFlow.h"
#include "game_flow/GameManager.h"
#include "pickups/Pickups.h"
#include "platform/core/Json.h"
#include "platform/object/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/object/Layers.h"
#include "platform/object/Time.h"
#include "platform/physics/Physics.h"
#include "platform/render/Render.h"
#include "platform/resources/Resources.h"
#include "platform/scene/SceneTypes.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UI.h"
#include "runner/Runner.h"
#include "track/Track.h"

#include <memory>
#include <string>

class PickupsFixture : public ::testing::Test {
protected:
    // Seconds per frame. The tests turn times into frame counts with it: 25 frames are 0.5 s, 45
    // are 0.9 s.
    static constexpr float kStep = 0.02f;
    static constexpr int kPickupLayer = 10;
    static constexpr int kBoostLayer = 11;

    void SetUp() override {
        engine::RegisterSceneTypes();
        engine::RegisterRenderTypes();
        engine::RegisterPhysicsTypes();
        engine::RegisterUITypes();
        Vellicor::RegisterFrameworkTypes();
        RegisterGameFlowTypes();
        RegisterTrackTypes();
        RegisterRunnerTypes();
        RegisterPickupTypes();
        engine::LayerMask::SetLayerName(kPickupLayer, "Pickup");
        engine::LayerMask::SetLayerName(kBoostLayer, "Boost");
        engine.AddSystem<engine::PhysicsWorld>(engine::SystemOrder::Physics);
        engine.AddSystem<engine::TweenManager>(engine::SystemOrder::Tweens);

        engine::GameObject* managers = engine::GameObject::Create("Managers");
        managers->AddComponent<EventManager>();
        game = managers->AddComponent<GameManager>();

        AddPrefab("Coin", {{"name", "Coin"}, {"components", {{{"type", "CoinCollectable"}}}}});
        AddPrefab("CoinFx", {{"name", "CoinFx"}});
        AddPrefab("Boost", {{"name", "Boost"},
                            {"components", {{{"type", "MeshRenderer"}}, {{"type", "SodaBoost"}, {"startYOffset", 1.0}}}}});
        engine::GameObject* poolObject = engine::GameObject::Create("InstancePool");
        // The object stays inactive while its templates are assigned, so the pool becomes active
        // with all three already set.
        poolObject->SetActive(false);
        pool = poolObject->AddComponent<InstancePool>();
        pool->coinTemplate = engine::Resources::Load<engine::Prefab>("Coin");
        pool->coinEffectTemplate = engine::Resources::Load<engine::Prefab>("CoinFx");
        pool->boostTemplate = engine::Resources::Load<engine::Prefab>("Boost");
        poolObject->SetActive(true);

        engine::GameObject* body = engine::GameObject::Create("Runner");
        // Kinematic, so gravity and forces leave the runner where a test puts it.
        body->AddComponent<engine::Rigidbody>()->isKinematic = true;
        runner = body->AddComponent<InGameCharacter>();
        Step();
    }

    // Layer names are set through static calls and would otherwise carry over into the next test.
    void TearDown() override { engine::LayerMask::Reset(); }

    static void AddPrefab(const std::string& name, const nlohmann::json& json) {
        engine::Resources::Add<engine::Prefab>(name, engine::Prefab::FromJson(name, json, name + ".json"));
    }

    // A pickup-layer sphere volume carrying a bare Collectable.
    static Collectable* MakePickup(const engine::Vector3& at, int layer = kPickupLayer) {
        engine::GameObject* go = engine::GameObject::Create("Pickup");
        go->SetLayer(layer);
        go->transform().SetPosition(at);
        auto* volume = go->AddComponent<engine::SphereCollider>();
        volume->SetRadius(0.1f);
        volume->SetIsTrigger(true);
        // Added last, once the layer, position and trigger volume it depends on are in place.
        return go->AddComponent<Collectable>();
    }

    void Step(int frames = 1) { engine.StepFrames(frames, kStep); }

    // The test framework builds a new fixture for each test, so no test sees another's engine. The
    // pointers below are set in SetUp, and the fixture never deletes what they point to.
    engine::Engine engine;
    GameManager* game = nullptr;
    InstancePool* pool = nullptr;
    InGameCharacter* runner = nullptr;
};
