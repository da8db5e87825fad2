/*
 * Drives the runner through jumps, slides, slams, lane changes, boost flight, death and revival,
 * and checks its motion, queued jump, position and animator parameters along the way. A test
 * brings the runner to a known state with StartRun or Place, calls the input method on the
 * character directly, and then either checks at once or advances time with Step or StepUntil.
 * Checks made without a step cover what the input call does by itself; checks after steps cover
 * the floor, gravity and timers. The tests that loop over cases reuse one runner, so each pass has
 * to undo the lane and motion the last one left.
 */
#include "RunnerFixture.h"

#include "platform/core/Log.h"
#include "track/Segment.h"

#include <cmath>
#include <string>

using M = CharacterMotion;
using Lane = CharacterPosition;

namespace {

// Kept at namespace scope because CountEndFlying is a plain function and cannot capture a local.
// The flight test sets it to zero before it subscribes.
int g_endFlyingEvents = 0;
void CountEndFlying() { ++g_endFlyingEvents; }

class InGameCharacterTest : public RunnerFixture {};

enum class Input { Jump, Slide, Left, Fly };

struct TransitionCase {
    M from;
    Input input;
    M to;
    bool queued;  // a jump waits for the floor
};

// The names are looked up by the enum's numeric value, so their order must match Input; a new
// input needs its string at the same position.
std::string Describe(const TransitionCase& c) {
    static constexpr const char* inputs[] = {"Jump", "Slide", "Left", "Fly"};
    return std::string(engine::EnumName(c.from)) + " + " + inputs[static_cast<int>(c.input)];
}

// No step runs between the input and the checks, so each row states what the input call alone
// changes. A jump starts at once only from running or sliding and is queued in the other motions.
// A slide becomes a slam in the air, and a second slide during a slam gives a slide.
TEST_F(InGameCharacterTest, MotionStateMachineAnswersEachInputByState) {
    const TransitionCase cases[] = {
        {M::idle, Input::Jump, M::idle, true},           {M::idle, Input::Slide, M::idle, false},
        {M::idle, Input::Left, M::idle, false},          {M::idle, Input::Fly, M::flying, false},
        {M::running, Input::Jump, M::jumping, false},    {M::running, Input::Slide, M::sliding, false},
        {M::running, Input::Left, M::running, false},    {M::running, Input::Fly, M::flying, false},
        {M::sliding, Input::Jump, M::jumping, false},    {M::sliding, Input::Slide, M::sliding, false},
        {M::sliding, Input::Left, M::running, false},    {M::sliding, Input::Fly, M::flying, false},
        {M::jumping, Input::Jump, M::jumping, true},     {M::jumping, Input::Slide, M::slamming, false},
        {M::jumping, Input::Left, M::jumping, false},    {M::jumping, Input::Fly, M::flying, false},
        {M::falling, Input::Jump, M::falling, true},     {M::falling, Input::Slide, M::slamming, false},
        {M::slamming, Input::Jump, M::slamming, true},   {M::slamming, Input::Slide, M::sliding, false},
        {M::slamming, Input::Left, M::slamming, false},  {M::flying, Input::Jump, M::flying, true},
        {M::flying, Input::Slide, M::flying, false},     {M::flying, Input::Left, M::flying, false},
        {M::flyingfall, Input::Slide, M::slamming, false}, {M::flyingfall, Input::Jump, M::flyingfall, true},
        {M::dead, Input::Jump, M::dead, true},           {M::dead, Input::Slide, M::dead, false},
        {M::dead, Input::Left, M::dead, false},          {M::dead, Input::Fly, M::flying, false},
    };
    for (const TransitionCase& c : cases) {
        SCOPED_TRACE(Describe(c));
        // A runner in `from`, in the middle lane heading right, with no jump waiting.
        runner->targetPosition = runner->currentPosition = Lane::middle;
        // Running comes first because the previous row may have left the runner dead, flying or
        // sliding. The move to the right then makes the right lane the target, so that Left has a
        // lane to step back to, and a lane change also drops a jump still waiting from the row
        // before.
        Place(0.0f, M::running);
        runner->MoveRight();
        const bool midAir = c.from == M::jumping || c.from == M::falling || c.from == M::slamming ||
                            c.from == M::flying || c.from == M::flyingfall;
        // A slide is entered through the real input. The mid-air states are placed 2 units up so
        // that they are clear of the floor at 0.
        if (c.from == M::sliding) {
            runner->Slide();
        } else {
            Place(midAir ? 2.0f : 0.0f, c.from);
        }
        // These check the setup, not the behaviour under test. A failure here ends the whole test,
        // while the EXPECTs further down let the remaining rows run.
        ASSERT_EQ(motion(), c.from);
        ASSERT_FALSE(runner->IsJumpQueued());

        switch (c.input) {
            case Input::Jump: runner->Jump(); break;
            case Input::Slide: runner->Slide(); break;
            case Input::Left: runner->MoveLeft(); break;
            case Input::Fly: runner->Fly(); break;
        }
        EXPECT_EQ(motion(), c.to);
        EXPECT_EQ(runner->IsJumpQueued(), c.queued);
        // The target was the right lane, so one step left gives the middle. This holds even for a
        // dead runner, whose body does not move.
        if (c.input == Input::Left) {
            EXPECT_EQ(runner->targetPosition, Lane::middle) << "accepted in every motion";
        }
    }
}

TEST_F(InGameCharacterTest, GameStartRunsAndEntryActionsSetTheAnimator) {
    EXPECT_EQ(motion(), M::idle);
    StartRun();
    EXPECT_EQ(motion(), M::running);
    EXPECT_FALSE(Bool("IsMidAir"));

    runner->Jump();
    EXPECT_TRUE(Bool("IsMidAir"));
    // Which of the four blends a jump gets is left open, so each whole value from 0 to 3 passes.
    // The slam below has to bring it back to exactly 0.
    const float blend = animatorOfModel->GetFloat("JumpBlend");
    EXPECT_TRUE(blend == 0.0f || blend == 1.0f || blend == 2.0f || blend == 3.0f) << blend;
    EXPECT_FLOAT_EQ(runner->TargetJumpHeight(), 2.68f);

    runner->Slide();  // slam
    EXPECT_EQ(animatorOfModel->GetFloat("JumpBlend"), 0.0f);
    EXPECT_TRUE(Bool("Fall"));

    // Death is entered while Fall is still set by the slam, which lets the revival show that it
    // clears the leftover trigger.
    runner->EnterState(M::dead);
    EXPECT_TRUE(Bool("Dead"));
    EXPECT_TRUE(Bool("Die"));
    runner->EnterState(M::running);
    EXPECT_FALSE(Bool("Dead")) << "revival";
    EXPECT_TRUE(Bool("Revive"));
    EXPECT_FALSE(Bool("Fall")) << "reset on revival";
}

TEST_F(InGameCharacterTest, JumpRisesToTheApexFallsUnderGravityAndLands) {
    StartRun();
    runner->Jump();
    float top = 0.0f;
    ASSERT_TRUE(StepUntil([&] {
        // The height is sampled before the motion is tested, so the step that switches to falling
        // counts towards the top as well.
        top = std::max(top, body().position().y);
        return motion() == M::falling;
    }));
    // The rise may end up to 0.075 short of its target but never above it: the top lies between
    // 2.605 and 2.68.
    EXPECT_GT(top, 2.68f - 0.075f);
    EXPECT_LE(top, 2.68f);

    // Gravity adds 9.8 * 0.02 to the downward speed each step.
    Step();
    // Downward speed is positive here. The first value is read one step into the fall and compared
    // with the next, so the check does not depend on how the fall was entered.
    const float v1 = runner->yVelocity;
    Step();
    EXPECT_NEAR(runner->yVelocity - v1, 0.196f, 1e-5f);

    ASSERT_TRUE(StepUntil([&] { return motion() == M::running; }));
    // An exact comparison, because landing puts the body on the floor height instead of leaving it
    // wherever the last fall step ended.
    EXPECT_EQ(body().position().y, 0.0f);
    EXPECT_TRUE(Bool("Land"));
    EXPECT_FALSE(Bool("IsMidAir"));
}

TEST_F(InGameCharacterTest, JumpFromARaisedPlatformAimsAboveIt) {
    MakeFloor("Truck", 1.5f, 0.0f, 1.8f);
    StartRun();
    // The runner is lifted only after its floor height reads 1.5. The jump target is built on that
    // value: 1.5 + 2.68 = 4.18, not 2.68 above the ground.
    ASSERT_TRUE(StepUntil([&] { return runner->FloorHeight() == 1.5f; }));
    Place(1.5f, M::running);
    Step();
    runner->Jump();
    EXPECT_FLOAT_EQ(runner->TargetJumpHeight(), 1.5f + 2.68f);
}

TEST_F(InGameCharacterTest, RunningOffAnEdgeFalls) {
    StartRun();
    Place(1.0f, M::running);  // the floor is at 0
    Step();
    EXPECT_EQ(motion(), M::falling);
    EXPECT_EQ(runner->yVelocity, 0.0f) << "the first fall step only enters the state";
}

// A lane change counts from the target lane, not from the lane the body is in. From the right
// lane, two quick moves left therefore aim first at the middle and then at the left, although the
// body has barely set off. The lanes lie at x = -2, 0 and 2.
TEST_F(InGameCharacterTest, LaneChangesStepFromTheTargetAndStopAtTheOuterLane) {
    StartRun();
    runner->MoveRight();
    ASSERT_TRUE(StepUntil([&] { return runner->currentPosition == Lane::right; }));
    EXPECT_EQ(body().position().x, 2.0f);

    runner->MoveLeft();
    Step();
    runner->MoveLeft();  // before the first change arrived
    EXPECT_EQ(runner->targetPosition, Lane::left);
    runner->MoveLeft();
    EXPECT_EQ(runner->targetPosition, Lane::left) << "stays at the outer lane";
    EXPECT_TRUE(Bool("Left")) << "the trigger is set even then";
    ASSERT_TRUE(StepUntil([&] { return runner->currentPosition == Lane::left; }));
    EXPECT_EQ(body().position().x, -2.0f);
}

// A floor 0.9 higher is climbed, while 1.0 and 1.5 send the runner back to the middle. When it is
// turned back, the target lane has to return too, or the next move would count from a lane that
// was never reached.
TEST_F(InGameCharacterTest, LaneChangeAgainstARaisedFloorTurnsBackOrStepsUp) {
    struct Case {
        float rise;
        Lane reached;
        float height;
    };
    for (const Case c : {Case{1.0f, Lane::middle, 0.0f}, Case{1.5f, Lane::middle, 0.0f},
                         Case{0.9f, Lane::right, 0.9f}}) {
        SCOPED_TRACE(c.rise);
        engine::GameObject* platform = MakeFloor("Platform", c.rise, 2.0f, 1.8f);
        StartRun();
        runner->MoveRight();
        // 120 steps of 0.02 s are 2.4 s, enough to go over and come back before the lane is
        // checked.
        Step(120);
        EXPECT_EQ(runner->currentPosition, c.reached);
        EXPECT_EQ(runner->targetPosition, c.reached);
        EXPECT_NEAR(body().position().x, InGameCharacter::LaneX(c.reached), 1e-6f);
        EXPECT_NEAR(body().position().y, c.height, 1e-6f);
        EXPECT_EQ(motion(), M::running);
        // Back to the middle on the ground for the next case.
        engine::Object::DestroyImmediate(platform);
        // Both fields are reset together: with only one of them changed the runner would still be
        // in the middle of a lane change when the next platform appears.
        runner->targetPosition = runner->currentPosition = Lane::middle;
        Place(0.0f, M::running);
        Step(60);
    }
}

// A jump pressed in the air waits for the floor, and a later input replaces it. Each case queues
// the jump first and then sends the other input, since the order decides which one wins.
TEST_F(InGameCharacterTest, QueuedJumpFiresOnLandingUnlessALaneChangeOrSlideCameFirst) {
    struct Case {
        const char* name;
        std::function<void(InGameCharacter&)> beforeLanding;
        M afterLanding;
    };
    const Case cases[] = {
        {"nothing", [](InGameCharacter&) {}, M::jumping},
        {"lane change", [](InGameCharacter& r) { r.MoveLeft(); }, M::running},
        // The slam lands in a slide, whose entry forgets the jump.
        {"slam", [](InGameCharacter& r) { r.Slide(); }, M::sliding},
    };
    StartRun();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The lane change case leaves the left lane as target, so the lane is reset before every
        // fall.
        runner->targetPosition = runner->currentPosition = Lane::middle;
        Place(1.5f, M::falling);
        runner->Jump();
        EXPECT_TRUE(runner->IsJumpQueued());
        c.beforeLanding(*runner);
        // The landing step and the frame update after it (which fires a queued jump) share a frame.
        ASSERT_TRUE(StepUntil([&] { return motion() != M::falling && motion() != M::slamming; }));
        Step();
        EXPECT_EQ(motion(), c.afterLanding);
        EXPECT_FALSE(runner->IsJumpQueued());
        Place(0.0f, M::running);
    }
}

