#pragma once
// Fixture of the control tests: an engine with UI and audio on a 1080×1920 screen, a sound manager
// with its effects source, and a canvas whose screen manager loads the gate and dialog prefabs.

#include <gtest/gtest.h>

#include "framework/Framework.h"
#include "framework/Sound.h"
#include "platform/animation/Animation.h"
#include "platform/audio/AudioModule.h"
#include "platform/core/Application.h"
#include "platform/core/Json.h"
#include "platform/object/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/object/Time.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/SceneTypes.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/Prefs.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UI.h"

#include <memory>
#include <string>
#include <vector>

namespace controlstest {

class ControlsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Prefs::SetStore(std::make_unique<engine::MemoryStore>());
        engine::RegisterSceneTypes();
        engine::RegisterAnimationTypes();
        engine::RegisterUITypes();
        engine::RegisterAudioTypes();
        Vellicor::RegisterFrameworkTypes();
        engine.AddSystem<engine::TweenManager>(engine::SystemOrder::Tweens);
        engine.AddSystem<engine::AudioSystem>(engine::SystemOrder::Audio);
        ui = &engine.AddSystem<engine::UISystem>(engine::SystemOrder::UI);
        ui->SetScreenSize({1080, 1920});
        MakeSoundManager();
        MakeScreens();
        engine::Application::SetUrlOpener([this](std::string_view url) {
            opened.emplace_back(url);
            return true;
        });
    }

    void TearDown() override {
        engine::Application::SetUrlOpener(nullptr);
        engine::Application::SetPlatformOverride(std::nullopt);
        engine::Prefs::Reset();
        engine::Time::Reset();
    }

    // The sound manager with its effects source, configured while inactive as a scene load does.
    void MakeSoundManager() {
        engine::GameObject* root = engine::GameObject::Create("SoundManager");
        root->SetActive(false);
        sound = root->AddComponent<Vellicor::SoundManager>();
        efx = engine::GameObject::Create("Efx", &root->transform())->AddComponent<engine::AudioSource>();
        efx->playOnAwake = false;
        sound->efxSource = efx;
        root->SetActive(true);
    }

    // The game's canvas with a screen manager that clones the two prefabs under itself.
    void MakeScreens() {
        const auto prefab = engine::Prefab::FromJson("ControlsTestCanvas", engine::Json::parse(R"({
            "name": "Canvas", "layer": "UI",
            "components": [{"type": "RectTransform"},
                           {"type": "Canvas", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5}],
            "children": [{"name": "ScreenManager", "layer": "UI",
                "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                               {"type": "ScreenManager",
                                "screenTemplates": ["screens/ParentGateScreen", "screens/DialogScreen"]}]}]})"));
        canvas = engine::Instantiate(*prefab);
        ASSERT_NE(canvas, nullptr);
        manager = canvas->GetComponentInChildren<Vellicor::ScreenManager>();
        ASSERT_NE(manager, nullptr);
        gate = manager->GetScreen<Vellicor::ParentGateScreen>();
        dialog = manager->GetScreen<Vellicor::DialogScreen>();
        ASSERT_NE(gate, nullptr) << "screens/ParentGateScreen did not load";
        ASSERT_NE(dialog, nullptr) << "screens/DialogScreen did not load";
    }

    // A touch area of `T` with a Button on the canvas, 300×150 centred at `position` (canvas units
    // from the centre).
    template <class T>
    T* MakeControl(const char* name, engine::Vector2 position = {0, 0}) {
        engine::GameObject* go = engine::GameObject::Create(name, &canvas->transform());
        go->SetActive(false);
        auto* rt = go->AddComponent<engine::RectTransform>();
        rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rt->SetAnchoredPosition(position);
        rt->SetSizeDelta({300, 150});
        T* control = go->AddComponent<T>();
        go->AddComponent<engine::Button>();
        return control;
    }

    // Where a finger taps an element: the centre of its rect in screen pixels.
    engine::Vector2 ScreenPointOf(const engine::GameObject& go) const {
        const engine::RectTransform* rt = engine::RectTransform::Of(go);
        const auto point = rt ? ui->ScreenPointOf(*rt) : std::nullopt;
        EXPECT_TRUE(point.has_value()) << go.name() << " is not on a canvas";
        return point.value_or(engine::Vector2(-1, -1));
    }

    // A player's tap: press and release on the element, handled within one frame.
    void Tap(const engine::GameObject& go) {
        ui->Tap(ScreenPointOf(go));
        Frame();
    }
    void Tap(const engine::Component& c) { Tap(c.gameObject()); }

    void Frame(int count = 1) { engine.StepFrames(count, 1.0f / 60.0f); }

    engine::GameObject& GateObject(const char* path) const {
        engine::Transform* t = gate->transform().Find(path);
        EXPECT_NE(t, nullptr) << "ParentGateScreen has no " << path;
        return t ? t->gameObject() : gate->gameObject();
    }

    engine::Engine engine;
    engine::UISystem* ui = nullptr;
    Vellicor::SoundManager* sound = nullptr;
    engine::AudioSource* efx = nullptr;
    engine::GameObject* canvas = nullptr;
    Vellicor::ScreenManager* manager = nullptr;
    Vellicor::ParentGateScreen* gate = nullptr;
    Vellicor::DialogScreen* dialog = nullptr;
    std::vector<std::string> opened;
};

}  // namespace controlstest
