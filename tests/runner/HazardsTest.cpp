/*
 * Checks what the runner does when it meets obstacles, walls, pickups and score volumes, and what
 * the run counts along the way. Most tests build a volume by hand and pass it straight to
 * OnTriggerEnter or OnTriggerExit, so nothing has to overlap in the physics world. The runner
 * handles a volume once and then ignores it until the next physics step, so a test that reuses one
 * must call Step in between for the second contact to count. The outcome is read from the runner's
 * motion and lanes, the game's status and score, and the challenge counters.
 */
#include "RunnerFixture.h"

#include "platform/object/Layers.h"
#include "pickups/CoinCollectable.h"
#include "pickups/ScoreTrigger.h"
#include "profile/PlayerManager.h"
#include "support/ChallengeCounts.h"
#include "track/Segment.h"

#include <string>

using M = CharacterMotion;
using Lane = CharacterPosition;
using A = ChallengeAttribute;

namespace {

class HazardsTest : public RunnerFixture {
protected:
    // A trigger volume carrying `T`.
    template <class T>
    std::pair<engine::Collider*, T*> MakeVolume(const char* name) {
        // The collider and the component sit on the same object: the collider is what the trigger
        // handlers are given, and the component is what the test inspects.
        engine::GameObject* go = engine::GameObject::Create(name);
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->SetIsTrigger(true);
        return {box, go->AddComponent<T>()};
    }
};

TEST_F(HazardsTest, ObstaclesKillByMotionAndType) {
    struct Case {
        M motion;
        BlockerType type;
        bool kills;
    };
    // Two things save the runner in these rows: sliding under a blocker of the slide type, and
    // being in flying or flyingfall. Plain falling is not flyingfall and still dies.
    const Case cases[] = {
        {M::running, BlockerType::normal, true},    {M::running, BlockerType::slide, true},
        {M::jumping, BlockerType::normal, true},    {M::falling, BlockerType::slide, true},
        {M::slamming, BlockerType::normal, true},   {M::idle, BlockerType::slide, true},
        {M::sliding, BlockerType::normal, true},    {M::sliding, BlockerType::slide, false},
        {M::flying, BlockerType::normal, false},    {M::flyingfall, BlockerType::slide, false},
        {M::flyingfall, BlockerType::normal, false},
    };
    auto [volume, blocker] = MakeVolume<Blocker>("Obstacle");
    int hits = 0;
    engine::Connection hitConnection = blocker->OnHit.AddListener([&] { ++hits; });
    StartRun();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(engine::EnumName(c.motion)) + " vs " + std::string(engine::EnumName(c.type)));
        // A deadly row leaves the game in endgame and the runner dead, so both are put back before
        // each row.
        game->currentGameStatus = GameStatus::running;
        Place(0.0f, M::running);
        Step();  // a live physics step forgets the volumes handled before
        if (c.motion == M::sliding) {
            runner->Slide();
        } else {
            runner->EnterState(c.motion);
        }
        blocker->blockerType = c.type;
        hits = 0;
        runner->OnTriggerEnter(*volume);
        EXPECT_EQ(motion() == M::dead, c.kills);
        // OnHit belongs to the kill: a blocker that is passed does not raise it.
        EXPECT_EQ(hits, c.kills ? 1 : 0);
        EXPECT_EQ(game->currentGameStatus, c.kills ? GameStatus::endgame : GameStatus::running);
    }

    // Dead: ignored.
    Place(0.0f, M::dead);
    hits = 0;
    runner->OnTriggerEnter(*volume);
    EXPECT_EQ(hits, 0);

    // Invincible: passed.
    Place(0.0f, M::running);
    // Without this step the volume would still count as handled, and the runner would survive for
    // that reason rather than for being invincible.
    Step();
    runner->_isInvincible = true;
    runner->OnTriggerEnter(*volume);
    EXPECT_EQ(motion(), M::running);
    EXPECT_EQ(hits, 0);
}

