/*
 * Checks how raw touch events become per-frame touches with a phase, a movement and a time. Most
 * tests inject through the headless backend, step the engine by a fixed frame and read Input; the
 * timestamp tests plug in their own backend so that sample times can differ from frame times. A
 * touch lives from its Began frame through its Ended or Canceled frame and is gone in the one
 * after. Finger limits, tap counting, allocations and queries without an input system are covered
 * too.
 */
#include <gtest/gtest.h>

#include "support/AllocationCounter.h"
#include "platform/core/Log.h"
#include "platform/input/InputModule.h"
#include "platform/object/Engine.h"
#include "platform/object/Time.h"

#include <optional>

using namespace engine;

namespace {

// A power of two, so the frame length and its small multiples are exact in floating point.
constexpr float kDt = 1.0f / 64.0f;
using Action = HeadlessInput::TouchAction;

class InputFrames : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so the tests can use the pointer
    // without checking it.
    void SetUp() override {
        system = &engine.AddSystem<InputSystem>(SystemOrder::Input);
        input = system->headless();
        ASSERT_NE(input, nullptr);
    }
    void Frame() { engine.Step(kDt); }
    // Looks a finger up by id, for checks that should not depend on its index. Gives null when no
    // touch has the id.
    const Touch* Find(int fingerId) const {
        for (const Touch& t : Input::touches()) {
            if (t.fingerId == fingerId) return &t;
        }
        return nullptr;
    }

    Engine engine;
    InputSystem* system = nullptr;
    HeadlessInput* input = nullptr;
};

// One frame of one finger: what is injected before it, and what the frame must report.
struct Step {
    // None: nothing is injected before the frame, and the position below is not used.
    std::optional<Action> action;
    Vector2 at;
    std::optional<TouchPhase> phase;  // none: the touch is gone
    Vector2 delta;
    // Counted from the finger's previous sample, not from the previous frame, so it grows while
    // the finger rests.
    int deltaFrames;  // deltaTime in frames
};

struct Sequence {
    const char* name;
    std::vector<Step> steps;
    friend void PrintTo(const Sequence& s, std::ostream* os) { *os << s.name; }
};

class TouchSequence : public InputFrames, public ::testing::WithParamInterface<Sequence> {};

TEST_P(TouchSequence, ReportsPhasesAndDeltasFrameByFrame) {
    // Game time is stopped: touch timing is real time.
    Time::SetTimeScale(0.0f);
    const auto& steps = GetParam().steps;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        // The whole sequence uses finger 4, so an id mixed up with index 0 would show.
        if (s.action) input->InjectTouch(4, *s.action, s.at);
        Frame();
        SCOPED_TRACE(::testing::Message() << "frame " << i);
        // With the touch gone there is nothing to read, so the other expectations of the row are
        // skipped.
        if (!s.phase) {
            EXPECT_EQ(Input::touchCount(), 0);
            continue;
        }
        ASSERT_EQ(Input::touchCount(), 1);
        const Touch& t = Input::GetTouch(0);
        EXPECT_EQ(t.fingerId, 4);
        // Compared by name so that a failure prints the phase as a word.
        EXPECT_EQ(EnumName(t.phase), EnumName(*s.phase));
        EXPECT_EQ(t.deltaPosition, s.delta);
        EXPECT_FLOAT_EQ(t.deltaTime, static_cast<float>(s.deltaFrames) * kDt);
    }
}

const Vector2 kO{0.0f, 0.0f};

