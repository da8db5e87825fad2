/*
 * Tests how a Sequence places tweens, pauses and callbacks on one timeline and plays them through
 * loops, eases, delays, flips, kills and nesting. Most tests build a sequence from small linear
 * tweens that write into local floats, step the engine by 0.125 s frames, then compare the floats
 * and the order of callbacks kept in `log`. A sequence has to be built before its first step,
 * since later additions are refused.
 */
#include "TweenFixture.h"

#include "platform/core/Log.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace engine;
using engine::testing::TweenFixture;

namespace {

// Supplies the tweens and callbacks from which the tests build their sequences.
class SequenceTest : public TweenFixture {
protected:
    // A linear 0→1 tween writing into `value`.
    static Tween& Track(float& value, float seconds) {
        return Tweens::Value(0.0f, 1.0f, seconds, [&value](float x) { value = x; }).SetEase(Ease::Linear);
    }
    // Stamps the entry with the game time of the frame that fires it, not the place on the
    // timeline: a callback placed at 0 logs 0.125 when the first frame is that long.
    auto Note(std::string what) {
        return [this, what] { log.push_back(fmt::format("{}@{}", what, Time::time())); };
    }
    // Leaves the time out, for tests that compare order alone or run the same case with different
    // frame lengths.
    auto Mark(std::string what) {
        return [this, what] { log.push_back(what); };
    }

