/*
 * Checks how an animator picks, times and blends its states: conditions, exit times, Any State,
 * triggers, cross-fades, default values, and the ways to restart, pause or speed up playback.
 * Small controllers are composed with fmt from JSON fragments, and a frame moves time by 0.25 s
 * unless a test passes another step. Many clips move the lid's x linearly, so its position tells
 * which state played and for how long. Parameters are set before the frame that is to react to
 * them, since transitions are taken while a frame steps the animator. Play, Rebind and Restart, in
 * contrast, show their effect at once.
 */
#include <functional>

#include "AnimationTestSupport.h"
#include "support/AllocationCounter.h"

using namespace animtest;

namespace {

// This goes into the templates as an argument, not as part of a format string, so its braces stay
// single. No defaults are given; the cases below rely on b starting as false and i as 0.
constexpr const char* kParameters = R"("parameters": [
    {"name": "f", "type": "Float"}, {"name": "i", "type": "Int"},
    {"name": "b", "type": "Bool"}, {"name": "t", "type": "Trigger"}])";

// The condition must be a complete JSON value, either a quoted short form or an object, which is
// why the strings in the table carry their own quotes.
std::string IdleToGo(std::string_view condition) {
    return fmt::format(R"({{{}, "states": [
        {{"name": "Idle", "transitions": [{{"to": "Go", "conditions": [{}]}}]}}, {{"name": "Go"}}]}})",
                       kParameters, condition);
}

// The set function runs on the finished rig, before the one frame in which the transition may
// fire.
struct ConditionCase {
    const char* condition;
    std::function<void(Animator&)> set;
    bool fires;
};

}  // namespace

TEST_F(AnimationTest, EachConditionKind) {
    auto none = [](Animator&) {};
    // Short forms and mode objects are mixed on purpose to cover both spellings. Comparisons are
    // strict: f at exactly 0.5 fails "f > 0.5", and the untouched i of 0 is not less than 0.
    const ConditionCase cases[] = {
        {R"({"parameter": "b", "mode": "If"})", [](Animator& a) { a.SetBool("b", true); }, true},
        {R"({"parameter": "b", "mode": "If"})", none, false},
        {R"({"parameter": "b", "mode": "IfNot"})", none, true},
        {R"("!b")", [](Animator& a) { a.SetBool("b", true); }, false},
        {R"("t")", [](Animator& a) { a.SetTrigger("t"); }, true},
        {R"("t")", none, false},
        {R"("f > 0.5")", [](Animator& a) { a.SetFloat("f", 0.6f); }, true},
        {R"("f > 0.5")", [](Animator& a) { a.SetFloat("f", 0.5f); }, false},
        {R"({"parameter": "f", "mode": "Less", "threshold": 0.5})", [](Animator& a) { a.SetFloat("f", 0.4f); }, true},
        {R"("i == 2")", [](Animator& a) { a.SetInteger("i", 2); }, true},
        {R"("i == 2")", [](Animator& a) { a.SetInteger("i", 3); }, false},
        {R"("i != 2")", none, true},
        {R"({"parameter": "i", "mode": "Greater", "threshold": 1})", [](Animator& a) { a.SetInteger("i", 2); }, true},
        {R"({"parameter": "i", "mode": "Less", "threshold": 0})", none, false},
    };
    for (const ConditionCase& c : cases) {
        Animator* a = Rig(Controller(IdleToGo(c.condition)));
        c.set(*a);
        Frames(1);
        EXPECT_EQ(StateOf(*a), c.fires ? "Go" : "Idle") << c.condition;
        // The extra frame lets the destroy take effect before the next case builds its rig.
        Object::Destroy(rig);
        Frames(1);
    }
}