// Starting at 2.0, five steps of 0.36 leave the runner at 0.2 and the sixth takes it to -0.16. The
// landing then sets the height to exactly 0 and the slide begins with its full time.
TEST_F(InGameCharacterTest, SlamLandsInAFullSlide) {
    StartRun();
    Place(2.0f, M::jumping);
    runner->Slide();
    ASSERT_EQ(motion(), M::slamming);
    // 0.36 down per step: 0.2 above the floor after 5 steps, below it after 6, landed on the 7th.
    int slamSteps = 0;
    // The comma expression counts a check that finds no slide yet and then yields false, which
    // keeps the wait going.
    ASSERT_TRUE(StepUntil([&] { return motion() == M::sliding || (++slamSteps, false); }, 20));
    EXPECT_EQ(slamSteps, 7);
    EXPECT_EQ(body().position().y, 0.0f);
    EXPECT_TRUE(Bool("IsSliding"));
    EXPECT_FALSE(Bool("Fall")) << "reset by the slam's landing";

    int frames = 0;
    ASSERT_TRUE(StepUntil([&] {
        ++frames;
        return motion() == M::running;
    }));
    // A slide lasts 0.95 s, which is 47.5 steps of 0.02 s. The margin of two steps accepts 46 to
    // 49 frames.
    EXPECT_NEAR(frames * kStep, 0.95f, 2 * kStep);
    EXPECT_FALSE(Bool("IsSliding"));
}

