/*
 * Plays clips with events and states with hooks, and checks which calls arrive, how often and in
 * what order. Controllers are written as inline JSON, put on a fresh rig and stepped, either
 * directly with Advance or through whole frames with Frames, whose default step is 0.25 s. The
 * outcome is read from the probe component's counters, from hookLog or from a captured log. The
 * rig and probe members follow the rig built last, so a test with two rigs holds on to the
 * animator pointers itself.
 */
#include <initializer_list>

#include "AnimationTestSupport.h"

using namespace animtest;

namespace {

// The argument doubles as the event's id: 0 at the start, 5 in the middle and 10 at the end of a
// one-second clip. Doubled braces are fmt's escape for literal ones, and the bool prints as true
// or false, which is valid JSON.
std::string EventClipController(bool loop) {
    return fmt::format(R"({{"states": [{{"name": "Clip", "clip": {{"length": 1, "loop": {}, "events": [
        {{"time": 0, "method": "Hit", "arg": 0}}, {{"time": 0.5, "method": "Hit", "arg": 5}},
        {{"time": 1, "method": "Hit", "arg": 10}}]}}}}]}})",
                       loop);
}

// One entry of steps is one Advance call, so the same stretch of time can be covered in small
// steps or in one large one. The whole map is compared, so an id left out of expected must not
// have fired.
struct EventCase {
    bool loop;
    std::vector<float> steps;
    std::map<int, int> expected;  // event id -> calls
};

}  // namespace

TEST_F(AnimationTest, EventsFireOncePerPass) {
    // In 2.0 s of looping, the start event falls at 0, 1 and 2, the middle at 0.5 and 1.5, and the
    // end at 1 and 2, hence 3, 2 and 2. A single step of 2.6 s also passes 2.5, which gives the
    // middle its third call. Two steps of zero length fire the event at 0 once, not twice.
    const EventCase cases[] = {
        {false, std::vector<float>(8, 0.25f), {{0, 1}, {5, 1}, {10, 1}}},
        {false, {5.0f}, {{0, 1}, {5, 1}, {10, 1}}},
        {true, std::vector<float>(8, 0.25f), {{0, 3}, {5, 2}, {10, 2}}},  // to 2.0 s
        {true, {2.6f}, {{0, 3}, {5, 3}, {10, 2}}},                        // one frame over several loops
        {true, {0.5f, 0.5f}, {{0, 2}, {5, 1}, {10, 1}}},                  // the end of a loop is the next one's start
        {true, {0.0f, 0.0f}, {{0, 1}}},
    };
    for (const EventCase& c : cases) {
        Animator* a = Rig(Controller(EventClipController(c.loop)));
        for (const float step : c.steps) a->Advance(step);
        EXPECT_EQ(probe->hits, c.expected) << "loop " << c.loop << ", " << c.steps.size() << " steps";
        Object::DestroyImmediate(rig);
    }
}

TEST_F(AnimationTest, EventsCallEveryComponentWithTheMethodOrTheNamedOne) {
    // The first Ping names no component and reaches both probes; the second names OtherProbe and
    // reaches that one alone. That makes 1 call for probe and 2 for other.
    Animator* a = Rig(Controller(R"({"states": [{"name": "S", "clip": {"length": 1, "events": [
        {"time": 0.1, "method": "Ping"}, {"time": 0.1, "method": "Ping", "component": "OtherProbe"},
        {"time": 0.2, "method": "Say", "arg": "hello"}]}}]})"));
    auto* other = rig->AddComponent<OtherProbe>();
    a->Advance(0.25f);
    EXPECT_EQ(probe->pings, 1);
    EXPECT_EQ(other->pings, 2);
    EXPECT_EQ(probe->words, std::vector<std::string>{"hello"});
}

TEST_F(AnimationTest, AnEventThatDisablesItsAnimatorStopsItWhereItIs) {
    // The lid's x equals the clip time in seconds, so the pose shows where playback stopped. The
    // second frame runs from 0.25 to 0.5 and covers both events.
    Animator* a = Rig(Controller(R"({"states": [{"name": "Start", "clip": {"length": 1,
        "curves": [{"path": "Lid", "property": "localPosition.x", "keys": [[0, 0], [1, 1]]}],
        "events": [{"time": 0.45, "method": "DisableAnimator"}, {"time": 0.5, "method": "Hit", "arg": 1}]}}]})"));
    Frames(4);  // the second frame reaches both events
    EXPECT_FALSE(a->enabled());
    EXPECT_NEAR(LidX(), 0.5f, 1e-4f) << "the frame's pose is still written";
    EXPECT_TRUE(probe->hits.empty()) << "events after the one that stopped it wait";
    // The held event at 0.5 comes with the next frame, which also moves on from 0.5 to 0.75. The
    // two frames spent disabled add no time.
    a->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(probe->hits[1], 1);
    EXPECT_NEAR(LidX(), 0.75f, 1e-4f);
}