    std::vector<std::string> log;
};

// Where a tween should sit on the timeline, in seconds, and the float it writes.
struct Placed {
    const char* name;
    float* value;
    double start, length;
};

TEST_F(SequenceTest, AppendJoinInsertIntervalAndCallbacksLandWhereTheySay) {
    float a = -1, b = -1, c = -1, d = -1, e = -1;
    int completions = 0;
    Sequence& s = Tweens::Sequence();
    s.Append(Track(a, 0.5f))            // 0 .. 0.5
        .Join(Track(b, 0.25f))          // with a: 0 .. 0.25
        .AppendInterval(0.5f)           // 0.5 .. 1.0
        .Join(Track(c, 0.25f))          // with the interval: 0.5 .. 0.75
        .Append(Track(d, 0.5f))         // 1.0 .. 1.5
        .Insert(0.25f, Track(e, 0.25f))  // 0.25 .. 0.5
        .AppendCallback(Note("end"))
        .InsertCallback(0.75f, Note("mid"))
        .InsertCallback(0.0f, Note("start"))
        .OnComplete([&] { ++completions; });
    EXPECT_EQ(s.Duration(), 1.5f);
    // The handle is taken while the sequence is alive, because the sequence is gone after its end
    // and only a handle can still be asked about it.
    TweenHandle h = s;

    const Placed placed[] = {{"a", &a, 0, 0.5}, {"b", &b, 0, 0.25}, {"c", &c, 0.5, 0.25},
                             {"d", &d, 1.0, 0.5}, {"e", &e, 0.25, 0.25}};
    // Fourteen frames reach 1.75 s, two past the end, so the values are also seen to hold.
    for (int frame = 1; frame <= 14; ++frame) {
        Frames(1);
        const double now = frame * 0.125;
        for (const Placed& p : placed) {
            SCOPED_TRACE(fmt::format("{} at {}", p.name, now));
            // Untouched before its start, then linear progress that stays at 1. For `c` at 0.625 s
            // this is (0.625 - 0.5) / 0.25 = 0.5.
            const float expected = now < p.start ? -1.0f : static_cast<float>(std::min(1.0, (now - p.start) / p.length));
            EXPECT_FLOAT_EQ(*p.value, expected);
        }
    }
    // The callbacks were added as end, mid, start, yet they fire by their place on the timeline.
    EXPECT_EQ(log, (std::vector<std::string>{"start@0.125", "mid@0.75", "end@1.5"}));
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(h.IsActive());
}

// `expected` is the callback log over all loops. `childCompletions` stays at 1 for the yoyo,
// because playing a child back to its start does not complete it.
struct LoopedSequenceCase {
    const char* name;
    int loops;
    LoopType type;
    std::vector<std::string> expected;
    int childCompletions;
};

TEST_F(SequenceTest, CallbacksFireOncePerCrossingWhetherFramesAreSmallOrOneHugeJump) {
    const LoopedSequenceCase cases[] = {
        {"once", 1, LoopType::Restart, {"a", "b"}, 1},
        {"restart x3", 3, LoopType::Restart, {"a", "b", "a", "b", "a", "b"}, 3},
        // "b" sits on the turning point: touched once, fired once.
        {"yoyo x2", 2, LoopType::Yoyo, {"a", "b", "a"}, 1},
    };
    // Raises the cap on frame time so that the 50 s frame arrives whole.
    Time::SetMaximumDeltaTime(100.0f);
    for (const LoopedSequenceCase& c : cases) {
        // The timeline is 0.2 s long, so three loops take 0.6 s. Small frames need about 36 steps
        // of the 60 allowed, while a single 50 s frame crosses all loops at once; both must log
        // the same.
        for (const float frame : {1.0f / 60.0f, 50.0f}) {
            SCOPED_TRACE(fmt::format("{}, frames of {}", c.name, frame));
            log.clear();
            float v = -1.0f;
            int childCompletions = 0;
            int completions = 0;
            Tweens::Sequence()
                .InsertCallback(0.1f, Mark("a"))
                .InsertCallback(0.2f, Mark("b"))
                .Insert(0.05f, Track(v, 0.1f).OnComplete([&] { ++childCompletions; }))
                .SetLoops(c.loops, c.type)
                .OnComplete([&] { ++completions; });
            for (int i = 0; i < 60 && completions == 0; ++i) engine.Step(frame);
            EXPECT_EQ(log, c.expected);
            EXPECT_EQ(childCompletions, c.childCompletions);
            EXPECT_EQ(completions, 1);
            // A second yoyo loop plays the child back to 0; otherwise it rests at its end.
            EXPECT_EQ(v, c.type == LoopType::Yoyo ? 0.0f : 1.0f);
        }
    }
}

TEST_F(SequenceTest, ASecondLoopRewindsOrTurnsBackEveryItem) {
    struct Case {
        LoopType type;
        float a, b;  // 1.125 s in: an eighth into the second loop
    };
    // Restart: `a` is at 0.125 / 0.5 = 0.25 and `b` is put back to 0. Yoyo: the timeline stands at
    // 1 - 0.125 = 0.875, so `b` is at 0.375 / 0.5 = 0.75 and `a` still at its end.
    for (const Case& c : {Case{LoopType::Restart, 0.25f, 0.0f}, Case{LoopType::Yoyo, 1.0f, 0.75f}}) {
        SCOPED_TRACE(EnumName(c.type));
        float a = -1, b = -1;
        Tweens::Sequence().Append(Track(a, 0.5f)).Append(Track(b, 0.5f)).SetLoops(2, c.type);
        Frames(8);
        // Exactly on the loop boundary the finished loop still shows; the rewind comes with the
        // next frame.
        EXPECT_EQ(a, 1.0f);
        EXPECT_EQ(b, 1.0f);
        Frames(1);
        EXPECT_EQ(a, c.a);
        EXPECT_EQ(b, c.b);
        // The sequence is still in its second loop and writes into locals that are about to go out
        // of scope.
        Tweens::KillAll();
    }
}

TEST_F(SequenceTest, NestedSequencesPlayInsideTheirParentWithTheirOwnLoops) {
    float inner = -1, after = -1;
    Sequence& child = Tweens::Sequence();
    child.Append(Track(inner, 0.25f)).AppendCallback(Note("inner")).SetLoops(2);
    Sequence& parent = Tweens::Sequence();
    // The child counts with both of its loops: 0.25 + 2 * 0.25 + 0.25 = 1 s. Its callback
    // therefore fires at 0.5 and 0.75, and `after` starts at 0.75.
    parent.AppendInterval(0.25f).Append(child).Append(Track(after, 0.25f)).AppendCallback(Note("outer"));
    EXPECT_EQ(parent.Duration(), 1.0f);
    EXPECT_TRUE(child.IsNested());
    Frames(4);
    EXPECT_EQ(log, (std::vector<std::string>{"inner@0.5"}));
    EXPECT_EQ(inner, 1.0f);
    EXPECT_EQ(after, -1.0f);
    Frames(4);
    EXPECT_EQ(log, (std::vector<std::string>{"inner@0.5", "inner@0.75", "outer@1"}));
    EXPECT_EQ(after, 1.0f);
}

TEST_F(SequenceTest, ASequenceEaseWarpsItsWholeTimeline) {
    float x = -1;
    Tweens::Sequence().Append(Track(x, 1.0f)).AppendCallback(Mark("end")).SetEase(Ease::InQuad);
    Frames(4);
    // After 0.5 s InQuad gives 0.5 * 0.5 = 0.25, so the linear tween inside shows the timeline at
    // 0.25.
    EXPECT_FLOAT_EQ(x, 0.25f);
    Frames(4);
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"end"}));
}