// After 60 steps the first slide would have ended at 0.95 s, but the second is only 0.4 s old. The
// last 30 steps bring it to 1.0 s, past its end.
TEST_F(InGameCharacterTest, NewSlideRestartsTheTimer) {
    StartRun();
    runner->Slide();
    Step(40);  // 0.8 s
    runner->Slide();
    Step(20);  // 1.2 s after the first
    EXPECT_EQ(motion(), M::sliding);
    Step(30);
    EXPECT_EQ(motion(), M::running);
}

// Two slam steps take the runner from 3.0 to 2.28, still well above the floor. The speed of 5 is
// planted so that the zero at the end proves the fall resets it and does not just find it unset.
TEST_F(InGameCharacterTest, SlideDuringASlamIsAMidAirSlideThatFallsFromRest) {
    StartRun();
    Place(3.0f, M::jumping);
    runner->Slide();
    Step(2);
    runner->yVelocity = 5.0f;
    runner->Slide();
    EXPECT_EQ(motion(), M::sliding);
    Step();
    EXPECT_EQ(motion(), M::falling);
    EXPECT_EQ(runner->yVelocity, 0.0f);
}

TEST_F(InGameCharacterTest, FlightTakesOffFromAJumpAndLandsOnTheBoostLandingSegment) {
    int starts = 0;
    int stops = 0;
    engine::Connection startConnection = runner->OnFlyingStart().AddListener([&] { ++starts; });
    engine::Connection stopConnection = runner->OnFlyingStop().AddListener([&] { ++stops; });
    g_endFlyingEvents = 0;
    EventManager::StartListening(Events::EndFlying, EventHandler::Function(&g_endFlyingEvents, &CountEndFlying));
    engine::GameObject* bottle = engine::GameObject::Create("SodaBottle", &body());
    bottle->SetActive(false);
    runner->_sodaBottle = bottle;

    StartRun();
    runner->Jump();
    Step(3);
    runner->Fly();
    EXPECT_EQ(motion(), M::flying);
    EXPECT_TRUE(Bool("IsFlying"));
    EXPECT_TRUE(Bool("IsMidAir"));
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(bottle->activeSelf());
    EXPECT_EQ(bottle->transform().localPosition(), engine::Vector3(0.0f, -0.9f, 0.0f));

    // Smooth-damped up to the boost height without passing it.
    const float flyHeight = GameConstants::Instance().BoostFlyHeight();
    float highest = 0.0f;
    // 150 steps are 3 s, time for the damped climb to settle. The highest point is tracked
    // separately because an overshoot that came back down would not show in the final height.
    for (int i = 0; i < 150; ++i) {
        Step();
        highest = std::max(highest, body().position().y);
    }
    EXPECT_LE(highest, flyHeight);
    EXPECT_NEAR(body().position().y, flyHeight, 0.05f);

    engine::GameObject* segmentObject = engine::GameObject::Create("Segment");
    Segment* segment = segmentObject->AddComponent<Segment>();
    // The segment change is reported by hand, so the flight ends at a chosen moment. The same
    // segment is sent twice, and only the landing flag differs between the two calls.
    track->CurrentSegmentDidChange(*segment);
    EXPECT_EQ(motion(), M::flying) << "an ordinary segment";
    segment->SetIsBoostLandingSegment(true);
    track->CurrentSegmentDidChange(*segment);
    EXPECT_EQ(motion(), M::flyingfall);
    EXPECT_FALSE(Bool("IsFlying"));
    // No step has run since the call, so the fall starts from rest and both the stop signal and
    // the event have been raised inside it.
    EXPECT_EQ(runner->yVelocity, 0.0f);
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(g_endFlyingEvents, 1) << "raised at once";

    Step(70);  // 1.4 s: 8 units of free fall take about 1.3 s
    EXPECT_EQ(motion(), M::running);
    EXPECT_TRUE(Bool("Land"));
    EXPECT_TRUE(bottle->activeSelf()) << "hidden only after 1.5 s";
    // The ten extra steps reach 1.6 s after the flight ended, past the 1.5 s at which the bottle
    // is hidden.
    Step(10);
    EXPECT_FALSE(bottle->activeSelf());
    EXPECT_EQ(stops, 1) << "landing from the flight's fall does not stop the flight again";
}