TEST_F(HazardsTest, OrdinaryDeathDropsTheBodyToTheFloor) {
    auto [volume, blocker] = MakeVolume<Blocker>("Obstacle");
    StartRun();
    // Hit in mid-air at height 2, so the body has somewhere to fall; 30 frames of 0.02 s give it
    // 0.6 s to reach the floor.
    Place(2.0f, M::falling);
    runner->OnTriggerEnter(*volume);
    ASSERT_EQ(motion(), M::dead);
    EXPECT_TRUE(Bool("Dead"));
    // Either value is accepted for an ordinary death; a tutorial death sets 2 instead.
    const float blend = animatorOfModel->GetFloat("DeathBlend");
    EXPECT_TRUE(blend == 0.0f || blend == 1.0f) << "no profile: the tutorial counts as complete";
    Step(30);
    EXPECT_NEAR(body().position().y, 0.0f, 1e-4f);
}

TEST_F(HazardsTest, InstantDeathHidesTheRunnerAndEndsTheRun) {
    StartRun();
    runner->Die(true);
    EXPECT_FALSE(runner->gameObject().activeSelf());
    EXPECT_EQ(motion(), M::dead);
    EXPECT_EQ(game->currentGameStatus, GameStatus::endgame);
    // Set back to running so that the second call has a run to end; otherwise the endgame left by
    // the first would satisfy the check.
    game->currentGameStatus = GameStatus::running;
    runner->Die(true);
    EXPECT_EQ(game->currentGameStatus, GameStatus::endgame) << "an already hidden runner still ends the run";
}

TEST_F(HazardsTest, AVolumeIsHandledOncePerPhysicsStep) {
    auto [volume, wall] = MakeVolume<WallCollider>("Wall");
    StartRun();
    runner->MoveRight();
    runner->OnTriggerEnter(*volume);
    EXPECT_EQ(runner->targetPosition, Lane::middle) << "the wall turns the lane change back";
    runner->MoveRight();
    runner->OnTriggerEnter(*volume);
    EXPECT_EQ(runner->targetPosition, Lane::right) << "already handled in this step";
    Step();
    runner->OnTriggerEnter(*volume);
    // Compared with the current lane rather than a fixed one, because the step in between has
    // already moved the lane change along.
    EXPECT_EQ(runner->targetPosition, runner->currentPosition) << "the next step handles it again";
}

TEST_F(HazardsTest, DanceFloorLowersTheJumpUntilLeftEvenWhenDead) {
    // The tag is defined before it is assigned. It is all that marks this volume, which carries no
    // component of its own for the runner to find.
    engine::Tags::Define("DanceFloorEnter");
    engine::GameObject* floor = engine::GameObject::Create("DanceFloor");
    floor->SetTag("DanceFloorEnter");
    auto* volume = floor->AddComponent<engine::BoxCollider>();
    StartRun();
    runner->OnTriggerEnter(*volume);
    runner->Jump();
    // Half of the normal 2.68, for a jump that starts on the floor.
    EXPECT_FLOAT_EQ(runner->TargetJumpHeight(), 1.34f);
    // The exit has to restore the height even for a dead runner, or a later revive would start
    // with the lowered jump.
    runner->EnterState(M::dead);
    runner->OnTriggerExit(*volume);
    EXPECT_FLOAT_EQ(runner->jumpHeight, 2.68f);
}

TEST_F(HazardsTest, DistanceCounterPassesOnlyWholeUnitsAboveOne) {
    StartRun();
    track->SetSpeed(12.5f, false);  // 0.25 a frame
    // Four frames of 0.25 make exactly 1, which stays in the runner's counter. The fifth makes
    // 1.25, so 1 goes to the game and 0.25 is kept.
    Step(4);
    EXPECT_FLOAT_EQ(runner->RunCounter(ChallengeAttribute::Distance), 1.0f) << "exactly 1 is kept";
    EXPECT_EQ(game->Distance(), 0);
    Step();
    EXPECT_EQ(game->Distance(), 1);
    EXPECT_FLOAT_EQ(runner->RunCounter(ChallengeAttribute::Distance), 0.25f);

    game->currentGameStatus = GameStatus::paused;
    // At this speed eight frames would be 2 more units.
    Step(8);
    EXPECT_EQ(game->Distance(), 1) << "only a running game counts distance";
}