TEST_F(AnimationTest, ExitTime) {
    // Frames count from 1, so frame n ends at n × 0.25 s. An exit time of 0.75 is therefore
    // reached in frame 3, and one of 1.5 in frame 6.
    struct Case {
        bool loop;
        float exitTime;
        int setBoolAtFrame;  // -1: the transition has no condition
        int switchesAtFrame;
    };
    // One-second clips stepped by 0.25 s.
    const Case cases[] = {
        {false, 0.75f, -1, 3}, {false, 1.5f, -1, 6},  // past the end of a clip that does not loop
        {false, 0.5f, 4, 4},                          // a late condition still leaves once past the exit time
        {true, 0.5f, 3, 6},                           // a looping clip leaves at that point of a later loop
        {true, 0.5f, 1, 2},
    };
    // In the looping case with the bool set at frame 3, the exit point at 0.5 was already passed
    // in frame 2. The transition waits for the same point of the second loop, 1.5 s, which is
    // frame 6. The clip that does not loop leaves in frame 4 under a similarly late condition.
    for (const Case& c : cases) {
        // The leading comma belongs to the fragment, so the JSON stays valid when there is no
        // condition.
        const std::string condition = c.setBoolAtFrame < 0 ? "" : R"(, "conditions": ["b"])";
        const std::string transitions =
            fmt::format(R"("transitions": [{{"to": "Next", "exitTime": {}{}}}],)", c.exitTime, condition);
        Animator* a =
            Rig(Controller(fmt::format(R"({{{}, "states": [{}, {}]}})", kParameters,
                                       MoveState("Idle", 0, 1, 1.0f, c.loop, transitions), MoveState("Next", 5, 6))));
        int switched = -1;
        // The loop ends at the first frame that finds Next. If eight frames pass without a switch,
        // -1 remains, which matches none of the cases.
        for (int frame = 1; frame <= 8 && switched < 0; ++frame) {
            // Setting the bool before the step lets this same frame react to it.
            if (frame == c.setBoolAtFrame) a->SetBool("b", true);
            Frames(1);
            if (StateOf(*a) == "Next") switched = frame;
        }
        EXPECT_EQ(switched, c.switchesAtFrame) << "loop " << c.loop << " exit " << c.exitTime;
        Object::Destroy(rig);
        Frames(1);
    }
}

TEST_F(AnimationTest, ExitTimeCarriesTheRestOfTheFrameIntoTheNextState) {
    // The exit point is at 0.5 s, so 0.125 s of the second frame is left for Next. Its x runs from
    // 10 to 20 in one second, which puts the lid at 10 + 10 × 0.125 = 11.25. If the rest were
    // dropped, it would stand at 10.
    Animator* a = Rig(Controller(
        fmt::format(R"({{"states": [{}, {}]}})",
                    MoveState("Idle", 0, 1, 1.0f, false, R"("transitions": [{"to": "Next", "exitTime": 0.5}],)"),
                    MoveState("Next", 10, 20))));
    Frames(1, 0.3125f);
    Frames(1, 0.3125f);  // 0.625: an eighth of a second past the exit point
    EXPECT_EQ(StateOf(*a), "Next");
    EXPECT_NEAR(a->GetCurrentStateInfo().normalizedTime, 0.125f, 1e-5f);
    EXPECT_NEAR(LidX(), 11.25f, 1e-4f);
}

TEST_F(AnimationTest, AnyStateTransitions) {
    // Idle leads to Run on "die" as well, so the same trigger is wanted by a state's own
    // transition and by Any State; the last rig uses this to test which comes first.
    auto controller = Controller(R"({
        "parameters": [{"name": "die", "type": "Trigger"}, {"name": "run", "type": "Bool"}, {"name": "hit", "type": "Trigger"}],
        "states": [
            {"name": "Idle", "transitions": [{"to": "Run", "conditions": ["run"]}, {"to": "Run", "conditions": ["die"]}]},
            {"name": "Run"}, {"name": "Dead"}, {"name": "Hit"}],
        "anyState": [
            {"to": "Dead", "conditions": ["die"]},
            {"to": "Hit", "conditions": ["hit"], "canTransitionToSelf": true}]})");
    Animator* a = Rig(controller);
    a->SetBool("run", true);
    Frames(1);
    ASSERT_EQ(StateOf(*a), "Run");
    a->SetTrigger("die");
    Frames(1);
    EXPECT_EQ(StateOf(*a), "Dead") << "from any state";

    // Dead has no canTransitionToSelf, so the second "die" is refused. Time goes on from the entry
    // at 0, and two frames make 0.5.
    a->SetTrigger("die");
    Frames(2);
    EXPECT_EQ(StateOf(*a), "Dead");
    EXPECT_NEAR(a->GetCurrentStateInfo().normalizedTime, 0.5f, 1e-5f) << "no restart of itself";
    EXPECT_TRUE(a->GetBool("die")) << "the refused trigger stays set";
    // A "die" left waiting would pull the animator from Hit back to Dead.
    a->ResetTrigger("die");

    // The first frame enters Hit at 0 and the second reaches 0.25. The repeated trigger puts it
    // back to 0, where plain playback would show 0.5.
    a->SetTrigger("hit");
    Frames(2);
    a->SetTrigger("hit");
    Frames(1);
    EXPECT_EQ(StateOf(*a), "Hit");
    EXPECT_NEAR(a->GetCurrentStateInfo().normalizedTime, 0.0f, 1e-5f) << "allowed to restart itself";

    // A second rig on the same controller starts in Idle with parameters of its own.
    Animator* b = Rig(controller);
    b->SetTrigger("die");
    Frames(1);
    EXPECT_EQ(StateOf(*b), "Dead") << "Any State is tested before the state's own transitions";
}

