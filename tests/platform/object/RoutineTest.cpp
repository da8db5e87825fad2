/*
 * Drives coroutines by stepping an engine by hand and checks when each one runs, waits, stops and
 * takes memory. A routine runs to its first wait inside StartRoutine, and later engine steps
 * resume it. Most routines write to a log or a counter passed by reference, so the order of
 * entries or the count shows exactly how far they got. The last two tests count heap calls and are
 * skipped under the address sanitizer.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/object/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/object/RoutineFrameClaim.h"
#include "platform/object/Time.h"
#include "support/AllocationCounter.h"

#include <array>
#include <string>
#include <vector>

using namespace engine;

namespace {

class Host : public Component {
    LANES_COMPONENT(Host)
};

class RoutineTest : public ::testing::Test {
protected:
    Host* MakeHost() { return GameObject::Create("host")->AddComponent<Host>(); }
    Engine engine;
    std::vector<std::string> log;
};

// The coroutine keeps a reference to the log, not a copy, so the log must outlive the wait.
Routine WaitThenNote(std::vector<std::string>& log, double seconds, TimeMode mode) {
    log.push_back("begin");
    if (mode == TimeMode::Scaled) {
        co_await WaitForSeconds(seconds);
    } else {
        co_await WaitForSecondsRealtime(seconds);
    }
    log.push_back("end");
}

// Counts once per resume and never ends by itself: started and then stepped three times, it reads
// 4.
Routine CountFrames(int& frames) {
    for (;;) {
        ++frames;
        co_await NextFrame{};
    }
}

// Keeps a buffer across its wait: a frame size of its own, so no other test's ended routines
// are in its free list.
Routine WaitHoldingABuffer(std::vector<std::string>& log) {
    // Used again after the wait, so it has to live in the coroutine's frame and makes that at
    // least 700 bytes.
    std::array<char, 700> buffer{};
    buffer[0] = 'b';
    co_await WaitForSeconds(0.1);
    log.emplace_back(1, buffer[0]);
}

}  // namespace

TEST_F(RoutineTest, RunsToFirstWaitAtOnceThenResumesWhenTheTimeHasCome) {
    Host* h = MakeHost();
    h->StartRoutine(WaitThenNote(log, 1.7, TimeMode::Scaled));
    EXPECT_EQ(log, (std::vector<std::string>{"begin"}));
    engine.StepFrames(100, 0.016f);  // 1.6 s
    EXPECT_EQ(log.size(), 1u);
    // 106 steps make 1.696 s, still short of 1.7; the 107th makes 1.712 s and ends the wait.
    engine.StepFrames(7, 0.016f);
    EXPECT_EQ(log, (std::vector<std::string>{"begin", "end"}));
}

TEST_F(RoutineTest, ScaledWaitsStopAtTimeScaleZeroRealtimeWaitsGoOn) {
    Host* h = MakeHost();
    std::vector<std::string> scaledLog, realLog;
    h->StartRoutine(WaitThenNote(scaledLog, 0.5, TimeMode::Scaled));
    h->StartRoutine(WaitThenNote(realLog, 0.5, TimeMode::Realtime));
    Time::SetTimeScale(0.0f);
    // One second of steps, twice the wait. Only the realtime routine gets to its second entry.
    engine.StepFrames(60, 1.0f / 60);
    EXPECT_EQ(scaledLog.size(), 1u);
    EXPECT_EQ(realLog.size(), 2u);
}

TEST_F(RoutineTest, StoppedWhenTheObjectIsDeactivatedOrDestroyed) {
    Host* h = MakeHost();
    int frames = 0;
    h->StartRoutine(CountFrames(frames));
    engine.StepFrames(3, 0.01f);
    // One count at the start and one for each of the three steps.
    EXPECT_EQ(frames, 4);
    h->gameObject().SetActive(false);
    engine.StepFrames(3, 0.01f);
    EXPECT_EQ(frames, 4);
    // Deactivating drops the routine for good, so activating the object again below does not bring
    // it back.
    EXPECT_EQ(engine.routines().count(), 0u);

    h->gameObject().SetActive(true);
    h->StartRoutine(CountFrames(frames));
    // Destroy is deferred: the routine still gets its turn in the next step, which takes the count
    // from 5 to 6.
    Object::Destroy(&h->gameObject());
    engine.StepFrames(3, 0.01f);
    EXPECT_EQ(frames, 6) << "one step at start, one in the frame of the destroy";
    EXPECT_EQ(engine.routines().count(), 0u);
}

TEST_F(RoutineTest, DisablingTheComponentDoesNotStopItsRoutines) {
    Host* h = MakeHost();
    int frames = 0;
    h->StartRoutine(CountFrames(frames));
    h->SetEnabled(false);
    engine.StepFrames(2, 0.01f);
    EXPECT_EQ(frames, 3);
}

TEST_F(RoutineTest, RefusedOnAnInactiveObject) {
    LogCapture capture;
    Host* h = MakeHost();
    h->gameObject().SetActive(false);
    int frames = 0;
    // Calling the coroutine only creates it; StartRoutine would run the first step. A refusal
    // gives id 0 and leaves the body untouched, so the counter stays at 0.
    EXPECT_EQ(h->StartRoutine(CountFrames(frames)), 0u);
    EXPECT_EQ(frames, 0);
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
}

TEST_F(RoutineTest, EndOfFrameRunsAfterLateUpdateInTheSameFrame) {
    struct Late : Component {
        std::vector<std::string>* log = nullptr;
        void LateUpdate() override { log->push_back("late"); }
    };
    auto* go = GameObject::Create("x");
    auto* late = go->AddComponent<Late>();
    late->log = &log;
    // Captures nothing and takes the log as a parameter: parameters are kept in the coroutine's
    // frame, captures stay in the lambda object.
    auto routine = [](std::vector<std::string>& l) -> Routine {
        co_await WaitForEndOfFrame{};
        l.push_back("end-of-frame");
    };
    // Gives the first "late" before the routine exists; the second step gives the other two
    // entries.
    engine.Step(0.01f);
    late->StartRoutine(routine(log));
    engine.Step(0.01f);
    EXPECT_EQ(log, (std::vector<std::string>{"late", "late", "end-of-frame"}));
}

TEST_F(RoutineTest, ChildRoutineIsAwaitedAndStopAllFromInsideIsSafe) {
    Host* h = MakeHost();
    auto child = [](std::vector<std::string>& l) -> Routine {
        l.push_back("child");
        co_await WaitForSeconds(0.1);
        l.push_back("child done");
    };
    // Its captures live in this lambda object, which therefore has to stay alive until the routine
    // is finished.
    auto parent = [&](std::vector<std::string>& l) -> Routine {
        co_await child(l);
        l.push_back("parent resumed");
        // Stops the very routine that is running. Its code goes on to the next wait and is not
        // resumed from there.
        h->StopAllRoutines();
        co_await NextFrame{};
        l.push_back("never");
    };
    h->StartRoutine(parent(log));
    engine.StepFrames(20, 0.01f);
    EXPECT_EQ(log, (std::vector<std::string>{"child", "child done", "parent resumed"}));
    EXPECT_EQ(engine.routines().count(), 0u);
}

TEST_F(RoutineTest, InvokeCallsOnceAfterTheDelay) {
    Host* h = MakeHost();
    int calls = 0;
    h->Invoke([&] { ++calls; }, 0.75f);
    engine.StepFrames(45, 1.0f / 60);  // 0.75 s minus a hair of float error
    engine.StepFrames(2, 1.0f / 60);
    EXPECT_EQ(calls, 1);
    // A further second, longer than the delay, so a repeating call would show.
    engine.StepFrames(60, 1.0f / 60);
    EXPECT_EQ(calls, 1);
}

TEST_F(RoutineTest, WaitUntilPollsEachFrame) {
    Host* h = MakeHost();
    bool ready = false;
    auto r = [](bool& flag, std::vector<std::string>& l) -> Routine {
        // The predicate sits in a local of the coroutine and so lasts through the wait. This name
        // hides nothing: the test's own flag is reached through the reference.
        WaitUntil ready([&flag] { return flag; });
        co_await ready;
        l.push_back("ready");
    };
    h->StartRoutine(r(ready, log));
    engine.StepFrames(5, 0.01f);
    EXPECT_TRUE(log.empty());
    ready = true;
    engine.Step(0.01f);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(RoutineTest, ARoutineStartedInASteadyFrameReusesAnEndedOnesMemory) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "sanitizer builds give every routine frame its own allocation";
#endif
    Host* host = MakeHost();
    // The first slide of a run: its frame and the scheduler's slot are made once.
    host->StartRoutine(WaitThenNote(log, 0.1, TimeMode::Scaled));
    engine.StepFrames(10, 1.0f / 60);
    // Must come before the counter, or the log's growth would be counted. The 21 routines write
    // two entries each, 42 in all, which fits.
    log.reserve(64);
    const AllocationCounter allocations;
    for (int i = 0; i < 20; ++i) {
        host->StartRoutine(WaitThenNote(log, 0.1, TimeMode::Scaled));
        engine.StepFrames(10, 1.0f / 60);
    }
    EXPECT_EQ(allocations.Count(), 0u);
    EXPECT_EQ(log.size(), 42u) << "every routine ran to its end";
}

TEST_F(RoutineTest, RoomClaimedAheadLetsManyRoutinesWaitAtOnceWithoutAHeapCall) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "sanitizer builds give every routine frame its own allocation";
#endif
    // Balloons popping together: each claimed room for its wait as it was built.
    constexpr int kHosts = 8;
    std::vector<Host*> hosts;
    std::vector<RoutineFrameClaim> claims;
    for (int i = 0; i < kHosts; ++i) {
        hosts.push_back(MakeHost());
        // The callable builds a routine just like the ones started later, so the room claimed has
        // the right frame size. The claims stay in the vector until the test ends.
        claims.push_back(RoutineFrameClaim::For([&] { return WaitHoldingABuffer(log); }));
    }
    ASSERT_GE(claims.front().size(), 700u);
    log.reserve(64);
    const AllocationCounter allocations;
    // All eight start before any step, so eight frames are in use at once and none can take over
    // an ended one's memory.
    for (Host* host : hosts) host->StartRoutine(WaitHoldingABuffer(log));
    engine.StepFrames(10, 1.0f / 60);
    EXPECT_EQ(allocations.Count(), 0u);
    EXPECT_EQ(log, std::vector<std::string>(kHosts, "b")) << "every routine ran to its end";
}
