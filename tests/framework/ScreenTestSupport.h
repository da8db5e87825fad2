/*
 * Gives the screen tests a complete headless engine to step by hand. A test registers its types
 * and systems through SetUp, adds screens under one shared object, and makes the manager last;
 * from then on it calls the screens and advances time with Frame(). The counting screens record
 * which hooks ran, and the helpers read the manager's stack and the active flags back as plain
 * values that can be compared.
 */
#pragma once
// Shared fixture of the screen tests: an engine with input, animation and UI, screen classes that
// count their hooks, a back-key probe, and helpers that build a manager with screens in code.

#include <gtest/gtest.h>

#include "framework/Framework.h"
#include "platform/animation/Animation.h"
#include "platform/input/InputModule.h"
#include "platform/object/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/object/Time.h"
#include "platform/object/TypeRegistry.h"
#include "platform/resources/Resources.h"
#include "platform/scene/SceneTypes.h"
#include "platform/ui/UI.h"

#include <string>
#include <vector>

namespace screentest {

// Base of the test screens. The counters are not reset by the fixture helpers, so a test compares
// totals since the screen was made.
class CountingScreen : public Vellicor::Screen {
    LANES_COMPONENT(CountingScreen)
public:
    int shows = 0;
    int hides = 0;
    int enables = 0;

    void OnEnable() override {
        ++enables;
        // The base hook still has to run, because this class adds a count to the enable behaviour
        // and does not replace it.
        Screen::OnEnable();
    }

protected:
    void OnShow() override { ++shows; }
    void OnHide() override { ++hides; }
};

// Makes an empty subclass with its own component name, so that screens can be told apart by class
// although they share all behaviour.
#define SCREENTEST_SCREEN(Name, Base) \
    class Name : public Base {        \
        LANES_COMPONENT(Name)         \
    };

// ConfirmScreen sits one level deeper, under PopupScreen, which lets lookup tests ask for a class
// that two screens satisfy.
SCREENTEST_SCREEN(MenuScreen, CountingScreen)
SCREENTEST_SCREEN(HudScreen, CountingScreen)
SCREENTEST_SCREEN(PopupScreen, CountingScreen)
SCREENTEST_SCREEN(ConfirmScreen, PopupScreen)

// Answers the back key like a key handler on a back button.
class BackProbe : public engine::Component, public Vellicor::KeyPressTarget {
    LANES_COMPONENT(BackProbe)
public:
    int triggers = 0;
    void Trigger() override { ++triggers; }
};

inline void RegisterTestScreens() {
    auto& registry = engine::TypeRegistry::Instance();
    // Each registration names the direct base, and lookup by base class name depends on these
    // links: ConfirmScreen reaches Screen through PopupScreen and CountingScreen. Every base comes
    // before the classes that derive from it.
    registry.RegisterDerived<CountingScreen, Vellicor::Screen>();
    registry.RegisterDerived<MenuScreen, CountingScreen>();
    registry.RegisterDerived<HudScreen, CountingScreen>();
    registry.RegisterDerived<PopupScreen, CountingScreen>();
    registry.RegisterDerived<ConfirmScreen, PopupScreen>();
    registry.Register<BackProbe>();
}

class ScreenFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RegisterSceneTypes();
        engine::RegisterAnimationTypes();
        engine::RegisterUITypes();
        Vellicor::RegisterFrameworkTypes();
        RegisterTestScreens();
        // Keeps the headless input object, so that tests can inject keys without a real device.
        input = engine.AddSystem<engine::InputSystem>(engine::SystemOrder::Input).headless();
        engine.AddSystem<engine::AnimationSystem>(engine::SystemOrder::Animation);
        engine.AddSystem<engine::UISystem>(engine::SystemOrder::UI);
        // Parent of the screens and later the holder of the manager, which is not created here
        // because the screens must exist first.
        managerObject = engine::GameObject::Create("Screens");
    }

    // A screen under the manager's object; `animated` gives it the close animation.
    template <class T>
    T* AddScreen(const char* name, bool animated = false) {
        engine::GameObject* go = engine::GameObject::Create(name, &managerObject->transform());
        if (animated) {
            auto* animator = go->AddComponent<engine::Animator>();
            animator->controller = engine::Resources::Load<engine::AnimatorController>("ScreenClose");
            // The close animation runs on unscaled time, so it still ends while a screen holds the
            // time scale at 0.
            animator->updateMode = engine::AnimatorUpdateMode::UnscaledTime;
        }
        T* screen = go->AddComponent<T>();
        // Kept in step with the animator added above: a screen made without one also hides without
        // waiting for a close state.
        screen->HideWithAnimation = animated;
        return screen;
    }

    // Made last, so that it loads the screens added before.
    Vellicor::ScreenManager* MakeManager() { return manager = managerObject->AddComponent<Vellicor::ScreenManager>(); }

    std::vector<engine::GameObject*> Stack() const {
        std::vector<engine::GameObject*> out;
        // Turns the manager's references into raw pointers, keeping their order from bottom to
        // top. An entry whose object is gone would show up as null.
        for (const auto& ref : manager->activeScreens()) out.push_back(ref.Get());
        return out;
    }

    // Uses a fixed step of 1/60 second, so 30 frames are half a second of unscaled time.
    void Frame(int count = 1) { engine.StepFrames(count, 1.0f / 60.0f); }
    // Press and release are stepped separately so that the engine sees both changes. One key press
    // therefore moves time on by two frames.
    void PressBackKey() {
        input->InjectKey(engine::Key::Escape, true);
        Frame();
        input->InjectKey(engine::Key::Escape, false);
        Frame();
    }

    // Owned by the fixture, so each test gets a new engine. The pointers below do not own what
    // they point to.
    engine::Engine engine;
    engine::HeadlessInput* input = nullptr;
    engine::GameObject* managerObject = nullptr;
    Vellicor::ScreenManager* manager = nullptr;
};

inline bool Active(const engine::Component* c) { return c->gameObject().activeSelf(); }

}  // namespace screentest