// In the first sequence the finger last moved in frame 1, at (110, 100). Frames 2 to 4 are still
// and count 1, 2, 3 frames. The move to (130, 120) in frame 5 gives a delta of (20, 20) over 5 - 1
// = 4 frames. A lift can carry movement of its own: going up at (0, 50) after a touch at (0, 0)
// reports Ended with delta (0, 50). A move or lift for a finger that is not down creates no touch.
INSTANTIATE_TEST_SUITE_P(
    Table, TouchSequence,
    ::testing::Values(Sequence{"BeganMovedStationaryEnded",
                               {{Action::Down, {100, 100}, TouchPhase::Began, kO, 0},
                                {Action::Move, {110, 100}, TouchPhase::Moved, {10, 0}, 1},
                                {{}, {}, TouchPhase::Stationary, kO, 1},
                                {{}, {}, TouchPhase::Stationary, kO, 2},
                                {{}, {}, TouchPhase::Stationary, kO, 3},
                                // Still for three frames, then moving: the delta spans the whole wait.
                                {Action::Move, {130, 120}, TouchPhase::Moved, {20, 20}, 4},
                                {Action::Up, {130, 120}, TouchPhase::Ended, kO, 1},
                                {{}, {}, {}, kO, 0}}},
                      Sequence{"LastMovementArrivesWithTheLift",
                               {{Action::Down, {0, 0}, TouchPhase::Began, kO, 0},
                                {Action::Up, {0, 50}, TouchPhase::Ended, {0, 50}, 1},
                                {{}, {}, {}, kO, 0}}},
                      Sequence{"Canceled",
                               {{Action::Down, {5, 5}, TouchPhase::Began, kO, 0},
                                {Action::Cancel, {5, 5}, TouchPhase::Canceled, kO, 1},
                                {{}, {}, {}, kO, 0}}},
                      Sequence{"MoveToTheSamePlaceIsStationary",
                               {{Action::Down, {5, 5}, TouchPhase::Began, kO, 0},
                                {Action::Move, {5, 5}, TouchPhase::Stationary, kO, 1}}},
                      Sequence{"StrayMoveAndUpAreIgnored",
                               {{Action::Move, {1, 1}, {}, kO, 0}, {Action::Up, {1, 1}, {}, kO, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Both events arrive before the first frame, but a touch shows one phase per frame, so the lift is
// held back to the second. Code that waits for Began therefore sees even the shortest tap.
TEST_F(InputFrames, ATapWithinOneFrameStillShowsBeganThenEnded) {
    input->InjectTouch(1, Action::Down, {50, 60});
    input->InjectTouch(1, Action::Up, {50, 60});
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputFrames, FingersKeepTheirOrderAndTheirOwnPhases) {
    input->InjectTouch(3, Action::Down, {10, 10});
    Frame();
    input->InjectTouch(7, Action::Down, {200, 10});
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    // Finger 3 had no event since the last frame, so it is Stationary while finger 7 begins.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);

    // Injected out of finger order on purpose. The lifted finger still counts in this frame, which
    // makes three touches; in the next it is dropped and 7 moves up to index 0.
    input->InjectTouch(7, Action::Move, {220, 10});
    input->InjectTouch(3, Action::Up, {10, 10});
    input->InjectTouch(9, Action::Down, {300, 300});
    Frame();
    ASSERT_EQ(Input::touchCount(), 3);
    EXPECT_EQ(Find(3)->phase, TouchPhase::Ended);
    EXPECT_EQ(Find(7)->phase, TouchPhase::Moved);
    EXPECT_EQ(Find(7)->deltaPosition, Vector2(20, 0));
    EXPECT_EQ(Find(9)->phase, TouchPhase::Began);

    Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 7) << "the first finger down comes first";
    EXPECT_EQ(Input::GetTouch(1).fingerId, 9);
}

TEST_F(InputFrames, MovesWithinAFrameAddUp) {
    input->InjectTouch(2, Action::Down, {0, 0});
    Frame();
    input->InjectTouch(2, Action::Move, {10, 0});
    input->InjectTouch(2, Action::Move, {25, 5});
    Frame();
    // Moves carry positions, not offsets. From (0, 0) by way of (10, 0) to (25, 5) the frame's
    // delta is (25, 5), the last position less the one of the previous frame.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(25, 5));
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(25, 5));
}

TEST_F(InputFrames, QueuedSwipePlaysOutOneStepPerFrame) {
    // Three steps over 300 units give 100 a frame. With the touch and the lift that makes five
    // frames.
    input->QueueSwipe(0, {100, 100}, {400, 100}, 3);
    const TouchPhase expected[] = {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Moved, TouchPhase::Moved,
                                   TouchPhase::Ended};
    for (TouchPhase phase : expected) {
        Frame();
        ASSERT_EQ(Input::touchCount(), 1);
        EXPECT_EQ(Input::GetTouch(0).phase, phase);
        if (phase == TouchPhase::Moved) {
            EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(100, 0));
            EXPECT_FLOAT_EQ(Input::GetTouch(0).deltaTime, kDt);
        }
    }
    // The queue is already empty in the Ended frame, one frame before the touch itself disappears.
    EXPECT_FALSE(input->hasQueuedGestures());
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputFrames, QuickTapsInOnePlaceCountUp) {
    // A queued tap takes two frames, one for the touch and one for the lift, hence the pairs of
    // steps. The second tap lands 5 units away and counts as 2; the third is about 420 units off
    // and starts again at 1.
    input->QueueTap(0, {100, 100});
    Frame();
    Frame();
    input->QueueTap(0, {105, 100});
    Frame();
    EXPECT_EQ(Input::GetTouch(0).tapCount, 2);
    Frame();
    input->QueueTap(0, {400, 400});  // far away
    Frame();
    EXPECT_EQ(Input::GetTouch(0).tapCount, 1);
}

TEST_F(InputFrames, TooManyFingersAreIgnoredWithOneWarning) {
    LogCapture log;
    // Two fingers more than fit are put down, yet a single warning is expected, not one per
    // finger.
    for (int id = 0; id < InputSystem::kMaxTouches + 2; ++id) input->InjectTouch(id, Action::Down, {1, 1});
    Frame();
    EXPECT_EQ(Input::touchCount(), InputSystem::kMaxTouches);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST_F(InputFrames, SteadyFramesDoNotAllocate) {
    input->InjectTouch(0, Action::Down, {0, 0});
    input->InjectKey(Key::Space, true);
    // Runs before the count is taken, so memory set up by the first touch and key is left out of
    // it.
    Frame();
    const std::uint64_t before = TotalAllocations();
    for (int i = 1; i <= 120; ++i) {
        // The position changes on each pass, so every counted frame does real movement work. Key A
        // alternates as well, starting with a release.
        input->InjectTouch(0, Action::Move, {static_cast<float>(i), 0});
        input->InjectKey(Key::A, i % 2 == 0);
        Frame();
    }
    EXPECT_EQ(TotalAllocations() - before, 0u);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
}

// Stamps events with the platform's own sample times, as a window back end does.
class StampedBackend : public InputBackend {
public:
    std::vector<InputEvent> next;
    std::string_view name() const override { return "stamped"; }
    // Ignores the engine's time and passes on the stamps as set. Clearing the list gives each
    // event out once.
    void Poll(double, std::vector<InputEvent>& out) override {
        out.insert(out.end(), next.begin(), next.end());
        next.clear();
    }
    ScreenMetrics screen() const override { return {}; }
};

TEST(InputTimestamps, DeltaTimeIsBetweenTheFingersSamplesNotTheFrames) {
    Engine engine;
    auto owned = std::make_unique<StampedBackend>();
    // Taken before ownership moves into the system; the test refills the backend through it
    // between steps.
    StampedBackend* backend = owned.get();
    engine.AddSystem<InputSystem>(SystemOrder::Input, std::move(owned));
    backend->next = {InputEvent{InputEventType::TouchDown, 0.010, 1, Key::None, {0, 0}}};
    engine.Step(kDt);
    // Two samples in one frame: the time runs from the touch at 0.010 to the last sample at 0.025,
    // so 0.015, and the movement from 0 to 9.
    backend->next = {InputEvent{InputEventType::TouchMove, 0.020, 1, Key::None, {5, 0}},
                     InputEvent{InputEventType::TouchMove, 0.025, 1, Key::None, {9, 0}}};
    engine.Step(kDt);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).deltaTime, 0.015f);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(9, 0));
    engine.Step(kDt);  // no sample: the time since the last one
    // The third frame is at 3/64 = 0.046875 s, which leaves 0.021875 s since the sample at 0.025.
    EXPECT_FLOAT_EQ(Input::GetTouch(0).deltaTime, static_cast<float>(3 * kDt - 0.025));
}

