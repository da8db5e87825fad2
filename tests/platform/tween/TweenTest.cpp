/*
 * Tests single tweens from creation to the end of their handles: timing, loops, delays, control,
 * clocks, transform and colour targets, kills and pooling. Most cases create a tween, advance the
 * engine by 0.125 s frames and compare the value with one worked out from the ease. Handles are
 * how a test asks about a tween after it may have ended, since finished tweens return to a pool
 * and their objects are used again. Callbacks capture locals by reference, so tweens that outlast
 * a case are killed before its locals go.
 */
#include "TweenFixture.h"

#include "platform/core/Log.h"
#include "platform/object/ObjectRegistry.h"
#include "support/AllocationCounter.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

using namespace engine;
using engine::testing::Tinted;
using engine::testing::TweenFixture;

namespace {

constexpr float kPi = 3.14159265358979f;

// How far apart two angles are, the short way round.
float AngleBetween(float a, float b) {
    // fmod takes off whole turns first. 350 and 10 differ by 340, which is 20 the short way; 355
    // and -5 differ by 360, which is 0.
    const float d = std::fmod(std::fabs(a - b), 360.0f);
    return d > 180.0f ? 360.0f - d : d;
}

// ---- timing and loops ----

TEST_F(TweenFixture, ValueTweenUsesOutQuadByDefaultAndLandsExactlyOnItsEnd) {
    // The start value comes from the getter, here 0. OutQuad at a quarter of the time is 1 - 0.75
    // * 0.75 = 0.4375.
    float x = 0.0f;
    int updates = 0;
    int completions = 0;
    TweenHandle h = Tweens::To([&] { return x; }, [&](float v) { x = v; }, 8.0f, 1.0f)
                        .OnUpdate([&] { ++updates; })
                        .OnComplete([&] { ++completions; });
    Frames(2);  // 0.25 s
    EXPECT_FLOAT_EQ(x, 8.0f * 0.4375f);
    Frames(6);
    EXPECT_EQ(x, 8.0f);
    EXPECT_EQ(updates, 8);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(h.IsActive());
    // The count of updates must stay at 8 after the end.
    Frames(4);
    EXPECT_EQ(updates, 8);
}

TEST_F(TweenFixture, IntegerTweensRoundAndCountFarBeyondFloatPrecision) {
    // Above 2^24 = 16,777,216 a float can no longer hold each whole number; near 20 million its
    // steps are 2, so arithmetic in float would miss these targets.
    int coins = 20'000'000;
    Tweens::To([&] { return coins; }, [&](int v) { coins = v; }, 20'000'003, 1.0f).SetEase(Ease::Linear);
    Frames(4);  // half way: 20'000'001.5 rounds up
    EXPECT_EQ(coins, 20'000'002);
    Frames(4);
    EXPECT_EQ(coins, 20'000'003);
}

// One loop setting and the values it should show. Lists for finite loops end with a repeated
// value, which shows that the tween stays at rest after its last loop.
struct LoopCase {
    const char* name;
    int loops;
    LoopType type;
    float seconds;                        // one loop
    std::vector<float> perQuarterSecond;  // value after each 0.25 s
    int completions;
};

TEST_F(TweenFixture, LoopsRestartYoyoAndIncrementAsCounted) {
    // On a loop boundary the end of the finished loop shows, so Restart reads 10 and not 0. An
    // even yoyo count ends at 0, an odd one at 10, and Incremental starts its second loop from 10
    // and climbs to 20.
    const LoopCase cases[] = {
        {"restart x2", 2, LoopType::Restart, 1.0f, {2.5f, 5, 7.5f, 10, 2.5f, 5, 7.5f, 10, 10}, 1},
        {"yoyo x2", 2, LoopType::Yoyo, 1.0f, {2.5f, 5, 7.5f, 10, 7.5f, 5, 2.5f, 0, 0}, 1},
        {"yoyo x3", 3, LoopType::Yoyo, 0.5f, {5, 10, 5, 0, 5, 10, 10}, 1},
        {"incremental x2", 2, LoopType::Incremental, 0.5f, {5, 10, 15, 20, 20}, 1},
        {"yoyo forever", -1, LoopType::Yoyo, 0.5f, {5, 10, 5, 0, 5, 10, 5, 0, 5, 10, 5, 0}, 0},
    };
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(c.name);
        float x = -1.0f;
        int completions = 0;
        Tweens::Value(0.0f, 10.0f, c.seconds, [&](float v) { x = v; })
            .SetEase(Ease::Linear)
            .SetLoops(c.loops, c.type)
            .OnComplete([&] { ++completions; });
        std::vector<float> seen;
        for (std::size_t i = 0; i < c.perQuarterSecond.size(); ++i) {
            Frames(2);
            seen.push_back(x);
        }
        // An exact comparison works because all times and values here are exact in binary.
        EXPECT_EQ(seen, c.perQuarterSecond);
        EXPECT_EQ(completions, c.completions);
        // The endless case is still running and writes into `x`, which ends with this pass.
        Tweens::KillAll();
    }
}

