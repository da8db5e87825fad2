/*
 * Runs the start menu in a test, from saved data through to a tapped button. SetUp installs an
 * in-memory prefs store and the engine systems; Build then creates the managers, the carousel and,
 * through BuildScreens, the canvas with its screens. Tests that press buttons call Build and
 * ShowMenu first, then Tap, which steps one frame so that the press takes effect. Results are read
 * from the component pointers, which stay null until Build fills them. Log capture spans the
 * fixture's life, and TearDown turns each error logged by then into a test failure.
 */
#pragma once
// StartScreenFixture: the menu as the game scene builds it, made in code — event bus, challenge
// manager, profile over the authored characters, the carousel, and a screen manager on a portrait
// canvas holding the start, unlock and world purchase screens cloned from their prefabs. A finger
// taps buttons at their screen position through the UI service; frames step at a fixed 1/60 s.

#include <gtest/gtest.h>

#include "ScreenTestTypes.h"
#include "challenges/Challenge.h"
#include "challenges/ChallengeManager.h"
#include "challenges/ChallengeRankGroup.h"
#include "framework/ScreenManager.h"
#include "framework/TextProxy.h"
#include "game_flow/EventManager.h"
#include "game_flow/GameTypes.h"
#include "platform/animation/Animation.h"
#include "platform/audio/AudioModule.h"
#include "platform/core/Log.h"
#include "platform/input/InputModule.h"
#include "platform/object/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Render.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/ProjectSettings.h"
#include "platform/scene/SceneTypes.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/Prefs.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UI.h"
#include "platform/ui/UISystem.h"
#include "profile/CharacterRoster.h"
#include "profile/CharacterSelect.h"
#include "profile/CharacterUnlockScreen.h"
#include "profile/PlayerManager.h"
#include "screens/PurchaseScreen.h"
#include "screens/StartScreen.h"

#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace starttest {

// The authored roster in carousel order: Pip (free), Juniper 2,500, Bramble 7,500, Saffron 15,000, ...
inline std::vector<std::shared_ptr<const Character>> AuthoredCharacters() {
    std::vector<std::shared_ptr<const Character>> out;
    // A roster that does not load leaves the list empty, which Build reports. The list is a copy,
    // so a test may shorten its own without touching the roster's.
    if (auto roster = engine::Resources::Load<CharacterRoster>("CharacterRoster")) {
        out.assign(roster->characters.begin(), roster->characters.end());
    }
    return out;
}

// `groups` ranks of three challenges each, so the challenge rank can be put anywhere up to it.
inline std::vector<ChallengeRankGroup> Ladder(int groups) {
    auto make = [](ChallengeAttribute a) {
        return std::make_shared<const Challenge>("Count {target}", ChallengeContext::SingleRun, a, 10);
    };
    std::vector<ChallengeRankGroup> ladder;
    // `r` only counts; the groups hold equal values but separate Challenge objects. Ladder(45)
    // makes 45 groups and 135 challenges.
    for (int r = 1; r <= groups; ++r) {
        ladder.push_back({make(ChallengeAttribute::Jump), make(ChallengeAttribute::CollectCoin),
                          make(ChallengeAttribute::Distance), 100});
    }
    return ladder;
}

class StartScreenFixture : public ::testing::Test {
protected:
    // A fixed step turns frame counts into time: 30 frames are half a second, 60 a full one.
    static constexpr float kFrame = 1.0f / 60.0f;
    static constexpr int kJuniper = 1;  // the first character with a price (2,500)

    void SetUp() override {
        // Comes first, so that each test starts from an empty store whatever an earlier test
        // saved.
        engine::Prefs::SetStore(std::make_unique<engine::MemoryStore>());
        // The returned pointer is the scripted finger: tests queue swipes on it, and later frames
        // play them.
        input = engine.AddSystem<engine::InputSystem>(engine::SystemOrder::Input).headless();
        engine.AddSystem<engine::TweenManager>(engine::SystemOrder::Tweens);
        engine.AddSystem<engine::AnimationSystem>(engine::SystemOrder::Animation);
        ui = &engine.AddSystem<engine::UISystem>(engine::SystemOrder::UI);
        // Type registration has to come before Build, which instantiates prefabs made of these
        // types.
        RegisterScreenTestTypes();
        // A class-level read made before a PlayerManager exists. It follows SetStore so that it
        // sees this test's store.
        PlayerManager::ReadOwnedCharacters();
    }

