/*
 * Checks that animators make no heap call once their bindings exist, neither in long steady play
 * nor in the first step after Prepare. Allocations are counted with AllocationCounter, so whatever
 * may allocate, such as building rigs, binding or recording in hooks, has to happen before a
 * counter is created or be turned off. The tests also check that events fired and poses moved,
 * because an idle animator would pass a count of zero too.
 */
#include "AnimationTestSupport.h"
#include "support/AllocationCounter.h"

using namespace animtest;

TEST_F(AnimationTest, SteadyFramesDoNotAllocate) {
    // A runner-like machine: looping clips with events and hooks, cross-fades on triggers.
    auto controller = Controller(R"({
        "parameters": [{"name": "Jump", "type": "Trigger"}, {"name": "RunSpeed", "type": "Float", "default": 1},
                       {"name": "IsMidAir", "type": "Bool"}],
        "states": [
            {"name": "Run", "speedParameter": "RunSpeed", "behaviours": ["RecordingHook"], "clip": {"length": 0.5, "loop": true,
                "curves": [{"path": "Lid", "property": "localPosition", "keys": [[0, 0], [0.25, [0, 1, 0], "Smooth"], [0.5, 0]]},
                           {"path": "Lid", "property": "color.a", "keys": [[0, 1], [0.5, 0]]}],
                "events": [{"time": 0.1, "method": "Ping"}]},
             "transitions": [{"to": "Jump", "conditions": ["Jump"], "duration": 0.1}]},
            {"name": "Jump", "clip": {"length": 0.4, "curves": [{"path": "Lid", "property": "localScale", "keys": [[0, 1], [0.4, 2]]}],
                "events": [{"time": 0.2, "method": "Hit", "arg": 1}]},
             "transitions": [{"to": "Run", "exitTime": 1, "conditions": ["!IsMidAir"], "duration": 0.1}]}]})");
    g_hookLog = nullptr;  // the hook is called but records nothing
    constexpr int kRigs = 20;
    std::vector<Animator*> animators;
    for (int i = 0; i < kRigs; ++i) {
        animators.push_back(Rig(controller));
        lid->AddComponent<Tint>();
        probe->hits[1] = 0;  // the map node exists before counting starts
    }
    // A cycle lasts 40 frames of 1/60 s. Jump is triggered at its start, and IsMidAir clears at
    // frame 10, well before the 0.4 s jump clip ends after 24 frames. The fade back to Run adds
    // about 6 more, so Run plays again before the next trigger.
    auto frame = [&](int n) {
        for (Animator* a : animators) {
            a->SetFloat("RunSpeed", 1.0f + 0.01f * static_cast<float>(n % 7));
            a->SetBool("IsMidAir", n % 40 < 10);
            if (n % 40 == 0) a->SetTrigger("Jump");
        }
        Frames(1, 1.0f / 60.0f);
    };
    for (int n = 0; n < 60; ++n) frame(n);  // binds, reaches every state and transition once

    {
        // Proves that the counter works: if allocations went uncounted, the zero expected below
        // would mean nothing.
        AllocationCounter probeCounter;
        ::operator delete(::operator new(8));  // a call no optimiser may drop
        ASSERT_EQ(probeCounter.Count(), 1u) << "the counting operator new is in use";
    }
    AllocationCounter counter;
    // Ten seconds of play contain 15 further jumps, from frame 80 to frame 640.
    for (int n = 60; n < 660; ++n) frame(n);
    EXPECT_EQ(counter.Count(), 0u) << "allocations in 600 frames of " << kRigs << " animators";
    // The probe of the last rig stands for the others here; its counts show that events kept
    // arriving.
    EXPECT_GT(probe->pings, 10);
    EXPECT_GT(probe->hits[1], 10);
    EXPECT_EQ(system.animatorCount(), kRigs);
}

TEST_F(AnimationTest, APreparedAnimatorsFirstStepBindsNothingAndPlaysAsAnUnpreparedOne) {
    auto controller = Controller(R"({"states": [{"name": "Bob", "clip": {"length": 1, "loop": true,
        "curves": [{"path": "Lid", "property": "localPosition", "keys": [[0, 0], [1, [0, 2, 0]]]}]}}]})");
    Animator* plain = Rig(controller);
    GameObject* plainLid = lid;
    Animator* prepared = Rig(controller);
    GameObject* preparedLid = lid;
    prepared->Prepare();
    // Counting starts after Prepare, which may allocate for the bindings, and is read before the
    // plain animator steps and binds.
    AllocationCounter counter;
    prepared->Advance(0.25f);
    EXPECT_EQ(counter.Count(), 0u) << "the prepared animator bound in its first step";
    plain->Advance(0.25f);
    EXPECT_EQ(preparedLid->transform().localPosition(), plainLid->transform().localPosition());
    // Rules out that the two poses agree because neither lid moved.
    EXPECT_GT(preparedLid->transform().localPosition().y, 0.0f);
}