TEST_F(AnimationTest, HooksSeeNormalizedTimeEnterUpdateAndExit) {
    Animator* a = Rig(Controller(R"({"parameters": [{"name": "t", "type": "Trigger"}], "states": [
        {"name": "Open", "clip": {"length": 0.5}, "behaviours": ["RecordingHook"],
         "transitions": [{"to": "Close", "conditions": ["t"], "duration": 0.25}]},
        {"name": "Close", "clip": {"length": 0.5}, "behaviours": ["RecordingHook", "DeactivateAtEnd"]}]})"));
    Frames(1);
    a->SetTrigger("t");
    // Clips of half a second advance 0.50 in normalized time per frame, and the fade of 0.25 s
    // lasts one frame. The last of these four frames adds no entry, because DeactivateAtEnd has
    // switched the object off by then.
    Frames(4);
    const std::vector<std::string> expected = {
        "enter:Open:0.00",   "update:Open:0.50",                        // frame 1
        "enter:Close:0.00",  "update:Open:1.00",  "update:Close:0.00",  // the cross-fade starts
        "exit:Open:1.50",    "update:Close:0.50",                       // and ends
        "update:Close:1.00",                                            // played through: deactivated
    };
    EXPECT_EQ(hookLog, expected);
    EXPECT_FALSE(rig->activeSelf());

    hookLog.clear();
    rig->SetActive(true);
    Frames(1);
    EXPECT_EQ(hookLog, (std::vector<std::string>{"enter:Open:0.00", "update:Open:0.50"}))
        << "activated again, it starts from the default state";
}

TEST_F(AnimationTest, PlayFromAHookTakesEffectWhenTheStepEnds) {
    // JumpToB sits between two recording hooks, so the log shows that the hook behind it still
    // gets its update. B is entered at 0.00 and gets no update within the same step.
    Animator* a = Rig(Controller(R"({"states": [
        {"name": "A", "behaviours": ["RecordingHook", "JumpToB", "RecordingHook"]},
        {"name": "B", "behaviours": ["RecordingHook"]}]})"));
    a->Advance(0.25f);
    EXPECT_EQ(StateOf(*a), "B");
    const std::vector<std::string> expected = {"enter:A:0.00", "enter:A:0.00", "update:A:0.25", "update:A:0.25",
                                               "exit:A:0.25",  "exit:A:0.25",  "enter:B:0.00"};
    EXPECT_EQ(hookLog, expected) << "every hook of A saw the update before A was left";
}

TEST_F(AnimationTest, ControllerMistakesAreLoggedOnceNamingTheAsset) {
    LogCapture log;
    auto controller = Controller(R"({
        "parameters": [{"name": "go", "type": "Trigger"}],
        "states": [
            {"name": "Idle", "behaviours": ["NoSuchHook"], "clip": {"length": 1,
                "curves": [{"path": "Missing", "property": "localScale", "keys": [[0, 1]]}],
                "events": [{"time": 0.1, "method": "Vanish"}]},
             "transitions": [{"to": "Next", "conditions": ["nope"]}, {"to": "Next", "conditions": ["go"]}]},
            {"name": "Next", "clip": "tests/NoSuchClip"}]})",
                                 "tests/Faulty");
    Animator* first = Rig(controller);
    // Both animators share one controller and repeat the mistakes over five frames, so a count of
    // 1 means one report per asset, not per animator or frame.
    Animator* second = Rig(controller);
    for (int i = 0; i < 5; ++i) {
        first->SetFloat("speed?", 1.0f);
        second->SetBool("go", true);  // a trigger, not a bool
        Frames(1);
    }
    for (const char* needle : {"unknown parameter 'nope'", "'NoSuchHook'", "'Vanish'", "child 'Missing'",
                               "parameter 'speed?'", "parameter 'go' is a Trigger", "state 'Next' plays clip"}) {
        EXPECT_EQ(log.CountContaining(needle), 1) << needle;
    }
    // Seven is the number of texts searched for above, so a further message about this controller
    // would fail here.
    EXPECT_EQ(log.CountContaining("animator controller 'tests/Faulty'"), 7);
    EXPECT_TRUE(log.Contains("animations/tests/NoSuchClip.json")) << "the clip loader names the missing file";

    // The transition with the unknown parameter stands first and does not block the one behind it.
    // Next can be entered although its clip failed to load.
    first->SetTrigger("go");
    Frames(1);
    EXPECT_EQ(StateOf(*first), "Next") << "the rest of the controller still works";
}
