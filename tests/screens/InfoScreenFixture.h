/*
 * Runs the menu screens in a headless application that can be killed and started again within one
 * test. SetUp installs the store and calls StartApplication, which adds the systems, registers
 * types, builds the state owners and then the screens. Tests show screens through the manager, act
 * with Tap or PressBackKey, and read the result from the owners and widgets. For a restart they
 * call Kill on the store and then StartApplication, which replaces the application and every
 * pointer into it while the store lives on.
 */
#pragma once
// InfoScreenFixture: the menu's smaller screens loaded from their prefabs under a screen manager
// on a portrait canvas, beside the state owners they talk to (sound, profile, challenges and the
// save store), over a preferences store that forgets every write not yet flushed when the
// application is killed. Taps go through the UI service at the buttons' screen positions.

#include <gtest/gtest.h>

#include "ScreenTestTypes.h"
#include "challenges/ChallengeManager.h"
#include "framework/Framework.h"
#include "framework/SoundManager.h"
#include "game_flow/GameTypes.h"
#include "platform/animation/Animation.h"
#include "platform/audio/AudioModule.h"
#include "platform/core/Application.h"
#include "platform/core/Json.h"
#include "platform/input/InputModule.h"
#include "platform/object/Engine.h"
#include "platform/object/FieldContext.h"
#include "platform/object/GameObject.h"
#include "platform/object/Layers.h"
#include "platform/object/Time.h"
#include "platform/object/TypeRegistry.h"
#include "platform/render/Render.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/ProjectSettings.h"
#include "platform/scene/SceneTypes.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/Prefs.h"
#include "platform/store/detail/ValueTable.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UI.h"
#include "profile/PlayerManager.h"
#include "profile/SaveManager.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace infotest {

// A preferences store with a phone's durability: reads see every write, but a kill keeps only
// what the last flush made durable.
class KillableStore final : public engine::KeyValueStore {
public:
    // Puts the last flushed table back over the current one. A value set after the last flush is
    // lost, and a key deleted after it returns. With no flush at all the store ends up empty.
    void Kill() { current_ = durable_; }
    int flushes() const { return flushes_; }

private:
    // Reads look at the current table, so a write is visible at once even when it has not been
    // flushed. The default is returned when no integer is found under the key.
    int32_t DoGetInt(std::string_view key, int32_t defaultValue) const override {
        const int32_t* v = current_.FindInt(key);
        return v ? *v : defaultValue;
    }
    void DoSetInt(std::string_view key, int32_t value) override { current_.SetInt(key, value); }
    std::string DoGetString(std::string_view key, std::string_view defaultValue) const override {
        const std::string* v = current_.FindString(key);
        return v ? *v : std::string(defaultValue);
    }
    void DoSetString(std::string_view key, std::string_view value) override { current_.SetString(key, value); }
    bool DoHasKey(std::string_view key) const override { return current_.Find(key) != nullptr; }
    void DoDeleteKey(std::string_view key) override { current_.Erase(key); }
    void DoDeleteAll() override { current_.Clear(); }
    // Copies the whole table, so one flush makes every earlier write durable, whoever made it. The
    // counter goes up even if nothing has changed since the last flush.
    bool DoFlush() override {
        durable_ = current_;
        ++flushes_;
        return true;
    }

    // What the running application reads and writes.
    engine::detail::ValueTable current_;
    // What a kill leaves behind. DoFlush is the one place that changes it.
    engine::detail::ValueTable durable_;
    int flushes_ = 0;
};

// Handed to the profile in BuildOwners; the purchase tests set their coins relative to it, and one
// expects it written out as 2,500.
inline constexpr int32_t kWorldCost = 2500;
inline constexpr float kFrame = 1.0f / 60.0f;
// Every screen the tests load, in load order.
inline const std::vector<std::string> kScreens{"SettingsScreen",  "PurchaseScreen",     "MoreGamesScreen",
                                               "RateUsScreen",    "NewBestScreen",      "UnlockLevel40Screen",
                                               "AchievementsScreen", "ParentGateScreen"};

class InfoScreenFixture : public ::testing::Test {
protected:
    void SetUp() override {
        auto owned = std::make_unique<KillableStore>();
        // The plain pointer is taken before the move, because Prefs owns the store from the next
        // line on and the tests still need Kill.
        store = owned.get();
        engine::Prefs::SetStore(std::move(owned));
        // Comes after SetStore, so whatever the owners load as they wake is read from this store.
        StartApplication();
    }