// Running transform tweens take a shorter way through the step than value tweens; both must play
// the same values, end on the same frame and complete as often, across loops and ragged frames.
TEST_F(TweenFixture, TransformTweensPlayFrameForFrameLikeValueTweens) {
    struct Case {
        const char* name;
        int loops;
        LoopType type;
        Ease ease;
        float delta;
    };
    // Frame lengths that do not divide the 0.7 s evenly make loop ends fall inside a frame, where
    // the leftover time has to carry over alike on both paths.
    const Case cases[] = {
        {"once, frames that fall short", 1, LoopType::Restart, Ease::OutQuad, 0.02f},
        {"restart x3", 3, LoopType::Restart, Ease::OutQuad, 1.0f / 60.0f},
        {"yoyo x4", 4, LoopType::Yoyo, Ease::InOutSine, 0.03f},
        {"incremental x3", 3, LoopType::Incremental, Ease::Linear, 0.07f},
        {"restart forever", -1, LoopType::Restart, Ease::OutQuad, 1.0f / 60.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform& moved = MakeTransform("Moved");
        moved.SetLocalPosition({1, 2, -3});
        const Vector3 to(10, -4, 0.5f);
        Vector3 x(0.0f);
        int movedDone = 0;
        int valueDone = 0;
        TweenHandle m = Tweens::Move(moved, to, 0.7f).SetEase(c.ease).SetLoops(c.loops, c.type).OnComplete([&] {
            ++movedDone;
        });
        // Starts from the moved object's position, so both tweens cover the same distance.
        TweenHandle v = Tweens::Value(Vector3(1, 2, -3), to, 0.7f, [&](const Vector3& f) { x = f; })
                            .SetEase(c.ease)
                            .SetLoops(c.loops, c.type)
                            .OnComplete([&] { ++valueDone; });
        // Even at 1/60 s, 200 frames are 3.3 s, longer than the 2.1 s of three loops, so each
        // finite case finishes within the loop.
        for (int frame = 0; frame < 200; ++frame) {
            Frames(1, c.delta);
            // No tolerance: both ways through the step must do the same arithmetic.
            ASSERT_EQ(moved.position(), x) << "frame " << frame;
            ASSERT_EQ(m.IsActive(), v.IsActive()) << "frame " << frame;
        }
        EXPECT_EQ(movedDone, valueDone);
        EXPECT_EQ(movedDone, c.loops > 0 ? 1 : 0);
        Tweens::KillAll();
    }
}

TEST_F(TweenFixture, EndlessLoopSurvivesAHugeFrameAndStaysInPhase) {
    float x = -1.0f;
    TweenHandle h = Tweens::Value(0.0f, 1.0f, 1.0f, [&](float v) { x = v; }).SetEase(Ease::Linear).SetLoops(-1);
    // Without a higher cap the single frame would be cut short.
    Time::SetMaximumDeltaTime(1000.0f);
    // 500.25 s over loops of 1 s is 500 finished loops and a quarter of the next.
    engine.Step(500.25f);
    EXPECT_TRUE(h.IsPlaying());
    EXPECT_FLOAT_EQ(x, 0.25f);
    EXPECT_EQ(h.Get()->CompletedLoops(), 500);
}

TEST_F(TweenFixture, DelayWaitsThenReadsTheStartValueWhenItEnds) {
    Transform& t = MakeTransform();
    TweenHandle h = Tweens::Move(t, {10, 0, 0}, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    // 0.25 s of the 0.5 s delay: the tween counts as playing, but its elapsed time has not begun.
    Frames(2);
    EXPECT_TRUE(h.IsPlaying());
    EXPECT_EQ(h.Elapsed(), 0.0f);
    t.SetPosition({2, 0, 0});  // moved during the delay: the tween starts from here
    Frames(4);
    // Six frames are 0.75 s, 0.25 s past the delay. A quarter of the way from 2 to 10 is 4.
    EXPECT_FLOAT_EQ(t.position().x, 2.0f + 8.0f * 0.25f);
    Frames(6);
    EXPECT_EQ(t.position(), Vector3(10, 0, 0));
}

// ---- control ----

TEST_F(TweenFixture, PausedCreationWaitsForPlay) {
    float a = 0.0f, b = 0.0f;
    // Two ways to hold a new tween: never letting it start by itself, or pausing it before the
    // first step. Neither may write a value until Play.
    TweenHandle ha = Tweens::Value(0.0f, 1.0f, 1.0f, [&](float v) { a = v; }).SetAutoPlay(false);
    Tween& tb = Tweens::Value(0.0f, 1.0f, 1.0f, [&](float v) { b = v; });
    tb.Pause();
    TweenHandle hb = tb;
    Frames(4);
    EXPECT_EQ(a, 0.0f);
    EXPECT_EQ(b, 0.0f);
    EXPECT_TRUE(ha.IsActive());
    EXPECT_FALSE(ha.IsPlaying());
    ha.Play();
    hb.Play();
    // The full second is needed from here, as the frames spent paused do not count.
    Frames(8);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 1.0f);
}

TEST_F(TweenFixture, CompletingAPausedTweenFinishesItAndFiresOnComplete) {
    float score = 0.0f;
    int bonus = 0;
    TweenHandle h = Tweens::Value(0.0f, 250.0f, 0.8f, [&](float v) { score = v; })
                        .SetAutoPlay(false)
                        .OnComplete([&] { ++bonus; });
    // These frames pass without effect, so Complete starts from a tween that has not moved at all.
    Frames(3);
    h.Complete();
    EXPECT_EQ(score, 250.0f);
    EXPECT_EQ(bonus, 1);
    EXPECT_FALSE(h.IsActive());
    // The handle is already inactive, so a second call changes nothing and pays no second bonus.
    h.Complete();
    EXPECT_EQ(bonus, 1);
}

// A way to end a tween half way, where x should then be and how many completions it should cause.
struct EndCase {
    const char* name;
    void (*end)(TweenHandle&);
    float expectedX;
    int completions;
};

TEST_F(TweenFixture, KillStopsWhereItIsWhileCompleteJumpsToTheEnd) {
    const EndCase cases[] = {
        {"Kill()", [](TweenHandle& h) { h.Kill(); }, 5.0f, 0},
        {"Kill(complete)", [](TweenHandle& h) { h.Kill(true); }, 10.0f, 1},
        {"Complete()", [](TweenHandle& h) { h.Complete(); }, 10.0f, 1},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        Transform& t = MakeTransform();
        int completions = 0, kills = 0;
        TweenHandle h = Tweens::Move(t, {10, 0, 0}, 1.0f)
                            .SetEase(Ease::Linear)
                            .OnComplete([&] { ++completions; })
                            .OnKill([&] { ++kills; });
        Frames(4);
        c.end(h);
        EXPECT_FLOAT_EQ(t.position().x, c.expectedX);
        EXPECT_EQ(completions, c.completions);
        // OnKill runs for every way of ending a tween, including a completion.
        EXPECT_EQ(kills, 1);
        EXPECT_FALSE(h.IsActive());
        // Goes past the natural end, so a tween that was still stepped would show up here.
        Frames(8);
        EXPECT_FLOAT_EQ(t.position().x, c.expectedX);
        EXPECT_EQ(kills, 1);
    }
}

TEST_F(TweenFixture, RestartGoesBackToTheStartAndReplaysTheDelay) {
    Transform& t = MakeTransform();
    TweenHandle h = Tweens::Move(t, {8, 0, 0}, 1.0f).SetEase(Ease::Linear).SetDelay(0.25f);
    // 0.75 s less the 0.25 s delay is half of the tween, so x is 4.
    Frames(6);
    EXPECT_FLOAT_EQ(t.position().x, 4.0f);
    h.Restart();
    // The object goes back at once, without waiting for a step.
    EXPECT_EQ(t.position().x, 0.0f);
    // These two frames are used up by the delay; only the two after them move the object, by 8 *
    // 0.25 = 2.
    Frames(2);
    EXPECT_EQ(t.position().x, 0.0f);
    Frames(2);
    EXPECT_FLOAT_EQ(t.position().x, 2.0f);
}

TEST_F(TweenFixture, PlayingBackwardsReturnsToTheStartAndEndsWithoutCompleting) {
    Transform& t = MakeTransform();
    int completions = 0, kills = 0;
    TweenHandle h = Tweens::Move(t, {8, 0, 0}, 1.0f)
                        .SetEase(Ease::Linear)
                        .OnComplete([&] { ++completions; })
                        .OnKill([&] { ++kills; });
    // 0.75 s in, x is 6. Two frames backwards take it to 4, and four more to the start.
    Frames(6);
    h.Flip();
    EXPECT_TRUE(h.Get()->IsBackwards());
    Frames(2);
    EXPECT_FLOAT_EQ(t.position().x, 4.0f);
    Frames(4);
    EXPECT_EQ(t.position().x, 0.0f);
    // The position is already at the start; one further frame is allowed for the tween to end.
    Frames(1);
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(kills, 1);
}

TEST_F(TweenFixture, WithoutAutoKillATweenWaitsAtItsEndForMore) {
    Transform& t = MakeTransform();
    TweenHandle h = Tweens::Move(t, {8, 0, 0}, 0.5f).SetEase(Ease::Linear).SetAutoKill(false);
    // The tween lasts four frames, and two more show it waiting at its end without being killed.
    Frames(6);
    EXPECT_TRUE(h.IsActive());
    EXPECT_TRUE(h.IsComplete());
    EXPECT_FALSE(h.IsPlaying());
    h.PlayBackwards();
    Frames(2);
    EXPECT_FLOAT_EQ(t.position().x, 4.0f);
    Frames(4);
    EXPECT_EQ(t.position().x, 0.0f);
    // Without auto kill it also survives the way back to its start, so the test has to kill it.
    EXPECT_TRUE(h.IsActive());
    h.Kill();
}

// ---- time ----

TEST_F(TweenFixture, RealtimeTweensRunAtTimeScaleZeroWhileScaledOnesStop) {
    Transform& scaled = MakeTransform("scaled");
    Transform& real = MakeTransform("real");
    Tweens::Move(scaled, {1, 0, 0}, 1.0f);
    Tweens::Move(real, {1, 0, 0}, 1.0f).SetUpdate(TimeMode::Realtime);
    // Set after both tweens exist, to show that the scale is felt while they run. The real-time
    // one ignores it, and the other waits with its time unspent until the scale returns.
    Time::SetTimeScale(0.0f);
    Frames(8);
    EXPECT_EQ(scaled.position().x, 0.0f);
    EXPECT_EQ(real.position().x, 1.0f);
    Time::SetTimeScale(1.0f);
    Frames(8);
    EXPECT_EQ(scaled.position().x, 1.0f);
}

TEST_F(TweenFixture, DefaultTimeModeAppliesToTweensMadeWhileItIsSet) {
    Tweens::SetDefaultTimeMode(TimeMode::Realtime);
    TweenHandle real = Tweens::Value(0.0f, 1.0f, 1.0f, [](float) {});
    Tweens::SetDefaultTimeMode(TimeMode::Scaled);
    TweenHandle scaled = Tweens::Value(0.0f, 1.0f, 1.0f, [](float) {});
    // The mode is taken when a tween is made, so setting the default back leaves `real` as it was.
    EXPECT_EQ(real.Get()->timeMode(), TimeMode::Realtime);
    EXPECT_EQ(scaled.Get()->timeMode(), TimeMode::Scaled);
}

TEST_F(TweenFixture, ResumeRampBringsTimeBackOnRealTime) {
    Time::SetTimeScale(0.0f);
    // This tween drives the very clock that a scaled tween would depend on: from a time scale of
    // 0, such a tween could not get going.
    Tweens::Value(0.0f, 1.0f, 3.0f, [](float x) {
        Time::SetFixedDeltaTime(0.02f * x);
        Time::SetTimeScale(x);
    })
        .SetEase(Ease::InSine)
        .SetUpdate(TimeMode::Realtime);
    Frames(12);  // 1.5 s of real time, although game time barely moves
    // Half of the 3 s through InSine: 1 - cos(pi / 4), about 0.293.
    EXPECT_NEAR(Time::timeScale(), 1.0f - std::cos(0.5f * kPi / 2.0f), 1e-5);
    Frames(12);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
}

// ---- transforms ----

TEST_F(TweenFixture, RelativeMovesAddToWhereTheObjectIsWhenTheyStart) {
    // The parent's offset of 100 tells local from world: the local move must add to (1, 2, 3), not
    // to the world position.
    Transform& parent = MakeTransform("parent", {100, 0, 0});
    Transform& child = GameObject::Create("child", &parent)->transform();
    child.SetLocalPosition({1, 2, 3});
    Tweens::LocalMoveBy(child, {0, 1, 0}, 0.5f);
    Transform& world = MakeTransform("world", {1, 2, 3});
    Tweens::MoveBy(world, {0, 0, -1}, 0.5f);
    Frames(4);
    EXPECT_EQ(child.localPosition(), Vector3(1, 3, 3));
    EXPECT_EQ(world.position(), Vector3(1, 2, 2));

    // A bob: up by one and back, forever.
    Tweens::LocalMoveBy(child, {0, 1, 0}, 1.0f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
    // One second up takes y from 3 to 4 and the next brings it back to 3, so the yoyo does not
    // drift.
    Frames(8);
    EXPECT_FLOAT_EQ(child.localPosition().y, 4.0f);
    Frames(8);
    EXPECT_FLOAT_EQ(child.localPosition().y, 3.0f);
}

TEST_F(TweenFixture, SingleAxisMovesLeaveTheOtherAxesToOthers) {
    Transform& t = MakeTransform("line", {1200, 5, 0});
    // Both run at once on one transform. Each may write only its own axis; if one wrote the whole
    // position, it would undo the other's progress.
    Tweens::LocalMoveX(t, 0.0f, 0.5f).SetEase(Ease::Linear);
    Tweens::LocalMoveY(t, 9.0f, 0.5f).SetEase(Ease::Linear);
    Frames(4);
    EXPECT_EQ(t.localPosition(), Vector3(0, 9, 0));
}

TEST_F(TweenFixture, FromTweensJumpToTheGivenValueAndReturnToTheCurrentOne) {
    Transform& t = MakeTransform();
    t.SetLocalScale({2, 2, 2});
    // From() makes the given 0 the start and the current scale 2 the end, and applies the start at
    // once, so the object is not seen at full size first.
    Tweens::Scale(t, 0.0f, 0.5f).SetEase(Ease::OutBack).From();
    EXPECT_EQ(t.localScale(), Vector3(0, 0, 0));
    Frames(2);
    // OutBack at half time is about 1.088, which puts the scale near 2.175.
    EXPECT_GT(t.localScale().x, 2.0f);  // the pop-in overshoots
    Frames(2);
    EXPECT_EQ(t.localScale(), Vector3(2, 2, 2));
}

// A yaw turn and where it should stand half way, which is what tells the two directions apart,
// since both end at the same angle.
struct RotationCase {
    const char* name;
    float fromYaw, toYaw;
    RotateMode mode;
    float halfWayYaw;  // in 0..360
};

TEST_F(TweenFixture, EulerRotationsTurnTheShortWayUnlessToldOtherwise) {
    // 350 to 10 is 20 degrees forward through 0, or 340 back through 180 when taken as written. 10
    // to -20 passes -5, which is 355, and 0 to 270 goes back through -45, which is 315.
    const RotationCase cases[] = {
        {"350 to 10 shortest", 350, 10, RotateMode::Shortest, 0},
        {"350 to 10 as written", 350, 10, RotateMode::Beyond360, 180},
        {"10 to -20 shortest", 10, -20, RotateMode::Shortest, 355},
        {"0 to 270 shortest", 0, 270, RotateMode::Shortest, 315},
    };
    for (const RotationCase& c : cases) {
        SCOPED_TRACE(c.name);
        Transform& t = MakeTransform();
        t.SetLocalEulerAngles({0, c.fromYaw, 0});
        Tweens::LocalRotate(t, {0, c.toYaw, 0}, 1.0f, c.mode).SetEase(Ease::Linear);
        Frames(4);
        // Near 0 the angle may read as just under 360, so it is compared round the circle.
        EXPECT_NEAR(AngleBetween(t.localEulerAngles().y, c.halfWayYaw), 0.0f, 1e-3);
        Frames(4);
        const Quaternion expected = EulerDegrees({0, c.toYaw, 0});
        // The absolute dot product accepts either sign of the quaternion, as both mean the same
        // rotation.
        EXPECT_NEAR(std::abs(glm::dot(t.localRotation(), expected)), 1.0f, 1e-6);
    }
}

TEST_F(TweenFixture, QuaternionRotationsSlerpTheShortestWay) {
    Transform& t = MakeTransform();
    // 270 degrees is 90 the other way, so half way lies at -45, read as 315.
    Tweens::RotateQuaternion(t, EulerDegrees({0, 270, 0}), 1.0f).SetEase(Ease::Linear);
    Frames(4);
    EXPECT_NEAR(AngleBetween(t.eulerAngles().y, 315.0f), 0.0f, 1e-3);
}

TEST_F(TweenFixture, RelativeRotationYoyoSwaysBetweenBothSides) {
    Transform& t = MakeTransform();
    t.SetEulerAngles({0, -20, 0});
    Tweens::RotateBy(t, {0, 40, 0}, 1.0f).SetEase(Ease::InOutQuad).SetLoops(-1, LoopType::Yoyo);
    // From -20 the relative 40 leads to 20 after one loop, and the yoyo brings it back to -20 in
    // the next.
    Frames(8);
    EXPECT_NEAR(AngleBetween(t.eulerAngles().y, 20.0f), 0.0f, 1e-3);
    Frames(8);
    EXPECT_NEAR(AngleBetween(t.eulerAngles().y, -20.0f), 0.0f, 1e-3);
}

// ---- colours and parameters ----

TEST_F(TweenFixture, ColourFadeAndParameterTweensDriveTheirTargets) {
    auto* tint = GameObject::Create("tint")->AddComponent<Tinted>();
    tint->color = {1, 0, 0, 1};
    Tweens::Color(*tint, Color(0, 0, 1, 1), 0.5f).SetEase(Ease::Linear);
    // Starts when the colour tween has ended, so it must keep the blue found by then and change
    // only alpha.
    Tweens::Fade(*tint, 0.0f, 0.5f).SetEase(Ease::Linear).SetDelay(0.5f);  // alpha only, keeps the colour
    Tweens::Parameter(*tint, "_Fade", 0.0f, 0.5f).SetEase(Ease::Linear);
    Frames(2);
    // After 0.25 s red is half way to blue, alpha is untouched by the waiting fade, and the
    // parameter has gone from 1 to 0.5.
    EXPECT_EQ(tint->color, Color(0.5f, 0, 0.5f, 1));
    EXPECT_FLOAT_EQ(tint->fade, 0.5f);
    Frames(6);
    EXPECT_EQ(tint->color, Color(0, 0, 1, 0));
    EXPECT_EQ(tint->fade, 0.0f);
}

// ---- targets, kills and handles ----

struct DeathCase {
    const char* name;
    Tween& (*make)(GameObject& go, int& updates, int& ends);
};

TEST_F(TweenFixture, TweensDieSilentlyWithTheirTargets) {
    const DeathCase cases[] = {
        {"move", [](GameObject& go, int& u, int& e) -> Tween& {
             return Tweens::Move(go.transform(), {5, 0, 0}, 1.0f).OnUpdate([&u] { ++u; }).OnComplete([&e] { ++e; });
         }},
        {"colour", [](GameObject& go, int& u, int& e) -> Tween& {
             return Tweens::Color(*go.AddComponent<Tinted>(), Color::Black(), 1.0f)
                 .OnUpdate([&u] { ++u; })
                 .OnKill([&e] { ++e; });
         }},
        {"parameter", [](GameObject& go, int& u, int& e) -> Tween& {
             return Tweens::Parameter(*go.AddComponent<Tinted>(), "_Fade", 0.0f, 1.0f)
                 .OnUpdate([&u] { ++u; })
                 .OnComplete([&e] { ++e; });
         }},
        {"value with a target", [](GameObject& go, int& u, int& e) -> Tween& {
             // A plain value tween has no object of its own; SetTarget is what ties its life to
             // `go`.
             return Tweens::Value(0.0f, 1.0f, 1.0f, [](float) {}).SetTarget(&go).OnUpdate([&u] { ++u; }).OnKill([&e] {
                 ++e;
             });
         }},
    };
    for (const DeathCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* go = GameObject::Create("doomed");
        int updates = 0, ends = 0;
        TweenHandle h = c.make(*go, updates, ends);
        Frames(2);
        EXPECT_EQ(updates, 2);
        // The object is still there for the next step, which gives the third update; after that
        // the tween is dropped.
        Object::Destroy(go);
        Frames(1);  // destroyed at the end of this frame
        Frames(10);
        EXPECT_EQ(updates, 3);
        EXPECT_EQ(ends, 0);
        EXPECT_FALSE(h.IsActive());
        // Even a kill that asks for completion does nothing through a handle whose tween has gone.
        h.Kill(true);
        EXPECT_EQ(ends, 0);
    }
    // No dead tween may remain in the manager's count.
    EXPECT_EQ(manager.ActiveCount(), 0);
}

TEST_F(TweenFixture, KillByTargetOrIdTouchesOnlyTheMatchingTweens) {
    Transform& coin = MakeTransform("coin");
    Transform& other = MakeTransform("other");
    float spin = 0.0f;
    Tweens::Move(coin, {0, 1, 0}, 1.0f);
    Tweens::Scale(coin, 0.0f, 1.0f);
    Tweens::Value(0.0f, 1.0f, 1.0f, [&](float v) { spin = v; }).SetId(7);
    TweenHandle kept = Tweens::Move(other, {3, 0, 0}, 1.0f);
    Frames(2);
    // The tweens were made on the transform, and asking by its game object finds them as well.
    EXPECT_TRUE(Tweens::IsTweening(&coin));
    EXPECT_TRUE(Tweens::IsTweening(&coin.gameObject()));
    // Returns the number of tweens killed, the move and the scale. With `true` they jump to their
    // ends first, which the next two checks confirm.
    EXPECT_EQ(Tweens::Kill(&coin.gameObject(), true), 2);  // an object's kill reaches its transform
    EXPECT_EQ(coin.position(), Vector3(0, 1, 0));
    EXPECT_EQ(coin.localScale(), Vector3(0, 0, 0));
    EXPECT_FALSE(Tweens::IsTweening(&coin));
    EXPECT_EQ(Tweens::KillById(7), 1);
    const float spinAtKill = spin;
    Frames(2);
    // Killed by id without completion, the value stays where it was.
    EXPECT_EQ(spin, spinAtKill);
    EXPECT_TRUE(kept.IsPlaying());
    EXPECT_EQ(Tweens::KillAll(), 1);
    EXPECT_FALSE(kept.IsActive());
}

TEST_F(TweenFixture, StaleHandlesStayInertWhenThePooledTweenIsReused) {
    float a = 0.0f, b = 0.0f;
    Tween& first = Tweens::Value(0.0f, 1.0f, 1.0f, [&](float v) { a = v; });
    TweenHandle stale = first;
    stale.Kill();
    Tween& second = Tweens::Value(0.0f, 1.0f, 1.0f, [&](float v) { b = v; });
    // The same address now holds another tween, so a handle has to tell the two apart by more than
    // the pointer.
    EXPECT_EQ(&first, &second);  // the pool hands the same object out again
    TweenHandle fresh = second;
    EXPECT_FALSE(stale.IsActive());
    // Both calls must pass the new tween by, although it lives where the old one did.
    stale.Kill();
    stale.Complete();
    EXPECT_TRUE(fresh.IsPlaying());
    Frames(8);
    EXPECT_EQ(b, 1.0f);
    EXPECT_EQ(a, 0.0f);
}

TEST_F(TweenFixture, CallbacksMayMakeAndKillTweensDuringTheStep) {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    int victimKills = 0, selfKills = 0;
    TweenHandle victim = Tweens::Value(0.0f, 1.0f, 1.0f, [&](float v) { z = v; }).OnKill([&] { ++victimKills; });
    TweenHandle spawned;
    // Kills another tween, then makes one that may reuse its pooled object.
    Tweens::Value(0.0f, 1.0f, 0.25f, [&](float v) { x = v; }).OnComplete([&] {
        victim.Kill();
        spawned = Tweens::Value(0.0f, 1.0f, 0.25f, [&](float v) { y = v; });
    });
    // Kills itself from its own update.
    TweenHandle self;
    self = Tweens::Value(0.0f, 1.0f, 1.0f, [](float) {}).OnUpdate([&] { self.Kill(); }).OnKill([&] { ++selfKills; });
    // The 0.25 s tween completes in the second frame, so the kill and the creation both happen
    // while the manager is walking its tweens.
    Frames(2);
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(victimKills, 1);
    EXPECT_FALSE(victim.IsActive());
    EXPECT_TRUE(spawned.IsPlaying());
    EXPECT_EQ(y, 0.0f);  // made during the step: first stepped next frame
    // A kill from inside its own update must run OnKill once, without the step ending the tween a
    // second time.
    EXPECT_EQ(selfKills, 1);
    EXPECT_FALSE(self.IsActive());
    const float zAtKill = z;
    Frames(2);
    EXPECT_EQ(y, 1.0f);
    EXPECT_EQ(z, zAtKill);
}

TEST_F(TweenFixture, ACallbackMayChurnThroughManyTweensWhileTheStepWalksOn) {
    float last = 0.0f;
    int made = 0;
    Tweens::Value(0.0f, 1.0f, 1.0f, [](float) {}).Kill();  // a dead entry ahead of the walk
    Tweens::Value(0.0f, 1.0f, 0.125f, [](float) {}).OnComplete([&] {
        // Adds and kills tweens in bulk while the step is under way; `later`, made after this one,
        // must be neither skipped nor lost.
        for (int i = 0; i < 1000; ++i) {
            Tweens::Value(0.0f, 1.0f, 1.0f, [](float) {}).Kill();
            ++made;
        }
    });
    TweenHandle later = Tweens::Value(0.0f, 1.0f, 0.25f, [&](float v) { last = v; });
    Frames(1);
    EXPECT_EQ(made, 1000);
    // Half of the 0.25 s through OutQuad: 1 - 0.5 * 0.5 = 0.75.
    EXPECT_FLOAT_EQ(last, 0.75f);  // still stepped in the frame the churn happened
    Frames(1);
    EXPECT_EQ(last, 1.0f);
    EXPECT_FALSE(later.IsActive());
    EXPECT_EQ(manager.ActiveCount(), 0);
}

TEST_F(TweenFixture, RestartFromOnCompleteKeepsTheTweenAlive) {
    int completions = 0;
    TweenHandle h;
    h = Tweens::Value(0.0f, 1.0f, 0.25f, [](float) {}).OnComplete([&] {
        // Restarting twice gives three plays of two frames each, well inside the 12 frames below.
        // The third completion restarts nothing, so the tween is then killed as usual.
        if (++completions < 3) h.Restart();
    });
    Frames(12);
    EXPECT_EQ(completions, 3);
    EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenFixture, SteadyChurnRecyclesThePool) {
    Transform& t = MakeTransform();
    auto churn = [&] {
        // Each round makes 200 tweens of 0.25 s and steps 0.375 s, so all of them are done before
        // the next round asks for more.
        for (int i = 0; i < 200; ++i) Tweens::Move(t, {1, 0, 0}, 0.25f);
        Frames(3);
    };
    churn();
    // The first round sets the pool's size; the five after it must be served from tweens given
    // back, with no growth.
    const std::size_t pool = manager.PoolSize();
    for (int round = 0; round < 5; ++round) churn();
    EXPECT_EQ(manager.PoolSize(), pool);
    EXPECT_EQ(manager.ActiveCount(), 0);
}

TEST_F(TweenFixture, CallbacksTooBigToKeepInlineStillRunAndAreFreed) {
    std::array<double, 12> payload{};
    payload[11] = 3.0;
    double seen = 0.0;
    auto big = [payload, &seen] { seen = payload[11]; };
    // Twelve doubles alone take 96 bytes. The assertion keeps the test meaningful if the capture
    // is ever made smaller.
    static_assert(sizeof(big) > 48);
    TweenHandle h = Tweens::DelayedCall(0.25f, big);
    TweenHandle dropped = Tweens::DelayedCall(1.0f, big);
    // Killed before its time comes, so this callback has to be given up without having run.
    dropped.Kill();
    Frames(2);
    EXPECT_EQ(seen, 3.0);
    EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenFixture, BadSettingsAreLoggedAndFallBackSafely) {
    LogCapture log;
    float x = 0.0f;
    // Three refused values in one chain: the duration becomes zero, the loops become 1 (only -1
    // asks for endless ones) and the delay does not hold the tween back.
    Tween& t = Tweens::Value(0.0f, 1.0f, -1.0f, [&](float v) { x = v; }).SetLoops(-5).SetDelay(-2.0f);
    EXPECT_TRUE(log.Contains("duration of -1 seconds"));
    EXPECT_TRUE(log.Contains("-5 loops"));
    EXPECT_TRUE(log.Contains("delay of -2 seconds"));
    EXPECT_EQ(t.Loops(), 1);
    Frames(1);
    EXPECT_EQ(x, 1.0f);  // a zero-length tween finishes on its first step
}

// Uses its own engine because the fixture would add a TweenManager.
TEST(TweenWithoutManager, MakersLogAndReturnAnInertTween) {
    Engine engine;
    LogCapture log;
    float x = 0.0f;
    // The maker still returns a tween that can be chained on, so callers need no check; its handle
    // is inactive and nothing steps it.
    TweenHandle h = Tweens::Value(0.0f, 1.0f, 1.0f, [&](float v) { x = v; }).SetLoops(2).OnComplete([] {});
    EXPECT_TRUE(log.Contains("no TweenManager is running"));
    EXPECT_FALSE(h.IsActive());
    engine.StepFrames(10, 0.125f);
    EXPECT_EQ(x, 0.0f);
}

}  // namespace

TEST_F(TweenFixture, KillByTargetGoesInStartOrderAndFollowsRetargeting) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    std::vector<std::string> kills;
    // Makes an untargeted tween that logs its name when killed.
    auto value = [&kills](const char* name) -> Tween& {
        return Tweens::Value(0.0f, 1.0f, 1.0f, [](float) {}).OnKill([&kills, name] { kills.emplace_back(name); });
    };
    Tween& first = value("first");
    // This OnKill takes the place of the one set in `value`, so "second" is logged once.
    value("second").SetTarget(a).OnKill([&kills, b] {
        kills.emplace_back("second");
        EXPECT_EQ(Tweens::Kill(b), 1);  // a kill from inside a kill
    });
    first.SetTarget(a);  // targeted last, yet started first
    // The later target wins: this tween belongs to `b` alone and is reached only through the kill
    // inside "second".
    value("moved").SetTarget(a).SetTarget(b);
    value("third").SetTarget(a);
    // Counts first, second and third. "moved" falls to the inner call, which is why it is logged
    // between second and third but not counted here.
    EXPECT_EQ(Tweens::Kill(a), 3);
    EXPECT_EQ(kills, (std::vector<std::string>{"first", "second", "moved", "third"}));
    EXPECT_FALSE(Tweens::IsTweening(a));
    EXPECT_FALSE(Tweens::IsTweening(b));

    Frames(1);  // the killed tweens go back to the pool and come out again untargeted
    kills.clear();
    value("fresh");
    value("on b").SetTarget(b);
    // The reused tweens must not bring their old target along, or this would find some on `a`.
    EXPECT_EQ(Tweens::Kill(a), 0);
    EXPECT_TRUE(Tweens::IsTweening(b));
    EXPECT_EQ(Tweens::Kill(b), 1);
    EXPECT_EQ(kills, (std::vector<std::string>{"on b"}));
}

// The table of tweens by target follows the object registry as it grows: tweening an object made
// in a busy frame, a frame or more later, allocates nothing.
TEST_F(TweenFixture, TweeningAnObjectMadeWhileTheRegistryGrewAllocatesNothingLater) {
    // Growing to four times the capacity seen here makes the registry outgrow any table sized for
    // the old one.
    const std::size_t before = ObjectRegistry::SlotCapacity();
    std::vector<Transform*> made;
    made.reserve(4 * before);
    while (ObjectRegistry::SlotCapacity() < 4 * before) made.push_back(&MakeTransform());
    // This step gives the tween side its chance to catch up with the registry before counting
    // starts.
    Frames(1);

    // Counts from its creation, so the allocations for the objects above stay out of it.
    const AllocationCounter allocations;
    // The newest object and one from the middle use different places in the table.
    Tweens::MoveX(*made.back(), 1.0f, 0.25f);
    Tweens::MoveX(*made[made.size() / 2], 1.0f, 0.25f);
    EXPECT_EQ(allocations.Count(), 0u);
    Frames(2);
    EXPECT_FLOAT_EQ(made.back()->position().x, 1.0f);
}