    // The engine member is still alive here, so messages logged during its destruction come too
    // late for this check.
    void TearDown() override {
        // The menu's content loads and runs without a fault being logged.
        for (const auto& entry : logs.Entries()) {
            // ADD_FAILURE does not stop the loop, so every logged error is listed, not just the
            // first.
            if (entry.level == engine::LogLevel::Error) ADD_FAILURE() << "logged: " << entry.text;
            if (entry.level == engine::LogLevel::Warning) std::cerr << "warning: " << entry.text << "\n";
        }
        engine::Prefs::Reset();
    }

    // The scene's managers, the carousel and the screens; `characters` defaults to the authored ones.
    void Build(int32_t coins, std::vector<std::shared_ptr<const Character>> characters = AuthoredCharacters()) {
        ASSERT_FALSE(characters.empty()) << "data/CharacterRoster.json gave no characters";
        engine::GameObject::Create("EventManager")->AddComponent<EventManager>();
        auto* challengeObject = engine::GameObject::Create("ChallengeManager");
        challengeObject->SetTag("ChallengeManager");
        // Kept inactive while the component is added, so that it wakes only after SetLadders has
        // given it its groups.
        challengeObject->SetActive(false);
        challenges = challengeObject->AddComponent<ChallengeManager>();
        // 45 groups in each ladder leave room on both sides of the rank 40 boundary that the rank
        // tests check.
        challenges->SetLadders(Ladder(45), Ladder(45));
        challengeObject->SetActive(true);

        auto* profileObject = engine::GameObject::Create("PlayerManager");
        profileObject->SetTag("PlayerManager");
        // Same pattern as the challenge manager: Configure has to be done before the component
        // wakes.
        profileObject->SetActive(false);
        profile = profileObject->AddComponent<PlayerManager>();
        // `characters` is moved from here; afterwards the list is read through CharacterData().
        profile->Configure(std::move(characters), "pip", 5000);
        profileObject->SetActive(true);
        // Set after activation, so that the test's balance is the last one written.
        profile->SetCoin(coins);

        // Laid out as in the game scene: the row runs along the scroll axis.
        auto* carouselObject = engine::GameObject::Create("CharacterSelect");
        carouselObject->transform().SetPosition({0.0f, 0.0f, 5.0f});
        // A quarter turn about Y points the row's local +X along world -Z. Raising the carousel's
        // z therefore brings later characters to the place where the first one stood.
        carouselObject->transform().SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
        // Local spacing is multiplied by 5 in the world, while the tests expect models at world
        // scale 1, so a model's own scale has to cancel the 5.
        carouselObject->transform().SetLocalScale({5.0f, 5.0f, 5.0f});
        carousel = carouselObject->AddComponent<CharacterSelect>();

        auto* cameraObject = engine::GameObject::Create("CharacterCamera");
        cameraObject->SetTag("CharacterCamera");
        characterCamera = cameraObject->AddComponent<engine::Camera>();
        // Starts off, so a test can tell that buying a character switched it on.
        characterCamera->SetEnabled(false);

        BuildScreens();
    }

    void BuildScreens() {
        auto* canvasObject = engine::GameObject::Create("Canvas");
        canvasObject->AddComponent<engine::RectTransform>();
        auto* canvas = canvasObject->AddComponent<engine::Canvas>();
        canvas->SetReferenceResolution({1080.0f, 1920.0f});
        canvas->SetMatchWidthOrHeight(0.5f);
        auto* screens = engine::GameObject::Create("Screens", &canvasObject->transform());
        auto* rect = screens->AddComponent<engine::RectTransform>();
        // Anchors at opposite corners with a zero size delta make this rect fill the canvas, which
        // gives the screens below it their full area.
        rect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
        rect->SetSizeDelta({0.0f, 0.0f});
        for (const char* name : {"screens/StartScreen", "screens/CharacterUnlockScreen"}) {
            auto prefab = engine::Prefab::Load(name);
            ASSERT_NE(prefab, nullptr) << "prefabs/" << name << ".json did not load";
            ASSERT_NE(engine::Instantiate(*prefab, &screens->transform()), nullptr);
        }
        // Made in code without child widgets, which is enough for the tests that only ask whether
        // this screen is shown.
        auto* purchase = engine::GameObject::Create("PurchaseScreen", &screens->transform());
        purchase->AddComponent<engine::RectTransform>();
        purchaseScreen = purchase->AddComponent<PurchaseScreen>();
        // Added once the three screens hang under this object, so that they are there to be found
        // when GetScreen is called.
        manager = screens->AddComponent<Vellicor::ScreenManager>();
        start = manager->GetScreen<StartScreen>();
        unlock = manager->GetScreen<CharacterUnlockScreen>();
        ASSERT_NE(start, nullptr);
        ASSERT_NE(unlock, nullptr);
    }