TEST_F(HazardsTest, TutorialDeathRewindsAndRevivesInTheSameLane) {
    PlayerManager* profile = engine::GameObject::Create("Profile")->AddComponent<PlayerManager>();
    profile->IsTutorialComplete = false;
    auto [volume, blocker] = MakeVolume<Blocker>("Obstacle");
    StartRun();
    track->SetSpeed(12.5f, false);
    runner->MoveLeft();
    // Waits until the lane change is complete, so that the left lane is the one the revive has to
    // return to.
    ASSERT_TRUE(StepUntil([&] { return runner->currentPosition == Lane::left; }));

    runner->OnTriggerEnter(*volume);
    EXPECT_EQ(motion(), M::dead);
    EXPECT_EQ(animatorOfModel->GetFloat("DeathBlend"), 2.0f);
    EXPECT_EQ(game->currentGameStatus, GameStatus::running) << "the run goes on";
    EXPECT_TRUE(track->IsRewinding());
    runner->MoveRight();
    EXPECT_EQ(runner->targetPosition, Lane::left) << "swipes are ignored during the rewind";

    // 45 frames of 0.02 s are 0.9 s, just short of the revive; ten more make 1.1 s, just past it.
    Step(45);
    EXPECT_EQ(motion(), M::dead);
    Step(10);
    EXPECT_EQ(motion(), M::running) << "revived after 1 s";
    EXPECT_EQ(runner->currentPosition, Lane::left);
    EXPECT_EQ(game->Distance(), 0) << "a tutorial run counts nothing";
}

TEST_F(HazardsTest, VehiclesSkipTheFirstTwoSegmentsAndCloseInWhileRunning) {
    StartRun();
    VehicleObstacle* vehicles[3] = {};
    for (int index = 0; index < 3; ++index) {
        engine::GameObject* segmentObject = engine::GameObject::Create("Segment");
        segmentObject->AddComponent<Segment>()->SetZoneSegmentIndex(index);
        engine::GameObject* anchor = engine::GameObject::Create("Van", &segmentObject->transform());
        // All three stand at the same distance, so only the segment index can decide which of them
        // stay active.
        anchor->transform().SetPosition({0.0f, 0.0f, 20.0f});
        vehicles[index] = anchor->AddComponent<VehicleObstacle>();
        vehicles[index]->_vehicleRoot = &engine::GameObject::Create("Body", &anchor->transform())->transform();
    }
    Step();
    EXPECT_FALSE(vehicles[0]->gameObject().activeSelf());
    EXPECT_FALSE(vehicles[1]->gameObject().activeSelf());
    ASSERT_TRUE(vehicles[2]->gameObject().activeSelf());

    engine::Transform& body = *vehicles[2]->_vehicleRoot.Get();
    // That is 14.0311584, the body's offset from its anchor before the speed factor is changed.
    // The offset scales with the factor, so a factor of 2 gives 28.0623168 below.
    EXPECT_FLOAT_EQ(body.localPosition().z, 20.0f - 5.0f - 0.9688416f);
    vehicles[2]->_speedFactor = 2.0f;
    // The new factor is already set, so an unchanged offset shows that the pause holds the body
    // still.
    game->currentGameStatus = GameStatus::paused;
    Step();
    EXPECT_FLOAT_EQ(body.localPosition().z, 20.0f - 5.0f - 0.9688416f) << "a paused game freezes the approach";
    game->currentGameStatus = GameStatus::running;
    Step();
    EXPECT_FLOAT_EQ(body.localPosition().z, 2.0f * (20.0f - 5.0f - 0.9688416f));
}

}  // namespace

