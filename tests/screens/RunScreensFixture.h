#pragma once
// RunScreensFixture: the run's screens (HUD, pause, end) and the screens they open, built from
// their prefabs under one canvas and ScreenManager, over code-made managers (run, profile,
// challenges, save store) and an idle runner. A game restart is counted when the "Transition"
// scene loads, and that scene is unloaded again at once so the test stays in its own world.

#include <gtest/gtest.h>

#include "ScreenTestTypes.h"
#include "profile/ProfileTestSupport.h"
#include "challenges/Challenges.h"
#include "framework/Framework.h"
#include "game_flow/GameFlow.h"
#include "game_flow/GameTypes.h"
#include "platform/animation/Animation.h"
#include "platform/audio/AudioModule.h"
#include "platform/input/InputModule.h"
#include "platform/object/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/object/Layers.h"
#include "platform/object/Scene.h"
#include "platform/object/Time.h"
#include "platform/render/Render.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneTypes.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/Prefs.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UI.h"
#include "profile/Profile.h"
#include "runner/InGameCharacter.h"
#include "screens/EndScreen.h"
#include "screens/HUDScreen.h"
#include "screens/PauseScreen.h"

#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace runscreentest {

constexpr float kFrame = 1.0f / 60.0f;

// Rank r: jump 3 (single run), coins 10 (over runs), distance 100 (single run); the group pays 100 × r.
using profiletest::Ladder;

class RunScreensFixture : public ::testing::Test {
protected:
    void SetUp() override {
        auto owned = std::make_unique<engine::MemoryStore>();
        store = owned.get();
        engine::Prefs::SetStore(std::move(owned));
        RegisterTypes();

        auto input = std::make_unique<engine::HeadlessInput>(engine::ScreenMetrics{540, 960, 160.0f});
        engine.AddSystem<engine::InputSystem>(engine::SystemOrder::Input, std::move(input));
        engine.AddSystem<engine::TweenManager>(engine::SystemOrder::Tweens);
        engine.AddSystem<engine::AnimationSystem>(engine::SystemOrder::Animation);
        ui = &engine.AddSystem<engine::UISystem>(engine::SystemOrder::UI);

        for (const char* tag : {"GameManager", "PlayerManager", "ChallengeManager"}) engine::Tags::Define(tag);
        BuildManagers();
        BuildRunner();
        BuildScreens();
        _transitionLoaded = engine::SceneManager::sceneLoaded().Connect([this](engine::Scene& scene, engine::LoadSceneMode) {
            if (scene.name() != "Transition") return;
            ++restarts;
            engine::SceneManager::UnloadSceneAsync(&scene);
        });
        Frame();  // every manager starts
    }

    void TearDown() override {
        engine::Time::SetTimeScale(1.0f);
        engine::Prefs::Reset();
    }

    static void RegisterTypes() {
        RegisterScreenTestTypes();
    }

    void BuildManagers() {
        engine::GameObject* bus = engine::GameObject::Create("EventManager");
        bus->AddComponent<EventManager>();

        engine::GameObject* challengeObject = Inactive("ChallengeManager");
        challenges = challengeObject->AddComponent<ChallengeManager>();
        challenges->SetLadders(Ladder(41), Ladder(41));
        challengeObject->SetActive(true);

        engine::GameObject* profileObject = Inactive("PlayerManager");
        profile = profileObject->AddComponent<PlayerManager>();
        profile->Configure({std::make_shared<const Character>("Ava", "ava", 0, 0)}, "ava", 300);
        profileObject->SetActive(true);

        engine::GameObject* saveObject = Inactive("SaveManager");
        save = saveObject->AddComponent<SaveManager>();
        save->SetManagedComponents({engine::Ref<engine::Component>(profile), engine::Ref<engine::Component>(challenges)});
        saveObject->SetActive(true);
        profile->IsTutorialComplete = true;  // after the load, which reads a fresh save

        engine::GameObject* gameObject = Inactive("GameManager");
        game = gameObject->AddComponent<GameManager>();
        gameObject->SetActive(true);
    }

    // A runner that stands still: it only has to be there, be active or not, and die.
    void BuildRunner() {
        engine::GameObject* body = engine::GameObject::Create("Runner");
        runner = body->AddComponent<InGameCharacter>();
        runner->EnterState(CharacterMotion::dead);
    }

    void BuildScreens() {
        engine::GameObject* canvasObject = engine::GameObject::Create("Canvas");
        canvasObject->SetLayer(engine::LayerMask::NameToLayer("UI"));
        canvasObject->AddComponent<engine::RectTransform>();
        canvas = canvasObject->AddComponent<engine::Canvas>();
        canvas->SetReferenceResolution({1080.0f, 1920.0f});
        canvas->SetMatchWidthOrHeight(0.5f);

        engine::GameObject* managerObject = engine::GameObject::Create("ScreenManager", &canvasObject->transform());
        auto* rect = managerObject->AddComponent<engine::RectTransform>();
        rect->SetAnchorMin({0.0f, 0.0f});
        rect->SetAnchorMax({1.0f, 1.0f});
        rect->SetSizeDelta({0.0f, 0.0f});
        for (const char* name : {"HUDScreen", "PauseScreen", "EndScreen", "SettingsScreen", "NewBestScreen",
                                 "ChallengeRankUnlockScreen", "UnlockLevel40Screen"}) {
            const std::string asset = std::string("screens/") + name;
            const std::shared_ptr<engine::Prefab> prefab = engine::Prefab::Load(asset);
            ASSERT_NE(prefab, nullptr) << "assets/prefabs/" << asset << ".json did not load";
            ASSERT_NE(engine::Instantiate(*prefab, &managerObject->transform()), nullptr) << asset;
        }
        screens = managerObject->AddComponent<Vellicor::ScreenManager>();
        hud = screens->GetScreen<HUDScreen>();
        pause = screens->GetScreen<PauseScreen>();
        end = screens->GetScreen<EndScreen>();
        ASSERT_NE(hud, nullptr);
        ASSERT_NE(pause, nullptr);
        ASSERT_NE(end, nullptr);
    }