TEST_F(InGameCharacterTest, RewindingTrackIgnoresSwipesAndRunSpeedFollowsTheTrack) {
    StartRun();
    track->SetSpeed(7.0f, false);
    Step();
    EXPECT_EQ(animatorOfModel->GetFloat("RunSpeed"), 7.0f);

    // Swipes made during a rewind are dropped, not stored: the target, the motion and the jump
    // queue stay as they were, and the same move works once the rewind is over.
    track->Rewind();
    ASSERT_TRUE(track->IsRewinding());
    runner->MoveLeft();
    runner->Jump();
    runner->Slide();
    EXPECT_EQ(runner->targetPosition, Lane::middle);
    EXPECT_EQ(motion(), M::running);
    EXPECT_FALSE(runner->IsJumpQueued());
    ASSERT_TRUE(StepUntil([&] { return !track->IsRewinding(); }));
    runner->MoveLeft();
    EXPECT_EQ(runner->targetPosition, Lane::left);
}

// A lane change made while dead still sets the target, but the body does not follow for 30 steps
// (0.6 s). After revival the runner heads for that stored lane without a new input.
TEST_F(InGameCharacterTest, DeadBodyStaysWhereItIsUntilRevived) {
    StartRun();
    runner->EnterState(M::dead);
    runner->MoveLeft();
    Step(30);
    EXPECT_EQ(body().position().x, 0.0f);
    runner->EnterState(M::running);
    ASSERT_TRUE(StepUntil([&] { return runner->currentPosition == Lane::left; }));
}

TEST_F(InGameCharacterTest, FloorMarkerFollowsTheBodyButKeepsItsHeightInAJump) {
    // Beside the runner in the hierarchy, so that only the runner moves it.
    engine::Transform& marker = engine::GameObject::Create("FloorMarker")->transform();
    runner->_characterFloorPosition = &marker;
    StartRun();
    runner->MoveRight();
    runner->Jump();
    // After 10 steps (0.2 s) the runner is both rising and changing lane, so one sample shows that
    // x and z are copied while the height is not.
    Step(10);
    EXPECT_EQ(marker.position().x, body().position().x);
    EXPECT_EQ(marker.position().z, body().position().z);
    EXPECT_GT(body().position().y, 1.0f);
    EXPECT_EQ(marker.position().y, 0.0f) << "on the floor the runner left";
}

}  // namespace