namespace {

TEST_F(HazardsTest, PickupsAreCollectedAndScoreVolumesPayOnTheirSide) {
    StartRun();
    auto [coinVolume, coin] = MakeVolume<CoinCollectable>("Coin");
    runner->OnTriggerEnter(*coinVolume);
    EXPECT_TRUE(coin->IsCollected());
    EXPECT_EQ(game->CoinCollectedThisRun(), 1);

    struct Case {
        TriggerType on;
        int32_t afterEnter;
        int32_t afterExit;
    };
    // The exit is sent in both rows, so the first also shows that a volume paying on entry does
    // not pay a second time.
    for (const Case c : {Case{TriggerType::TriggerOnEnter, 100, 100}, Case{TriggerType::TriggerOnExit, 0, 100}}) {
        SCOPED_TRACE(engine::EnumName(c.on));
        game->SetScore(0);
        auto [volume, score] = MakeVolume<ScoreTrigger>("Score");
        score->_triggerType = c.on;
        Step();  // a new physics step: the volume has not been handled yet
        runner->OnTriggerEnter(*volume);
        EXPECT_EQ(game->Score(), c.afterEnter);
        runner->OnTriggerExit(*volume);
        EXPECT_EQ(game->Score(), c.afterExit);
    }
}

TEST_F(HazardsTest, AnObstacleThatIsAlsoAPickupIsCollectedAfterTheDeath) {
    StartRun();
    auto [volume, blocker] = MakeVolume<Blocker>("Obstacle");
    // Added to the blocker's own object, so a single contact has to deal with both. Dying must not
    // cut the handling short before the pickup is reached.
    auto* pickup = volume->gameObject().AddComponent<CoinCollectable>();
    Place(0.0f, M::running);
    runner->OnTriggerEnter(*volume);
    EXPECT_EQ(motion(), M::dead);
    EXPECT_TRUE(pickup->IsCollected());
}

// The run events the runner counts itself: slides under bars, wall bounces, distance on raised
// ground and sliding, and score gained.
TEST_F(HazardsTest, ASlideUnderABarAndABounceOffAWallCountOncePerVolume) {
    // Made before the run starts, so that it is already counting when the first event comes.
    const ChallengeCounts counts({A::SlideUnderObstacle, A::Bounce, A::Jump});
    auto [bar, slideBlocker] = MakeVolume<Blocker>("HighBar");
    slideBlocker->blockerType = BlockerType::slide;
    auto [wall, divider] = MakeVolume<WallCollider>("Divider");
    StartRun();

    runner->EnterState(M::sliding);
    runner->OnTriggerEnter(*bar);
    runner->OnTriggerEnter(*bar);
    EXPECT_EQ(counts.Count(A::SlideUnderObstacle), 1) << "a volume is handled once per step";
    EXPECT_NE(motion(), M::dead);

    runner->MoveRight();
    // The wall is a different volume from the bar, so it is handled although no step has passed
    // since the bar.
    runner->OnTriggerEnter(*wall);
    EXPECT_EQ(counts.Count(A::Bounce), 1);
    // Makes the bar count as new again, so that the unchanged count below comes from flying and
    // not from the rule of once per step.
    Step();
    runner->EnterState(M::flying);
    runner->OnTriggerEnter(*bar);
    EXPECT_EQ(counts.Count(A::SlideUnderObstacle), 1) << "flying over a bar is no slide";
}

TEST_F(HazardsTest, RaisedGroundAndSlidingCountTheDistanceRunOnThem) {
    const ChallengeCounts counts({A::DistanceRaisedGround, A::DistanceSlide_NA, A::Distance});
    StartRun();
    track->SetSpeed(12.5f, false);  // 0.25 units a frame
    Step(20);
    // 20 frames of 0.25 are 5 units. One unit is passed on at frames 5, 9, 13 and 17, each time
    // keeping 0.25, and frame 20 ends on exactly 1, which is not passed on yet.
    EXPECT_EQ(counts.Count(A::Distance), 4);
    EXPECT_EQ(counts.Count(A::DistanceRaisedGround), 0) << "on the ground";
    EXPECT_EQ(counts.Count(A::DistanceSlide_NA), 0);

    MakeFloor("Raised", 0.8f, 0.0f, 2.0f);
    // Stands the runner at the height of the raised floor, so the distance from here on is run on
    // top of it.
    Place(0.8f, M::running);
    Step(20);
    EXPECT_EQ(counts.Count(A::DistanceRaisedGround), 4) << "5 units on top, less the fraction kept";
    EXPECT_EQ(counts.Count(A::DistanceSlide_NA), 0);

    runner->EnterState(M::sliding);
    Step(10);
    // Units pass at frames 5 and 9, and frame 10 leaves 0.5 in the counter.
    EXPECT_EQ(counts.Count(A::DistanceSlide_NA), 2) << "2.5 units slid, less the fraction kept";
}

TEST_F(HazardsTest, ScoreGainedCountsOnlyWhileRunning) {
    const ChallengeCounts counts({A::Score, A::Jump, A::Bounce});
    StartRun();
    game->SetScore(250);
    game->IncrementScoreWithStinger(100, {0.0f, 0.0f, 0.0f});
    // The counter adds up gains, not totals: 250 from the first call and 100 from the second.
    EXPECT_EQ(counts.Count(A::Score), 350);
    game->currentGameStatus = GameStatus::paused;
    // A gain of 650 that would show in the count if the pause were ignored.
    game->SetScore(1000);
    EXPECT_EQ(counts.Count(A::Score), 350) << "a paused game counts no score";
}

}  // namespace