TEST_F(AnimationTest, TriggersAreConsumedOnceAndOtherwiseWait) {
    Animator* a = Rig(Controller(R"({
        "parameters": [{"name": "go", "type": "Trigger"}, {"name": "ready", "type": "Bool"}],
        "states": [
            {"name": "Idle", "transitions": [{"to": "A", "conditions": ["ready"]}]},
            {"name": "A", "transitions": [{"to": "B", "conditions": ["go"]}]},
            {"name": "B", "transitions": [{"to": "C", "conditions": ["go"]}]},
            {"name": "C"}]})"));
    a->SetTrigger("go");
    Frames(3);
    EXPECT_EQ(StateOf(*a), "Idle");
    EXPECT_TRUE(a->GetBool("go")) << "no transition wants it here: it waits";

    // "go" is already set when A is entered, yet A is still current after this frame. The move to
    // B takes a frame of its own, so a waiting trigger does not run through several states in one
    // step.
    a->SetBool("ready", true);
    Frames(1);
    EXPECT_EQ(StateOf(*a), "A");
    Frames(1);
    EXPECT_EQ(StateOf(*a), "B") << "used by A's transition";
    Frames(3);
    EXPECT_EQ(StateOf(*a), "B") << "one trigger, one transition: B -> C wants it too";
    EXPECT_FALSE(a->GetBool("go"));

    // Set and reset fall between two frames, so no step sees the trigger.
    a->SetTrigger("go");
    a->ResetTrigger("go");
    Frames(2);
    EXPECT_EQ(StateOf(*a), "B") << "a reset trigger is gone";
    a->SetTrigger("go");
    Frames(1);
    EXPECT_EQ(StateOf(*a), "C");
}

TEST_F(AnimationTest, CrossFadeBlendsAndReportsBothStates) {
    // A holds the lid at 0 and B at 10, so x shows B's weight directly. The fade of 0.5 s takes
    // two frames: the one that starts it leaves the weight at 0, the next gives 0.25 / 0.5, or x =
    // 5, and the third ends it.
    Animator* a = Rig(Controller(fmt::format(
        R"({{"parameters": [{{"name": "t", "type": "Trigger"}}], "states": [{}, {}]}})",
        MoveState("A", 0, 0, 1.0f, true, R"("transitions": [{"to": "B", "conditions": ["t"], "duration": 0.5}],)"),
        MoveState("B", 10, 10))));
    Frames(1);
    a->SetTrigger("t");
    Frames(1);
    EXPECT_TRUE(a->IsInTransition());
    // During the fade the state being left still counts as the current one, and the target is
    // reported as the next.
    EXPECT_EQ(StateOf(*a), "A");
    EXPECT_EQ(a->GetNextStateInfo().name, "B");
    EXPECT_NEAR(LidX(), 0.0f, 1e-4f);
    Frames(1);
    EXPECT_NEAR(LidX(), 5.0f, 1e-4f) << "half-way through the fade";
    Frames(1);
    EXPECT_FALSE(a->IsInTransition());
    EXPECT_EQ(StateOf(*a), "B");
    EXPECT_NEAR(LidX(), 10.0f, 1e-4f);
    EXPECT_TRUE(a->GetNextStateInfo().name.empty());
}

