/*
 * Checks that a key press turns into a click on the button beside its handler, on the chosen edge
 * and only while polling is enabled, and that Escape reaches the back button of the top screen.
 * Keys are injected into a headless input system, and each injection is followed by one engine
 * frame in which the handlers see it. Clicks are counted by listeners that write to counters owned
 * by the test body.
 */
#include <gtest/gtest.h>

#include "framework/Framework.h"
#include "platform/core/Signal.h"
#include "platform/input/InputModule.h"
#include "platform/object/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/ui/UI.h"
#include "runner/Runner.h"

#include <vector>

using engine::GameObject;
using engine::Key;

namespace {

class KeyPressHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RegisterUITypes();
        Vellicor::RegisterFrameworkTypes();
        RegisterRunnerTypes();
        input = engine.AddSystem<engine::InputSystem>(engine::SystemOrder::Input).headless();
        engine.AddSystem<engine::UISystem>(engine::SystemOrder::UI);
    }

    // A button with a handler on it; its clicks are counted in `clicks`.
    KeyPressHandler* MakeButton(const char* name, engine::Transform* parent, int& clicks) {
        GameObject* go = GameObject::Create(name, parent);
        auto* button = go->AddComponent<engine::Button>();
        // The listener holds a reference to the counter, so the counter has to outlive the
        // button's last click.
        connections.push_back(button->onClick.AddListener([&clicks] { ++clicks; }));
        return go->AddComponent<KeyPressHandler>();
    }

    // Every change gets its own frame. A press and a release sent within one frame could not be
    // told apart as two edges.
    void SendKey(engine::Key key, bool down) {
        input->InjectKey(key, down);
        engine.Step(1.0f / 60.0f);
    }

    engine::Engine engine;
    engine::HeadlessInput* input = nullptr;
    // Declared after the engine and therefore destroyed before it, so the listeners are let go
    // first.
    std::vector<engine::Connection> connections;
};

TEST_F(KeyPressHandlerTest, FiresOnTheConfiguredEdgeOnly) {
    // The counters sit outside the loop because the first button and its listener are still there
    // during the second pass.
    int clicksPerMode[2] = {0, 0};
    for (const bool onKeyUp : {false, true}) {
        SCOPED_TRACE(onKeyUp ? "key-up mode" : "key-down mode");
        int& clicks = clicksPerMode[onKeyUp ? 1 : 0];
        KeyPressHandler* handler = MakeButton("Jump", nullptr, clicks);
        EXPECT_EQ(handler->Button(), handler->GetComponent<engine::Button>());
        handler->_key = Key::Space;
        handler->_triggerOnKeyUp = onKeyUp;
        handler->SetEnabled(true);

        SendKey(Key::Space, true);
        EXPECT_EQ(clicks, onKeyUp ? 0 : 1) << "on the key going down";
        engine.Step(1.0f / 60.0f);
        EXPECT_EQ(clicks, onKeyUp ? 0 : 1) << "while held";
        SendKey(Key::Space, false);
        EXPECT_EQ(clicks, 1) << "after the key went up";
        SendKey(Key::Return, true);
        SendKey(Key::Return, false);
        EXPECT_EQ(clicks, 1) << "other keys";
        // Leaves a single handler polling Space when the next pass presses it.
        handler->SetEnabled(false);
    }
}

TEST_F(KeyPressHandlerTest, PollsOnlyWhenEnabledAndTriggerClicksEvenAnInactiveButton) {
    int clicks = 0;
    KeyPressHandler* handler = MakeButton("Back", nullptr, clicks);
    EXPECT_FALSE(handler->enabled()) << "polling is off after creation";
    SendKey(Key::Escape, true);
    SendKey(Key::Escape, false);
    EXPECT_EQ(clicks, 0);

    // Trigger clicks directly, although the handler is disabled and the button does not accept
    // input.
    handler->Button()->SetInteractable(false);
    handler->Trigger();
    EXPECT_EQ(clicks, 1);
}

// Neither handler is given a key or enabled by the test, so the answer to Escape depends on the
// screen manager and on which screen is on top.
TEST_F(KeyPressHandlerTest, BackKeyClicksTheTopScreensBackButton) {
    GameObject* screens = GameObject::Create("Screens");
    auto* settings = GameObject::Create("Settings", &screens->transform())->AddComponent<Vellicor::Screen>();
    auto* dialog = GameObject::Create("Dialog", &screens->transform())->AddComponent<Vellicor::Screen>();
    int settingsBack = 0;
    int dialogBack = 0;
    MakeButton("Back", &settings->transform(), settingsBack);
    MakeButton("Close", &dialog->transform(), dialogBack);
    // The dialog's close button hides it, as a dialog's OK button does.
    connections.push_back(dialog->gameObject().GetComponentInChildren<engine::Button>(true)->onClick.AddListener(
        [dialog] { dialog->Hide(); }));
    screens->AddComponent<Vellicor::ScreenManager>();

    settings->Show();
    dialog->Show();
    // One press closes the dialog and makes Settings the top screen again within the same frame.
    // Settings must not answer that same press, which is why its counter is still 0; it takes the
    // second press.
    SendKey(Key::Escape, true);
    EXPECT_EQ(dialogBack, 1);
    EXPECT_EQ(settingsBack, 0) << "only the top screen answers";
    SendKey(Key::Escape, false);
    EXPECT_TRUE(settings->gameObject().activeSelf()) << "restored when the dialog closed";

    SendKey(Key::Escape, true);
    EXPECT_EQ(settingsBack, 1);
    EXPECT_EQ(dialogBack, 1);
}

}  // namespace