    void TearDown() override {
        // The application goes first, so its objects are destroyed while the store and the clock
        // they may use are still in place.
        app.reset();
        engine::Prefs::Reset();
        engine::Time::Reset();
        engine::Application::SetPlatformOverride(std::nullopt);
        // The opener is process-wide and may hold references to a test's local variables, which
        // are gone by now, so it must not outlive the test.
        engine::Application::SetUrlOpener({});
    }

    // A fresh engine with the game scene's owners and the screens; the store stays as it is.
    void StartApplication() {
        // From here on, pointers to screens and widgets of the previous application are dead. A
        // test that restarts must fetch its screens again; the owner pointers and the manager are
        // set anew below.
        app.reset();
        app.emplace();
        auto input = std::make_unique<engine::HeadlessInput>(engine::ScreenMetrics{540, 960, 160.0f});
        // Kept before ownership passes to the input system, so that keys can be injected later.
        headless = input.get();
        app->AddSystem<engine::InputSystem>(engine::SystemOrder::Input, std::move(input));
        app->AddSystem<engine::TweenManager>(engine::SystemOrder::Tweens);
        app->AddSystem<engine::AnimationSystem>(engine::SystemOrder::Animation);
        app->AddSystem<engine::AudioSystem>(engine::SystemOrder::Audio);
        app->AddSystem<engine::UISystem>(engine::SystemOrder::UI);
        // Types must be registered before BuildScreens, because the prefabs name their components
        // by type.
        RegisterTypes();
        PlayerManager::ReadOwnedCharacters();
        BuildOwners();
        BuildScreens();
        // One frame passes before the test body starts, so newly created objects have had their
        // first update.
        Frame();
    }

    static void RegisterTypes() {
        RegisterScreenTestTypes();
    }

    void Frame(int count = 1) { app->StepFrames(count, kFrame); }
    void PressBackKey() {
        // Press and release fall in separate frames, so the key is seen going down and then up,
        // and a second call counts as a new press. Two frames pass in all, which matters for
        // screens that come back at the end of a frame.
        headless->InjectKey(engine::Key::Escape, true);
        Frame();
        headless->InjectKey(engine::Key::Escape, false);
        Frame();
    }

    // A tap at the centre of the object's rect, handled in the next frame.
    void Tap(const engine::GameObject& button) {
        // A failed ASSERT leaves this function but not the calling test. The check covers being
        // active, not being interactable, so a test can tap a disabled button and expect nothing
        // to happen.
        ASSERT_TRUE(button.activeInHierarchy()) << "'" << button.name() << "' is not on screen";
        const auto* rect = engine::RectTransform::Of(button);
        ASSERT_NE(rect, nullptr) << button.name();
        const engine::Canvas* canvas = rect->canvas();
        ASSERT_NE(canvas, nullptr) << button.name();
        // The rect is in canvas units while the tap needs screen pixels, hence the conversion. The
        // UI system finds the target from the position, as it would for a finger.
        engine::UISystem::Instance()->Tap(canvas->CanvasToScreen(rect->canvasRect().center()));
        Frame();
    }
    void Tap(const engine::Component& screen, std::string_view path) { Tap(Child(screen, path)); }

    // The path is relative to the component's own object, with slashes between levels. If nothing
    // is there the test is marked as failed and the component's own object is returned, so the
    // reference is still valid and the test can go on.
    static engine::GameObject& Child(const engine::Component& screen, std::string_view path) {
        engine::Transform* t = screen.transform().Find(path);
        EXPECT_NE(t, nullptr) << "no '" << path << "' under " << screen.name();
        return t ? t->gameObject() : screen.gameObject();
    }

    template <class T>
    T* ScreenOf() const {
        // The type must belong to a prefab listed in kScreens. Otherwise the failure is recorded
        // and null is returned.
        T* screen = manager->GetScreen<T>();
        EXPECT_NE(screen, nullptr) << T::StaticTypeName() << " is not loaded";
        return screen;
    }
    // The visible screen on top of the stack, by its object's name.
    std::string TopScreen() const {
        const auto& stack = manager->activeScreens();
        // An empty stack and a top entry whose object is gone both give an empty name.
        return stack.empty() || !stack.back() ? std::string() : stack.back()->name();
    }