TEST_F(AnimationTest, UnanimatedValuesReturnToDefaultsUnlessTheStateKeepsThem) {
    for (const bool writeDefaults : {true, false}) {
        const std::string empty = fmt::format(R"({{"name": "Empty", "writeDefaults": {}}})", writeDefaults);
        Animator* a = Rig(Controller(fmt::format(
            R"({{"parameters": [{{"name": "t", "type": "Trigger"}}], "states": [{}, {}]}})",
            MoveState("Move", 0, 4, 1.0f, false, R"("transitions": [{"to": "Empty", "conditions": ["t"]}],)"), empty)));
        // The authored x has to be set after the rig is built and before its first frame, so that
        // -1 is the value the animator returns to. Move then reaches 4 × 0.5 = 2 in two frames.
        lid->transform().SetLocalPosition({-1, 0, 0});
        Frames(2);
        ASSERT_NEAR(LidX(), 2.0f, 1e-4f);
        a->SetTrigger("t");
        Frames(1);
        // Kept: the last value written (the frame that switched wrote no value of Move).
        EXPECT_NEAR(LidX(), writeDefaults ? -1.0f : 2.0f, 1e-4f) << "writeDefaults " << writeDefaults;
        Object::Destroy(rig);
        Frames(1);
    }
}

TEST_F(AnimationTest, PlayJumpsAndKeepsAPlayingState) {
    Animator* a = Rig(Controller(fmt::format(R"({{"states": [{}, {}]}})", MoveState("A", 0, 1), MoveState("B", 0, 4))));
    Frames(1);
    // Outside a step Play acts at once, so the state is B before another frame runs. Starting at
    // 0.5, one frame leads to 0.75, and x is 4 × 0.75 = 3.
    a->Play("B", 0.5f);
    EXPECT_EQ(StateOf(*a), "B");
    Frames(1);
    EXPECT_NEAR(LidX(), 3.0f, 1e-4f);
    // With no start time, Play leaves the state that is already playing alone, while going to
    // another state begins it at 0.
    a->Play("B");
    EXPECT_NEAR(a->GetCurrentStateInfo().normalizedTime, 0.75f, 1e-5f) << "already playing: goes on";
    a->Play("A");
    EXPECT_EQ(StateOf(*a), "A");
    EXPECT_NEAR(a->GetCurrentStateInfo().normalizedTime, 0.0f, 1e-5f);
}

TEST_F(AnimationTest, DisabledAnimatorHoldsStillAndGoesOnWhenEnabled) {
    Animator* a = Rig(Controller(fmt::format(R"({{"states": [{}]}})", MoveState("Move", 0, 1))));
    Frames(2);
    a->SetEnabled(false);
    // These four frames would finish the clip if time still counted. Once enabled, playback goes
    // from 0.5 to 0.75 and does not catch up.
    Frames(4);
    EXPECT_NEAR(LidX(), 0.5f, 1e-4f);
    EXPECT_NEAR(a->GetCurrentStateInfo().normalizedTime, 0.5f, 1e-5f);
    a->SetEnabled(true);
    Frames(1);
    EXPECT_NEAR(LidX(), 0.75f, 1e-4f);
}

TEST_F(AnimationTest, RebindRestartsWithDefaults) {
    // A is listed second but named as defaultState, so ending in A shows that the name decides and
    // not the order.
    Animator* a = Rig(Controller(fmt::format(
        R"({{"parameters": [{{"name": "n", "type": "Int", "default": 7}}, {{"name": "b", "type": "Bool", "default": true}}],
            "defaultState": "A", "states": [{}, {}]}})",
        MoveState("B", 0, 1), MoveState("A", 0, 1))));
    lid->transform().SetLocalPosition({-3, 0, 0});
    Frames(2);
    // State, both parameters and pose are moved away from their defaults, so that Rebind has
    // something to undo.
    a->Play("B", 0.0f);
    a->SetInteger("n", 1);
    a->SetBool("b", false);
    Frames(1);
    a->Rebind();
    EXPECT_EQ(StateOf(*a), "A");
    EXPECT_EQ(a->GetInteger("n"), 7);
    EXPECT_TRUE(a->GetBool("b"));
    EXPECT_NEAR(LidX(), -3.0f, 1e-4f) << "the authored value is back";
    // The first frame after Rebind plays A from 0, which replaces the authored -3 with 0.25.
    Frames(1);
    EXPECT_NEAR(LidX(), 0.25f, 1e-4f);
}

