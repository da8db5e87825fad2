/*
 * Feeds made-up key, mouse, screen, pause and quit events to an engine without a window and checks
 * what game code then reads. Events are injected first, one engine step takes them in, and only
 * then are the static queries on Input, Screen and AppLifecycle compared. The fixture owns the
 * engine and keeps a pointer to the headless backend for injecting.
 */
#include <gtest/gtest.h>

#include "platform/input/InputModule.h"
#include "platform/object/Engine.h"
#include "platform/object/GameObject.h"

using namespace engine;

namespace {

class InputEvents : public ::testing::Test {
protected:
    // The pointer comes from the system just added, so nothing can be injected before SetUp has
    // run.
    void SetUp() override { input = engine.AddSystem<InputSystem>(SystemOrder::Input).headless(); }
    void Frame() { engine.Step(1.0f / 60.0f); }

    Engine engine;
    HeadlessInput* input = nullptr;
};

// The three flags are what the queries must answer after the frame: held is the state, down and up
// are the edges.
struct KeyFrame {
    std::vector<bool> events;  // injected before the frame, in order: true = down
    bool held, down, up;
};

struct KeyCase {
    const char* name;
    std::vector<KeyFrame> frames;
    // GoogleTest finds this by argument lookup and prints the case name instead of raw bytes.
    friend void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }
};

class KeyEdges : public InputEvents, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyEdges, LastExactlyOneFrame) {
    const auto& frames = GetParam().frames;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        // All events of a row go in before the single step, so {true, false} is a press and a
        // release inside one frame.
        for (bool down : frames[i].events) input->InjectKey(Key::Escape, down);
        Frame();
        SCOPED_TRACE(::testing::Message() << "frame " << i);
        EXPECT_EQ(Input::GetKey(Key::Escape), frames[i].held);
        EXPECT_EQ(Input::GetKeyDown(Key::Escape), frames[i].down);
        EXPECT_EQ(Input::GetKeyUp(Key::Escape), frames[i].up);
        EXPECT_FALSE(Input::GetKeyDown(Key::Return)) << "other keys are untouched";
    }
}

// In PressAndReleaseInOneFrame, frame 0 reports held and down although the key is already
// released, and the up edge moves to frame 1. A quick press is therefore seen by code that polls
// once a frame. A release with no press before it gives no up edge.
INSTANTIATE_TEST_SUITE_P(Table, KeyEdges,
                         ::testing::Values(KeyCase{"PressHoldRelease",
                                                   {{{true}, true, true, false},
                                                    {{}, true, false, false},
                                                    {{true}, true, false, false},  // key repeat does not fire again
                                                    {{false}, false, false, true},
                                                    {{}, false, false, false}}},
                                           KeyCase{"PressAndReleaseInOneFrame",
                                                   {{{true, false}, true, true, false},
                                                    {{}, false, false, true},
                                                    {{}, false, false, false}}},
                                           KeyCase{"ReleaseWithoutPress", {{{false}, false, false, false}}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputEvents, MouseButtonsAndPositionFollowTheEvents) {
    input->InjectMouseMove({12, 34});
    input->InjectMouseButton(0, true);
    Frame();
    EXPECT_EQ(Input::mousePosition(), Vector2(12, 34));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButton(1));
    input->InjectMouseButton(0, false);
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(InputEvents, ScreenFollowsTheBackendIncludingNoDensity) {
    Frame();
    // 540 and 160 are what the headless backend reports before SetScreen is called.
    EXPECT_EQ(Screen::width(), 540);
    EXPECT_FLOAT_EQ(Screen::dpi(), 160.0f);
    input->SetScreen(1080, 1920, 0.0f);
    Frame();
    EXPECT_EQ(Screen::width(), 1080);
    EXPECT_EQ(Screen::height(), 1920);
    // A density of 0 reaches the caller as 0; it is not replaced by the earlier 160.
    EXPECT_FLOAT_EQ(Screen::dpi(), 0.0f);
}

class PauseListener : public Component {
    LANES_COMPONENT(PauseListener)
public:
    std::vector<bool> calls;
    void OnApplicationPause(bool paused) override { calls.push_back(paused); }
};

TEST_F(InputEvents, BackgroundAndForegroundPauseTheEngineAndTellListeners) {
    auto* listener = GameObject::Create("Listener")->AddComponent<PauseListener>();
    std::vector<bool> signalled;
    // The vector is declared before the connection, so it is destroyed after it and the captured
    // reference stays valid.
    Connection connection = AppLifecycle::pauseChanged().Connect([&](bool p) { signalled.push_back(p); });
    Frame();  // the listener starts

    input->InjectPause(true);
    Frame();
    EXPECT_TRUE(engine.applicationPaused());
    EXPECT_TRUE(AppLifecycle::paused());
    input->InjectPause(false);
    Frame();
    EXPECT_FALSE(engine.applicationPaused());
    // Comparing whole lists also proves that each change is told once, to the component callback
    // and to the signal alike.
    EXPECT_EQ(listener->calls, (std::vector<bool>{true, false}));
    EXPECT_EQ(signalled, (std::vector<bool>{true, false}));

    EXPECT_FALSE(AppLifecycle::quitRequested());
    input->InjectQuit();
    Frame();
    EXPECT_TRUE(AppLifecycle::quitRequested());
}

TEST_F(InputEvents, QueuedKeyPressIsDownOneFrameAndUpTheNext) {
    // One call queues both halves of the press: the first frame takes the down, the second the up,
    // with no release injected here.
    input->QueueKeyPress(Key::LeftArrow);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(Key::LeftArrow));
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(Key::LeftArrow));
    EXPECT_FALSE(Input::GetKey(Key::LeftArrow));
}

}  // namespace