    KillableStore* store = nullptr;
    engine::HeadlessInput* headless = nullptr;
    // NOTE: optional so that a restart destroys every object of the old application first.
    std::optional<engine::Engine> app;
    Vellicor::SoundManager* sound = nullptr;
    PlayerManager* profile = nullptr;
    ChallengeManager* challenges = nullptr;
    SaveManager* save = nullptr;
    Vellicor::ScreenManager* manager = nullptr;

private:
    // As the game scene builds them: configured while inactive, woken owners first, store last.
    void BuildOwners() {
        engine::GameObject* soundObject = engine::GameObject::Create("SoundManager");
        // Waking is put off until SetActive(true) below, so the manager already has both of its
        // sources by then.
        soundObject->SetActive(false);
        sound = soundObject->AddComponent<Vellicor::SoundManager>();
        auto* efx = engine::GameObject::Create("SFX", &soundObject->transform())->AddComponent<engine::AudioSource>();
        efx->outputGroup = "SFX";
        // Keeps the source silent until the manager plays something on it.
        efx->playOnAwake = false;
        auto* music = engine::GameObject::Create("Music", &soundObject->transform())->AddComponent<engine::AudioSource>();
        music->outputGroup = "Music";
        music->playOnAwake = false;
        sound->efxSource = efx;
        sound->musicSource = music;
        soundObject->SetActive(true);

        engine::GameObject* challengeObject = engine::GameObject::Create("ChallengeManager");
        challengeObject->SetTag("ChallengeManager");
        challengeObject->SetActive(false);
        challenges = challengeObject->AddComponent<ChallengeManager>();
        challenges->SetLadders({ChallengeRankGroup::Placeholder()}, {ChallengeRankGroup::Placeholder()});
        challengeObject->SetActive(true);

        engine::GameObject* profileObject = engine::GameObject::Create("PlayerManager");
        profileObject->SetTag("PlayerManager");
        profileObject->SetActive(false);
        profile = profileObject->AddComponent<PlayerManager>();
        // One character, whose id is also the one selected by default, is enough for these
        // screens.
        profile->Configure({std::make_shared<const Character>("Ava", "ava", 0, 0)}, "ava", kWorldCost);
        profileObject->SetActive(true);

        engine::GameObject* saveObject = engine::GameObject::Create("SaveManager");
        saveObject->SetActive(false);
        save = saveObject->AddComponent<SaveManager>();
        // The save manager works on these three components, so they have to exist before this
        // call. Sound is among them, which is how the mute switches get into the store.
        save->SetManagedComponents({engine::Ref<engine::Component>(profile), engine::Ref<engine::Component>(challenges),
                                    engine::Ref<engine::Component>(sound)});
        saveObject->SetActive(true);
    }

    // One portrait canvas; the screens are children of the manager, loaded when it is added.
    void BuildScreens() {
        engine::GameObject* canvasObject = engine::GameObject::Create("Canvas");
        canvasObject->SetLayer(engine::LayerMask::NameToLayer("UI"));
        canvasObject->AddComponent<engine::RectTransform>();
        canvasObject->AddComponent<engine::Canvas>();
        engine::GameObject* screens = engine::GameObject::Create("Screens", &canvasObject->transform());
        auto* rect = screens->AddComponent<engine::RectTransform>();
        // Anchors at opposite corners with no size delta stretch the rect over the whole canvas,
        // so the screens inside are laid out at full size.
        rect->SetAnchors({0, 0}, {1, 1});
        rect->SetSizeDelta({0, 0});
        for (const std::string& name : kScreens) {
            // The list entry doubles as the file name: SettingsScreen is loaded from
            // screens/SettingsScreen.
            const auto prefab = engine::Prefab::Load("screens/" + name);
            ASSERT_NE(prefab, nullptr) << "assets/prefabs/screens/" << name << ".json";
            EXPECT_EQ(prefab->loadErrors(), 0) << name;
            ASSERT_NE(engine::Instantiate(*prefab, &screens->transform()), nullptr) << name;
        }
        // Has to stay after the loop, since the manager picks up the children it finds when it is
        // added.
        manager = screens->AddComponent<Vellicor::ScreenManager>();
    }
};

}  // namespace infotest