// Restart is Rebind for an unchanged hierarchy: the same restart, made without a heap call.
TEST_F(AnimationTest, RestartRestartsWithDefaultsAndAllocatesNothing) {
    Animator* a = Rig(Controller(fmt::format(
        R"({{"parameters": [{{"name": "n", "type": "Int", "default": 7}}], "defaultState": "A", "states": [{}, {}]}})",
        MoveState("B", 0, 1), MoveState("A", 0, 1))));
    lid->transform().SetLocalPosition({-3, 0, 0});
    // These frames do the binding, and its heap calls, before counting starts.
    Frames(2);
    a->Play("B", 0.0f);
    a->SetInteger("n", 1);
    Frames(1);
    {
        // The inner scope limits the count to Restart itself; the checks that follow may allocate
        // freely.
        const AllocationCounter allocations;
        a->Restart();
        EXPECT_EQ(allocations.Count(), 0u);
    }
    EXPECT_EQ(StateOf(*a), "A");
    EXPECT_EQ(a->GetInteger("n"), 7);
    EXPECT_NEAR(LidX(), -3.0f, 1e-4f) << "the authored value is back";
    {
        // A Restart that dropped the bindings would pass the first count and fail here, where the
        // next frame would have to bind again.
        const AllocationCounter allocations;
        Frames(1);
        EXPECT_EQ(allocations.Count(), 0u) << "the bindings are kept";
    }
    EXPECT_NEAR(LidX(), 0.25f, 1e-4f);
}

TEST_F(AnimationTest, DeactivatedObjectStartsAfreshWhenActivatedAgain) {
    Animator* a = Rig(Controller(
        fmt::format(R"({{"parameters": [{{"name": "t", "type": "Trigger"}}], "states": [{}, {}]}})",
                    MoveState("A", 0, 1, 1.0f, false, R"("transitions": [{"to": "B", "conditions": ["t"]}],)"),
                    MoveState("B", 0, 1))));
    a->SetTrigger("t");
    Frames(2);
    ASSERT_EQ(StateOf(*a), "B");
    rig->SetActive(false);
    Frames(1);
    rig->SetActive(true);
    // The reset is visible straight after activation, before another frame runs.
    EXPECT_EQ(StateOf(*a), "A");
    EXPECT_FALSE(a->GetBool("t"));

    a->keepStateOnDisable = true;
    a->SetTrigger("t");
    Frames(1);
    // B is reached again first, so that keeping the state differs from falling back to the default
    // A.
    rig->SetActive(false);
    rig->SetActive(true);
    EXPECT_EQ(StateOf(*a), "B") << "kept when asked";
}

TEST_F(AnimationTest, UnscaledAnimatorsPlayWhileTimeStands) {
    const auto controller = Controller(fmt::format(R"({{"states": [{}]}})", MoveState("Move", 0, 1)));
    Animator* scaled = Rig(controller);
    // The next Rig call points lid at its own object, so the first one is saved here.
    GameObject* scaledLid = lid;
    Animator* unscaled = Rig(controller);
    unscaled->updateMode = AnimatorUpdateMode::UnscaledTime;
    // With a time scale of 0, scaled time stands still, while the unscaled animator still gets 2 ×
    // 0.25 s.
    Time::SetTimeScale(0.0f);
    Frames(2);
    EXPECT_NEAR(scaledLid->transform().localPosition().x, 0.0f, 1e-5f);
    EXPECT_NEAR(LidX(), 0.5f, 1e-4f);
    EXPECT_NEAR(scaled->GetCurrentStateInfo().normalizedTime, 0.0f, 1e-5f);
    EXPECT_NEAR(unscaled->GetCurrentStateInfo().normalizedTime, 0.5f, 1e-5f);
}

TEST_F(AnimationTest, SpeedsMultiply) {
    // The clip moves x from 0 to 8 in 8 s, so x equals the seconds of clip time played, and the
    // product of the speeds can be read from it.
    Animator* a =
        Rig(Controller(fmt::format(R"({{"parameters": [{{"name": "run", "type": "Float", "default": 2}}],
        "states": [{}]}})",
                                   MoveState("Move", 0, 8, 8.0f, false, R"("speed": 0.5, "speedParameter": "run",)"))));
    a->speed = 3.0f;
    Frames(1);
    EXPECT_NEAR(LidX(), 0.75f, 1e-4f);  // 0.25 s × 3 × 0.5 × 2
    // The state info reports 0.5 × 2 = 1, the state's own speed times its parameter; the
    // animator's factor of 3 is not part of it.
    EXPECT_NEAR(a->GetCurrentStateInfo().speed, 1.0f, 1e-5f);
}