// A quick swipe on a slow page: the touch and its first move arrive in the same frame. The began
// frame shows no movement, so the next frame must show all of it, timed from the touch.
TEST(InputTimestamps, AMoveInTheBeganFrameShowsInTheNextFrame) {
    Engine engine;
    auto owned = std::make_unique<StampedBackend>();
    StampedBackend* backend = owned.get();
    engine.AddSystem<InputSystem>(SystemOrder::Input, std::move(owned));
    backend->next = {InputEvent{InputEventType::TouchDown, 0.010, 1, Key::None, {0, 0}},
                     InputEvent{InputEventType::TouchMove, 0.020, 1, Key::None, {0, -600}}};
    engine.Step(kDt);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    backend->next = {};
    // No new event arrives; the movement kept from the first frame is reported now, over 0.020 -
    // 0.010 = 0.010 s.
    engine.Step(kDt);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(0, -600));
    EXPECT_FLOAT_EQ(Input::GetTouch(0).deltaTime, 0.010f);
    // The kept movement is used up, so the finger reads as still.
    engine.Step(kDt);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
}

// No engine exists here. Four queries fall back to empty answers, with -1 as the finger id, and
// share one warning.
TEST(InputWithoutSystem, HasNoTouchesAndSaysSoOnce) {
    LogCapture log;
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::GetTouch(0).fingerId, -1);
    EXPECT_EQ(Input::GetTouch(2).fingerId, -1);
    EXPECT_FALSE(Input::GetKey(Key::Escape));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

}  // namespace