TEST_F(SequenceTest, PrependPushesEverythingLater) {
    float first = -1, second = -1;
    Sequence& s = Tweens::Sequence();
    // The two prepends shift `first` to 0.25 .. 0.5 and `second` to 0.5 .. 1.0. The callback is
    // inserted after them and so stays at 0.5.
    s.Append(Track(second, 0.5f)).Prepend(Track(first, 0.25f)).PrependInterval(0.25f).InsertCallback(0.5f, Note("cb"));
    EXPECT_EQ(s.Duration(), 1.0f);
    Frames(1);
    EXPECT_EQ(first, -1.0f);
    Frames(1);
    EXPECT_EQ(first, 0.0f);
    Frames(2);
    EXPECT_EQ(first, 1.0f);
    EXPECT_EQ(second, 0.0f);
    Frames(4);
    EXPECT_EQ(second, 1.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"cb@0.5"}));
}

TEST_F(SequenceTest, RelativeStepsReadTheirStartWhenTheirTurnComes) {
    Transform& rig = MakeTransform("rig");
    Sequence& s = Tweens::Sequence();
    // The second step adds to where the first one ends, giving (5, 1, 0). Were its start read
    // again in the second loop, y would finish at 2.
    s.Append(Tweens::Move(rig, {5, 0, 0}, 0.5f)).Append(Tweens::MoveBy(rig, {0, 1, 0}, 0.5f)).SetLoops(2);
    Frames(8);
    EXPECT_EQ(rig.position(), Vector3(5, 1, 0));
    Frames(1);  // the second loop rewinds: both steps start where they first started
    EXPECT_LT(rig.position().x, 5.0f);
    EXPECT_EQ(rig.position().y, 0.0f);
    Frames(7);
    EXPECT_EQ(rig.position(), Vector3(5, 1, 0));
}

TEST_F(SequenceTest, CompleteFinishesEveryItemAndSkipsCallbacksUnlessAsked) {
    for (const bool withCallbacks : {false, true}) {
        SCOPED_TRACE(withCallbacks ? "with callbacks" : "without callbacks");
        log.clear();
        float a = -1, b = -1;
        int childCompletions = 0, completions = 0;
        Sequence& s = Tweens::Sequence();
        s.Append(Track(a, 0.5f)).AppendCallback(Mark("cb")).Append(Track(b, 0.5f).OnComplete([&] { ++childCompletions; }));
        s.OnComplete([&] { ++completions; });
        TweenHandle h = s;
        // One frame in, `a` is part way and `b` untouched, so Complete has to finish both kinds.
        Frames(1);
        h.Complete(withCallbacks);
        EXPECT_EQ(a, 1.0f);
        EXPECT_EQ(b, 1.0f);
        EXPECT_EQ(childCompletions, 1);
        EXPECT_EQ(completions, 1);
        // The flag governs only callbacks placed on the timeline; both OnComplete callbacks ran
        // either way.
        EXPECT_EQ(log.size(), withCallbacks ? 1u : 0u);
        EXPECT_FALSE(h.IsActive());
    }
}

TEST_F(SequenceTest, KillingTheSequenceFromItsOwnCallbackStopsEverythingAfterIt) {
    float a = -1, b = -1;
    int kills = 0;
    TweenHandle h;
    TweenHandle nested;
    Tween& second = Track(b, 0.5f);
    nested = second;
    Sequence& s = Tweens::Sequence();
    // `h` is captured by reference and filled in below, before the first step can run the
    // callback. "after" sits at the same moment as the kill, so it must be held back within the
    // same frame.
    s.Append(Track(a, 0.25f))
        .AppendCallback([&] { h.Kill(); })
        .AppendCallback(Mark("after"))
        .Append(second)
        .OnKill([&] { ++kills; });
    h = s;
    Frames(2);
    EXPECT_EQ(a, 1.0f);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(kills, 1);
    EXPECT_FALSE(h.IsActive());
    EXPECT_FALSE(nested.IsActive());  // a nested tween dies with its sequence
    // Enough frames for the second tween to have run if it had survived.
    Frames(4);
    EXPECT_EQ(b, -1.0f);
}