    // The menu as the player first sees it: shown, its open animation played, the carousel built.
    void ShowMenu() {
        // Needs Build to have run. The 30 frames cover half a second.
        manager->ShowScreen("StartScreen");
        Frames(30);
    }

    void Frame() { engine.Step(kFrame); }
    void Frames(int n) { engine.StepFrames(n, kFrame); }

    // A finger taps the centre of `button` and lifts; the tap lands in the next frame.
    void Tap(const engine::Button* button) {
        ASSERT_NE(button, nullptr);
        const auto* rect = button->gameObject().GetComponent<engine::RectTransform>();
        ASSERT_NE(rect, nullptr);
        // The tap goes to a point on the screen and not to `button` itself, so the UI decides what
        // receives it, just as with a real finger. A greyed button can therefore be tapped to show
        // that nothing happens.
        const auto point = ui->ScreenPointOf(*rect);
        ASSERT_TRUE(point.has_value()) << button->name() << " is under no canvas";
        ui->Tap(*point);
        Frame();
    }

    // `path` is relative to the start screen. The result is null if the child is missing or
    // carries no Button.
    engine::Button* Widget(const char* path) const {
        engine::Transform* t = start->transform().Find(path);
        return t != nullptr ? t->gameObject().GetComponent<engine::Button>() : nullptr;
    }
    engine::Button* PlayButton() const { return Widget("PlayButton"); }
    engine::Button* BuyButton() const { return Widget("BuyButton"); }
    engine::Button* LeftArrow() const { return Widget("ScrollLeftButton"); }
    engine::Button* RightArrow() const { return Widget("ScrollRightButton"); }
    engine::Button* ChangeWorldButton() const { return Widget("ChangeWorldButton"); }
    std::string PriceText() const {
        engine::Transform* t = start->transform().Find("BuyButton/Price");
        auto* proxy = t != nullptr ? t->gameObject().GetComponent<Vellicor::TextProxy>() : nullptr;
        // The placeholder makes a comparison fail with readable text instead of dereferencing
        // null.
        return proxy != nullptr ? proxy->text() : std::string("<no price label>");
    }
    std::string NameText() const {
        engine::Transform* t = start->transform().Find("CharacterName");
        auto* label = t != nullptr ? t->gameObject().GetComponent<engine::TextLabel>() : nullptr;
        return label != nullptr ? std::string(label->text()) : std::string("<no name label>");
    }
    // Checks the whole parent chain, so a button switched on under a hidden screen is not shown.
    // Null also counts as not shown; only a true result proves that the widget exists.
    static bool Shown(const engine::Component* c) { return c != nullptr && c->gameObject().activeInHierarchy(); }

    // Declared before `engine`, so it is built first and destroyed last and outlives everything
    // that may log.
    engine::LogCapture logs;
    engine::Engine engine;
    // The raw pointers from here on only observe; objects stay with the engine. `carousel` must be
    // pointed at the new object when a test replaces the scene's carousel.
    engine::HeadlessInput* input = nullptr;
    engine::UISystem* ui = nullptr;
    ChallengeManager* challenges = nullptr;
    PlayerManager* profile = nullptr;
    CharacterSelect* carousel = nullptr;
    engine::Camera* characterCamera = nullptr;
    Vellicor::ScreenManager* manager = nullptr;
    StartScreen* start = nullptr;
    CharacterUnlockScreen* unlock = nullptr;
    PurchaseScreen* purchaseScreen = nullptr;
};

}  // namespace starttest
