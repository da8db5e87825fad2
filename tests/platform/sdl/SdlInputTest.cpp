/*
 * Pushes made-up events into SDL's own queue and checks the InputEvents that SdlInput::Poll turns
 * them into. SDL gives fingers as fractions of the window and the mouse in window coordinates,
 * both from the top left; results are in pixels counted from the bottom left. The window has to
 * exist before SdlInput is built and outlive the fixture's own one. SdlInputInEngine swaps the
 * direct Poll for an engine whose InputSystem polls during Step.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/input/AppLifecycle.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/object/Engine.h"
#include "platform/sdl/SdlInput.h"

#include <SDL.h>

#include <cstdlib>
#include <optional>

using namespace engine;

namespace {

// With this size the expected positions come out whole: a finger at (0.25, 0.25) is 0.25 * 540 =
// 135 across and 960 - 0.25 * 960 = 720 up.
constexpr int kWidth = 540;
constexpr int kHeight = 960;

// A window of the offscreen video driver: no display needed. Events are pushed as a platform
// would queue them.
class SdlInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // SDL picks its video driver during this call, so the variable has to be set before it.
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window = SDL_CreateWindow("input test", 0, 0, kWidth, kHeight, SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        // Creating a window can queue events of its own. They are pumped into the queue and thrown
        // away, so the first Poll sees what the test pushed and nothing else.
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        // The clock is read through this function on each call, so a test may set fakeTicks after
        // construction; while it is empty, SDL's real tick count is used.
        input.emplace(window, [this] { return fakeTicks ? *fakeTicks : static_cast<std::uint32_t>(SDL_GetTicks()); });
    }

    void TearDown() override {
        // The input goes before the window it was built on. The window may be null here because
        // TearDown also runs when an assertion stopped SetUp.
        input.reset();
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // x and y are fractions of the window and may fall outside 0 to 1. The default touch device is
    // an ordinary one; passing SDL_MOUSE_TOUCHID marks a touch that SDL made from the mouse.
    void PushFinger(std::uint32_t type, SDL_FingerID finger, float x, float y, SDL_TouchID touch = 7) const {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = touch;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        // SDL writes its current tick count into the queued event, which the timestamp test reads
        // back.
        SDL_PushEvent(&e);
    }

    // x and y are counted from the top left of the window. A which of SDL_TOUCH_MOUSEID marks a
    // mouse event that SDL made from a touch.
    void PushButton(std::uint32_t type, std::uint8_t button, int x, int y, std::uint32_t which = 0) const {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = SDL_GetWindowID(window);
        e.button.which = which;
        e.button.button = button;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }

    void PushMotion(int x, int y, std::uint32_t which = 0) const {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = SDL_GetWindowID(window);
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
        SDL_PushEvent(&e);
    }

    // The scancode is filled in and the key symbol is not, so the mapping under test has to go by
    // the key's place on the keyboard.
    void PushKey(std::uint32_t type, SDL_Scancode code, bool repeat = false) const {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = repeat ? 1 : 0;
        e.key.keysym.scancode = code;
        SDL_PushEvent(&e);
    }

    // For events whose type says everything, such as SDL_QUIT.
    void PushPlain(std::uint32_t type) const {
        SDL_Event e{};
        e.type = type;
        SDL_PushEvent(&e);
    }

    void PushWindow(SDL_WindowEventID what) const {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = SDL_GetWindowID(window);
        e.window.event = static_cast<std::uint8_t>(what);
        SDL_PushEvent(&e);
    }

    // now is the engine time in seconds given to this poll. The list starts empty on each call, so
    // it holds the events of one poll and no earlier ones.
    std::vector<InputEvent> Poll(double now = 10.0) {
        std::vector<InputEvent> out;
        input->Poll(now, out);
        return out;
    }

    SDL_Window* window = nullptr;
    std::optional<std::uint32_t> fakeTicks;
    // Optional so that it can be built after the window in SetUp and destroyed before it in
    // TearDown.
    std::optional<SdlInput> input;
};

// Positions are products of floats, so they are compared to within a thousandth of a pixel.
void ExpectEvent(const InputEvent& e, InputEventType type, int id, Vector2 at) {
    EXPECT_EQ(e.type, type);
    EXPECT_EQ(e.id, id);
    EXPECT_NEAR(e.position.x, at.x, 1e-3f);
    EXPECT_NEAR(e.position.y, at.y, 1e-3f);
}

TEST_F(SdlInputTest, FingersBecomePixelTouchesCountedFromTheBottom) {
    // Too big for the int id of an InputEvent, so fingers are given small ids from 1 up and the
    // lowest free one is reused.
    const SDL_FingerID bigId = 0x7000000000001234;  // platforms hand out any 64-bit id
    PushFinger(SDL_FINGERDOWN, bigId, 0.25f, 0.25f);
    PushFinger(SDL_FINGERDOWN, 3, 0.5f, 0.5f);
    PushFinger(SDL_FINGERMOTION, bigId, 0.5f, 1.2f);  // slid off the bottom edge
    PushFinger(SDL_FINGERUP, bigId, -0.1f, 1.2f);
    PushFinger(SDL_FINGERDOWN, 9, 1.0f, 0.0f);  // takes the freed id
    const std::vector<InputEvent> events = Poll();
    ASSERT_EQ(events.size(), 5u);
    ExpectEvent(events[0], InputEventType::TouchDown, 1, {135.0f, 720.0f});
    ExpectEvent(events[1], InputEventType::TouchDown, 2, {270.0f, 480.0f});
    // Positions beyond the edge are not clamped: 960 - 1.2 * 960 = -192, and in the next event
    // -0.1 * 540 = -54.
    ExpectEvent(events[2], InputEventType::TouchMove, 1, {270.0f, -192.0f});
    ExpectEvent(events[3], InputEventType::TouchUp, 1, {-54.0f, -192.0f});
    ExpectEvent(events[4], InputEventType::TouchDown, 1, {540.0f, 960.0f});

    PushFinger(SDL_FINGERMOTION, 12345, 0.5f, 0.5f);  // never went down
    PushFinger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID);  // SDL's copy of the mouse
    // A motion without a press has no id to report under, and the mouse's copy would double what
    // the mouse events already give.
    EXPECT_TRUE(Poll().empty());
}

TEST_F(SdlInputTest, LeftDragIsFingerZeroAndOtherButtonsAreButtonsOnly) {
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 54, 96);
    PushMotion(108, 192);
    PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 108, 192);
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 108, 192);
    PushMotion(0, 0);
    const std::vector<InputEvent> events = Poll();
    // Five SDL events become nine: the left press gives a move, a button and a touch (3), the drag
    // a move and a touch (2), the release a button and a touch (2), the right press 1 and the last
    // motion 1.
    ASSERT_EQ(events.size(), 9u);
    // A press at a new place reports the move first, so the position is known before the button;
    // 960 - 96 = 864. The release and the right press happen where the mouse already is and add no
    // move.
    ExpectEvent(events[0], InputEventType::MouseMove, 0, {54.0f, 864.0f});
    ExpectEvent(events[1], InputEventType::MouseDown, 0, {54.0f, 864.0f});
    ExpectEvent(events[2], InputEventType::TouchDown, SdlInput::kMouseFingerId, {54.0f, 864.0f});
    ExpectEvent(events[3], InputEventType::MouseMove, 0, {108.0f, 768.0f});
    ExpectEvent(events[4], InputEventType::TouchMove, SdlInput::kMouseFingerId, {108.0f, 768.0f});
    ExpectEvent(events[5], InputEventType::MouseUp, 0, {108.0f, 768.0f});
    ExpectEvent(events[6], InputEventType::TouchUp, SdlInput::kMouseFingerId, {108.0f, 768.0f});
    // Left is button 0 and right is button 1; the right one starts no touch.
    ExpectEvent(events[7], InputEventType::MouseDown, 1, {108.0f, 768.0f});
    ExpectEvent(events[8], InputEventType::MouseMove, 0, {0.0f, 960.0f});  // no drag without the left button
}

TEST_F(SdlInputTest, MouseEventsMadeFromTouchesAreIgnored) {
    PushFinger(SDL_FINGERDOWN, 1, 0.5f, 0.5f);
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 270, 480, SDL_TOUCH_MOUSEID);
    PushMotion(300, 400, SDL_TOUCH_MOUSEID);
    PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 300, 400, SDL_TOUCH_MOUSEID);
    PushFinger(SDL_FINGERUP, 1, 0.5f, 0.5f);
    const std::vector<InputEvent> events = Poll();
    // The three mouse events between the finger's down and up carry SDL_TOUCH_MOUSEID and are
    // skipped.
    ASSERT_EQ(events.size(), 2u) << "the touch is handled once";
    EXPECT_EQ(events[0].type, InputEventType::TouchDown);
    EXPECT_EQ(events[1].type, InputEventType::TouchUp);
}

TEST_F(SdlInputTest, KeysArePlacesAndRepeatsAreDropped) {
    struct Case {
        SDL_Scancode code;
        Key key;
    };
    // Two scancodes lead to Escape: the Escape key itself and AC_BACK, the back key on Android.
    const Case cases[] = {{SDL_SCANCODE_LEFT, Key::LeftArrow}, {SDL_SCANCODE_RIGHT, Key::RightArrow},
                          {SDL_SCANCODE_UP, Key::UpArrow},     {SDL_SCANCODE_DOWN, Key::DownArrow},
                          {SDL_SCANCODE_W, Key::W},            {SDL_SCANCODE_A, Key::A},
                          {SDL_SCANCODE_S, Key::S},            {SDL_SCANCODE_D, Key::D},
                          {SDL_SCANCODE_ESCAPE, Key::Escape},  {SDL_SCANCODE_AC_BACK, Key::Escape},
                          {SDL_SCANCODE_0, Key::Alpha0},       {SDL_SCANCODE_9, Key::Alpha9},
                          {SDL_SCANCODE_F4, Key::F4},          {SDL_SCANCODE_RETURN, Key::Return}};
    for (const Case& c : cases) {
        PushKey(SDL_KEYDOWN, c.code);
        PushKey(SDL_KEYDOWN, c.code, true);
        PushKey(SDL_KEYUP, c.code);
        const std::vector<InputEvent> events = Poll();
        // Three events were pushed; the repeated press is the one that is missing.
        ASSERT_EQ(events.size(), 2u) << SDL_GetScancodeName(c.code);
        EXPECT_EQ(events[0].type, InputEventType::KeyDown);
        EXPECT_EQ(events[0].key, c.key) << SDL_GetScancodeName(c.code);
        EXPECT_EQ(events[1].type, InputEventType::KeyUp);
        EXPECT_EQ(events[1].key, c.key);
    }
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_CAPSLOCK);
    EXPECT_TRUE(Poll().empty()) << "keys the game has no name for";
}

TEST_F(SdlInputTest, TimestampsAreTheEventsAgeOnTheEngineClock) {
    PushFinger(SDL_FINGERDOWN, 1, 0.5f, 0.5f);
    SDL_Event queued{};
    // Peeking leaves the event in the queue for Poll and yields the tick count SDL stamped on it.
    ASSERT_EQ(SDL_PeepEvents(&queued, 1, SDL_PEEKEVENT, SDL_FINGERDOWN, SDL_FINGERDOWN), 1);
    // The event is 40 ms old when polled at 20.0 s, so its engine time is 20.0 - 0.04 = 19.96.
    fakeTicks = queued.common.timestamp + 40;
    std::vector<InputEvent> events = Poll(20.0);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_NEAR(events[0].timestamp, 19.96, 1e-9);

    // Older than the previous frame (a stalled loop): no earlier than that frame.
    PushFinger(SDL_FINGERUP, 1, 0.5f, 0.5f);
    // The release now looks about 5 s old, which would put it near 15.5 s, before the previous
    // poll. It is held at that poll's time, 20.0.
    fakeTicks = *fakeTicks + 5000;
    events = Poll(20.5);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_DOUBLE_EQ(events[0].timestamp, 20.0);

    // Stamped after the clock was read: now.
    PushFinger(SDL_FINGERDOWN, 1, 0.5f, 0.5f);
    ASSERT_EQ(SDL_PeepEvents(&queued, 1, SDL_PEEKEVENT, SDL_FINGERDOWN, SDL_FINGERDOWN), 1);
    // The clock reads 1 ms before the stamp. An unsigned difference would wrap to a huge age and
    // end up at the previous poll, 20.5, instead of now.
    fakeTicks = queued.common.timestamp - 1;
    events = Poll(21.0);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_DOUBLE_EQ(events[0].timestamp, 21.0);
}

TEST_F(SdlInputTest, ScreenIsTheWindowInPixelsWithAFallbackDensity) {
    // The offscreen driver reports no density, as Xvfb does not.
    const ScreenMetrics screen = input->screen();
    EXPECT_EQ(screen.width, kWidth);
    EXPECT_EQ(screen.height, kHeight);
    EXPECT_FLOAT_EQ(screen.dpi, SdlInput::FallbackDpi(Application::platform(), 1.0f));

    SDL_SetWindowSize(window, 600, 800);
    PushWindow(SDL_WINDOWEVENT_SIZE_CHANGED);
    Poll();
    EXPECT_EQ(input->screen().width, 600);
    EXPECT_EQ(input->screen().height, 800);
    // Finger fractions must follow the new size: 0.5 * 600 = 300 across and 800 - 0.25 * 800 = 600
    // up.
    PushFinger(SDL_FINGERDOWN, 1, 0.5f, 0.25f);
    const std::vector<InputEvent> events = Poll();
    ASSERT_EQ(events.size(), 1u);
    ExpectEvent(events[0], InputEventType::TouchDown, 1, {300.0f, 600.0f});
}

// The base is 96 on desktop and 160 on phones, multiplied by the pixel scale: 160 * 3 = 480. A
// scale of 0 counts as 1, so the density does not become 0.
TEST(SdlInputDensity, FallbackFollowsThePlatformAndPixelScale) {
    EXPECT_FLOAT_EQ(SdlInput::FallbackDpi(RuntimePlatform::Desktop, 1.0f), 96.0f);
    EXPECT_FLOAT_EQ(SdlInput::FallbackDpi(RuntimePlatform::Desktop, 2.0f), 192.0f);
    EXPECT_FLOAT_EQ(SdlInput::FallbackDpi(RuntimePlatform::Android, 1.0f), 160.0f);
    EXPECT_FLOAT_EQ(SdlInput::FallbackDpi(RuntimePlatform::IPhone, 3.0f), 480.0f);
    EXPECT_FLOAT_EQ(SdlInput::FallbackDpi(RuntimePlatform::Android, 0.0f), 160.0f) << "no scale reads as 1";
}

TEST_F(SdlInputTest, FocusLostCancelsWhatIsHeld) {
    PushFinger(SDL_FINGERDOWN, 5, 0.5f, 0.5f);
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 54, 96);
    Poll();
    PushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
    const std::vector<InputEvent> events = Poll();
    ASSERT_EQ(events.size(), 3u);
    // Held touches are cancelled at their last known positions, real fingers before the mouse's,
    // and then the button is released so nothing stays held.
    ExpectEvent(events[0], InputEventType::TouchCancel, 1, {270.0f, 480.0f});
    ExpectEvent(events[1], InputEventType::TouchCancel, SdlInput::kMouseFingerId, {54.0f, 864.0f});
    ExpectEvent(events[2], InputEventType::MouseUp, 0, {54.0f, 864.0f});
    PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 54, 96);
    PushFinger(SDL_FINGERUP, 5, 0.5f, 0.5f);
    EXPECT_TRUE(Poll().empty()) << "the late releases of cancelled input are dropped";
}

// Through the input system, as a frame reads it.
class SdlInputInEngine : public SdlInputTest {
protected:
    void SetUp() override {
        SdlInputTest::SetUp();
        input.reset();  // the engine's own one drains the queue
        // The InputSystem takes ownership of this backend, and from then on each Step polls it in
        // place of the fixture's Poll.
        auto backend = std::make_unique<SdlInput>(window);
        sdl = backend.get();
        engine.AddSystem<InputSystem>(SystemOrder::Input, std::move(backend));
    }
    void TearDown() override {
        sdl = nullptr;
        SdlInputTest::TearDown();
    }

    Engine engine;
    SdlInput* sdl = nullptr;
};

TEST_F(SdlInputInEngine, BackgroundPausesAtOnceAndForegroundResumes) {
    PushFinger(SDL_FINGERDOWN, 1, 0.5f, 0.5f);
    engine.Step(1.0f / 60);
    ASSERT_EQ(Input::touchCount(), 1);

    PushPlain(SDL_APP_WILLENTERBACKGROUND);
    EXPECT_TRUE(engine.applicationPaused()) << "paused inside the event watch, before any frame";
    engine.Step(1.0f / 60);
    EXPECT_TRUE(engine.applicationPaused());
    // The finger still down when the app left is reported once more, as cancelled, so the game can
    // end the gesture.
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);

    PushPlain(SDL_APP_DIDENTERFOREGROUND);
    // Resuming is checked after a frame, while pausing had to hold before one.
    engine.Step(1.0f / 60);
    EXPECT_FALSE(engine.applicationPaused());
}

TEST_F(SdlInputInEngine, QuitIsRequested) {
    EXPECT_FALSE(AppLifecycle::quitRequested());
    PushPlain(SDL_QUIT);
    engine.Step(1.0f / 60);
    // The quit event is kept as a request that the game can read; the engine itself goes on
    // stepping.
    EXPECT_TRUE(AppLifecycle::quitRequested());
}

}  // namespace
