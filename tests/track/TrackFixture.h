#pragma once
// TrackFixture: an engine with tweens, the game's types registered, an event bus and a run
// manager, and templates and zones made in code. Frames are stepped at 0.02 s, one physics step
// each.

#include <gtest/gtest.h>

#include "challenges/Challenges.h"
#include "framework/Framework.h"
#include "game_flow/GameFlow.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/object/Engine.h"
#include "platform/object/FieldContext.h"
#include "platform/object/GameObject.h"
#include "platform/object/Time.h"
#include "platform/object/TypeRegistry.h"
#include "platform/physics/Physics.h"
#include "platform/render/Render.h"
#include "platform/resources/Resources.h"
#include "platform/scene/SceneTypes.h"
#include "platform/tween/Tweens.h"
#include "profile/Profile.h"
#include "runner/Runner.h"
#include "track/Track.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TrackFixture : public ::testing::Test {
protected:
    static constexpr float kStep = 0.02f;

    void SetUp() override {
        engine::Random::InitState(1234);
        engine.AddSystem<engine::TweenManager>(engine::SystemOrder::Tweens);
        engine::RegisterSceneTypes();
        engine::RegisterRenderTypes();
        Vellicor::RegisterFrameworkTypes();
        RegisterGameFlowTypes();
        RegisterTrackTypes();
        // The shipped segments carry obstacle volumes.
        engine::RegisterPhysicsTypes();
        RegisterRunnerTypes();
        engine::LoadProjectSettings();

        engine::GameObject::Create("EventManager")->AddComponent<EventManager>();
        game = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();

        // Segment bodies: a Segment at the root, named so that a clone tells its template.
        for (const char* name : {"SegA", "SegB", "SegC", "SegD", "Land"}) AddPrefab(name, SegmentJson(name));
        AddPrefab("Trail", {{"name", "Trail"}});
    }

    static nlohmann::json SegmentJson(const std::string& name, float length = 72.0f) {
        return {{"name", name}, {"components", {{{"type", "Segment"}, {"length", length}}}}};
    }

    static void AddPrefab(const std::string& name, const nlohmann::json& json) {
        engine::Resources::Add<engine::Prefab>(name, engine::Prefab::FromJson(name, json, name + ".json"));
    }

    // A zone from the same JSON a data/<name>.json would hold.
    static std::shared_ptr<Zone> MakeZone(const std::string& name, const nlohmann::json& json) {
        auto zone = std::make_shared<Zone>();
        engine::FieldContext ctx(name);
        engine::TypeRegistry::ReadFields(*engine::TypeRegistry::Instance().Find<Zone>(), zone.get(), json, ctx, "Zone");
        zone->SetName(name);
        return zone;
    }

    // Replaces the tuning constants by ones read from `fields` (the rest at their defaults).
    static void UseConstants(const nlohmann::json& fields) {
        auto constants = std::make_shared<GameConstants>();
        engine::FieldContext ctx("GameConstants");
        engine::TypeRegistry::ReadFields(*engine::TypeRegistry::Instance().Find<GameConstants>(), constants.get(),
                                         fields, ctx, "GameConstants");
        GameConstants::ResetInstance();
        engine::Resources::Add<GameConstants>("GameConstants", constants);
    }

    // Builds the manager inactive, lets `configure` fill it, then wakes it.
    SegmentManager* MakeManager(std::vector<WorldZone> worlds) {
        auto* object = engine::GameObject::Create("SegmentManager");
        object->SetActive(false);
        auto* manager = object->AddComponent<SegmentManager>();
        manager->segmentParent = &engine::GameObject::Create("Segments")->transform();
        manager->_worldZones = std::move(worlds);
        manager->_boostCoinTemplates = {engine::Resources::Load<engine::Prefab>("Trail")};
        object->SetActive(true);
        return manager;
    }

    // Gone at once with its segments, so the next manager registers.
    static void DropManager(SegmentManager* manager) {
        engine::Object::DestroyImmediate(&manager->segmentParent->gameObject());
        engine::Object::DestroyImmediate(&manager->gameObject());
    }

    static WorldZone World(std::vector<std::shared_ptr<Zone>> zones, std::shared_ptr<Zone> tutorial = nullptr) {
        WorldZone world;
        world.zones = std::move(zones);
        world.tutorialZone = std::move(tutorial);
        return world;
    }

    void Frame() { engine.Step(kStep); }
    void Frames(int n) { engine.StepFrames(n, kStep); }
    // Steps until `done` holds; false when it never did within `maxFrames`.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 20000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }

    // The template a live segment was cloned from ("SegA(Clone)" → "SegA").
    static std::string TemplateOf(const Segment* segment) {
        if (!segment) return "(none)";
        std::string name = segment->gameObject().name();
        const auto at = name.find("(Clone)");
        return at == std::string::npos ? name : name.substr(0, at);
    }
    static std::vector<std::string> LiveTemplates(const SegmentManager& manager) {
        std::vector<std::string> names;
        for (const auto& ref : manager.CurrentSegments()) names.push_back(TemplateOf(ref.Get()));
        return names;
    }

    engine::Engine engine;
    GameManager* game = nullptr;
};