    static engine::GameObject* Inactive(const char* nameAndTag) {
        engine::GameObject* go = engine::GameObject::Create(nameAndTag);
        go->SetTag(nameAndTag);
        go->SetActive(false);
        return go;
    }

    void Frame(int count = 1) { engine.StepFrames(count, kFrame); }
    void Seconds(float seconds) { Frame(static_cast<int>(std::lround(seconds / kFrame))); }
    // Steps until `done` holds, at most `limit` seconds; the seconds it took (or -1).
    template <class F>
    float StepUntil(F&& done, float limit = 10.0f) {
        for (int i = 0; i <= static_cast<int>(limit / kFrame); ++i) {
            if (done()) return static_cast<float>(i) * kFrame;
            Frame();
        }
        return -1.0f;
    }

    // The object at `path` below a screen's root; fails the test when it is missing.
    static engine::GameObject& Child(const engine::Component& screen, std::string_view path) {
        engine::Transform* t = screen.transform().Find(path);
        EXPECT_NE(t, nullptr) << "no '" << path << "' under " << screen.name();
        return t != nullptr ? t->gameObject() : screen.gameObject();
    }

    // The centre of an object's rectangle in screen pixels.
    engine::Vector2 ScreenPointOf(const engine::GameObject& go) const {
        const engine::RectTransform* rect = engine::RectTransform::Of(go);
        EXPECT_NE(rect, nullptr) << go.name() << " has no RectTransform";
        return rect != nullptr ? canvas->CanvasToScreen(rect->canvasRect().center()) : engine::Vector2(0.0f);
    }

    // A finger tap on the object, as the player does it; the frame that handles it is stepped.
    void Tap(const engine::GameObject& go) {
        ASSERT_TRUE(go.activeInHierarchy()) << go.name() << " is not on the screen";
        const engine::Vector2 point = ScreenPointOf(go);
        ASSERT_NE(ui->ButtonAt(point), nullptr) << "no button under " << go.name();
        ui->Tap(point);
        Frame();
    }
    void Tap(const engine::Component& screen, std::string_view path) { Tap(Child(screen, path)); }

    // A finished run: its totals, then the runner's end (kept on the track, or removed at once).
    void EndRun(int32_t score, int32_t distance, int32_t coins, bool removed = false) {
        game->StartGame();
        game->SetScore(score);
        game->SetDistance(distance);
        game->SetCoinCollectedThisRun(coins);
        Frame();
        runner->Die(removed);
    }
    // Every active challenge of the current world at its target.
    void CompleteAllChallenges() {
        challenges->SetChallengeAttribute(ChallengeAttribute::Jump, 3);
        challenges->SetChallengeAttribute(ChallengeAttribute::CollectCoin, 10);
        challenges->SetChallengeAttribute(ChallengeAttribute::Distance, 100);
        ASSERT_TRUE(challenges->ShouldRankUp());
    }

    bool Shown(std::string_view screenClass) const {
        const Vellicor::Screen* screen = screens->GetScreen(screenClass);
        return screen != nullptr && screen->gameObject().activeSelf();
    }
    void HideScreen(std::string_view screenClass) {
        Vellicor::Screen* screen = screens->GetScreen(screenClass);
        ASSERT_NE(screen, nullptr) << screenClass;
        screen->Hide();
        Frame();
    }
    bool ScoreRevealed() const { return Child(*end, "ScreenRoot/ScorePane").activeInHierarchy(); }
    std::string Text(const engine::Component& screen, std::string_view path) const {
        const auto* label = Child(screen, path).GetComponent<engine::TextLabel>();
        return label != nullptr ? label->text() : std::string("<no label>");
    }

    // NOTE: first member, so every object goes before the engine does.
    engine::Engine engine;
    engine::MemoryStore* store = nullptr;
    engine::UISystem* ui = nullptr;
    engine::Canvas* canvas = nullptr;
    ChallengeManager* challenges = nullptr;
    PlayerManager* profile = nullptr;
    SaveManager* save = nullptr;
    GameManager* game = nullptr;
    InGameCharacter* runner = nullptr;
    Vellicor::ScreenManager* screens = nullptr;
    HUDScreen* hud = nullptr;
    PauseScreen* pause = nullptr;
    EndScreen* end = nullptr;
    int restarts = 0;

private:
    engine::Connection _transitionLoaded;
};

}  // namespace runscreentest
