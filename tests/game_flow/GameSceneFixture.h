#pragma once
// GameSceneFixture: an engine with the services the game scene uses (headless input, tweens,
// animation, null-device audio, UI), every type registered, an in-memory save store, and the game
// scene "CycleTest" loaded through the scene manager. Frames are stepped at a fixed 1/60 s.

#include <gtest/gtest.h>

#include "framework/Framework.h"
#include "framework/SoundManager.h"
#include "game_flow/GameFlow.h"
#include "pickups/Pickups.h"
#include "platform/animation/Animation.h"
#include "platform/audio/AudioModule.h"
#include "platform/input/InputModule.h"
#include "platform/object/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/object/Scene.h"
#include "platform/object/Time.h"
#include "platform/render/Render.h"
#include "platform/resources/Resources.h"
#include "platform/scene/SceneTypes.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/Prefs.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UI.h"
#include "profile/Profile.h"

#include <functional>
#include <memory>
#include <vector>

class GameSceneFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        auto owned = std::make_unique<engine::MemoryStore>();
        store = owned.get();
        engine::Prefs::SetStore(std::move(owned));
        engine::ResetRenderState();

        auto input = std::make_unique<engine::HeadlessInput>(engine::ScreenMetrics{540, 960, 160.0f});
        headless = input.get();
        engine.AddSystem<engine::InputSystem>(engine::SystemOrder::Input, std::move(input));
        engine.AddSystem<engine::TweenManager>(engine::SystemOrder::Tweens);
        engine.AddSystem<engine::AnimationSystem>(engine::SystemOrder::Animation);
        audio = &engine.AddSystem<engine::AudioSystem>(engine::SystemOrder::Audio);
        engine.AddSystem<engine::UISystem>(engine::SystemOrder::UI);

        RegisterTypes();
    }

    void TearDown() override { engine::Prefs::Reset(); }

    static void RegisterTypes() {
        engine::RegisterSceneTypes();
        engine::RegisterAnimationTypes();
        engine::RegisterAudioTypes();
        engine::RegisterInputTypes();
        engine::RegisterRenderTypes();
        engine::RegisterUITypes();
        engine::LoadProjectSettings();
        Vellicor::RegisterFrameworkTypes();
        RegisterGameFlowTypes();
        RegisterProfileTypes();
        RegisterPickupTypes();  // the scene's score stinger
    }

    // Loads the game scene as the first scene of the application and runs its first frame;
    // `beforeFirstFrame` sees the woken objects before any of them has started.
    GameManager* LoadGameScene(const std::function<void()>& beforeFirstFrame = {}) {
        scene = engine::SceneManager::LoadScene("CycleTest");
        EXPECT_NE(scene, nullptr) << "assets/scenes/CycleTest.json did not load";
        if (beforeFirstFrame) beforeFirstFrame();
        Frame();
        return GameManager::Instance();
    }

    void Frame() { engine.Step(kFrame); }
    void Frames(int n) { engine.StepFrames(n, kFrame); }

    static float MasterPitch() {
        float pitch = -1.0f;
        auto* sound = Vellicor::SoundManager::Instance();
        if (sound && sound->mixer) sound->mixer->GetFloat("MasterPitch", pitch);
        return pitch;
    }

    // One-shots started on the effects source since the last frame's audio step.
    int OneShotsOf(const std::shared_ptr<engine::AudioClip>& clip) const {
        std::vector<engine::AudioSystem::VoiceInfo> voices;
        audio->CollectVoices(voices);
        int count = 0;
        for (const auto& v : voices) count += (v.oneShot && v.clip == clip.get()) ? 1 : 0;
        return count;
    }

    template <class T>
    static int CountInWorld() {
        std::vector<T*> found;
        engine::GameObject::FindObjectsOfType<T>(found, true);
        return static_cast<int>(found.size());
    }

    engine::Engine engine;
    engine::HeadlessInput* headless = nullptr;
    engine::AudioSystem* audio = nullptr;
    engine::MemoryStore* store = nullptr;
    engine::Scene* scene = nullptr;
};