TEST_F(SequenceTest, ATweenWhoseTargetDiesIsSkippedAndTheSequenceGoesOn) {
    GameObject* doomed = GameObject::Create("doomed");
    float after = -1;
    int completions = 0;
    Sequence& s = Tweens::Sequence();
    s.Append(Tweens::Move(doomed->transform(), {3, 0, 0}, 0.5f)).Append(Track(after, 0.25f));
    s.OnComplete([&] { ++completions; });
    Frames(1);
    Object::Destroy(doomed);
    // Seven frames make 0.875 s, past the 0.75 s the two steps take together.
    Frames(6);
    EXPECT_EQ(after, 1.0f);
    EXPECT_EQ(completions, 1);
}

TEST_F(SequenceTest, AStartDelayAndRealTimeCarryTheWholeSequence) {
    Time::SetTimeScale(0.0f);
    Sequence& s = Tweens::Sequence();
    // At time scale 0 scaled time stands still, so the delay can only run out on real time: 1 s is
    // 8 frames, and the callback fires in the frame that ends it.
    s.AppendCallback(Mark("go")).SetDelay(1.0f).SetUpdate(TimeMode::Realtime);
    Frames(7);
    EXPECT_TRUE(log.empty());
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"go"}));
}

TEST_F(SequenceTest, FlippingAPlayingSequenceTurnsItBackToItsStart) {
    Transform& pane = MakeTransform("pane");
    Sequence& s = Tweens::Sequence();
    s.Append(Tweens::LocalRotate(pane, {0, 90, 0}, 0.5f).SetEase(Ease::Linear))
        .AppendCallback(Mark("reset"))
        .Append(Tweens::LocalRotate(pane, {0, 0, 0}, 0.5f));
    TweenHandle h = s;
    Frames(2);
    EXPECT_NEAR(pane.localEulerAngles().y, 45.0f, 1e-3);
    // Turned back after 0.25 s, the sequence needs the same 0.25 s to return. It had not reached
    // "reset" at 0.5 s, so that callback is not crossed in either direction.
    h.Flip();
    Frames(2);
    EXPECT_NEAR(std::abs(glm::dot(pane.localRotation(), Quaternion(1, 0, 0, 0))), 1.0f, 1e-6);
    Frames(1);
    EXPECT_FALSE(h.IsPlaying());
    EXPECT_TRUE(log.empty());
}

TEST_F(SequenceTest, BuildingMistakesAreRefusedWithAWarning) {
    LogCapture capture;
    float x = -1, y = -1;
    Sequence& started = Tweens::Sequence();
    started.AppendInterval(1.0f);
    // One step is enough to count as started and close the sequence to additions.
    Frames(1);
    TweenHandle late = Track(x, 0.25f);
    started.Append(*late.Get());
    EXPECT_TRUE(capture.Contains("already started playing"));
    EXPECT_FALSE(late.Get()->IsNested());

    Tween& shared = Track(y, 0.25f);
    Tweens::Sequence().Append(shared);
    Tweens::Sequence().Append(shared);
    EXPECT_TRUE(capture.Contains("already inside a sequence"));

    Tween& endless = Track(y, 0.25f).SetLoops(-1);
    Sequence& holder = Tweens::Sequence();
    holder.Append(endless);
    EXPECT_TRUE(capture.Contains("endless tween cannot play inside a sequence"));
    // The endless tween is taken in as a single 0.25 s loop; an endless length would leave the
    // sequence without an end.
    EXPECT_EQ(holder.Duration(), 0.25f);

    // A nested tween is run by its sequence, so a kill through its own handle is refused and it
    // stays active.
    TweenHandle(shared).Kill();
    EXPECT_TRUE(capture.Contains("kill the sequence instead"));
    EXPECT_TRUE(TweenHandle(shared).IsActive());

    Frames(2);
    EXPECT_EQ(x, 1.0f);  // the refused tween still plays on its own
}

}  // namespace
