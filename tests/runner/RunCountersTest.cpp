// The run events the runner counts itself: slides under bars, wall bounces, distance on raised
// ground and sliding, and score gained.
#include "RunnerFixture.h"

#include "support/ChallengeCounts.h"

using A = ChallengeAttribute;
using M = CharacterMotion;

namespace {

class RunCountersTest : public RunnerFixture {
protected:
    // Makes one trigger box that carries the component under test. Both parts are returned because
    // the test passes the collider to OnTriggerEnter and sets fields on the component.
    template <class T>
    static std::pair<engine::Collider*, T*> MakeVolume(const char* name) {
        engine::GameObject* go = engine::GameObject::Create(name);
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->SetIsTrigger(true);
        return {box, go->AddComponent<T>()};
    }
};

TEST_F(RunCountersTest, ASlideUnderABarAndABounceOffAWallCountOncePerVolume) {
    const ChallengeCounts counts({A::SlideUnderObstacle, A::Bounce, A::Jump});
    auto [bar, slideBlocker] = MakeVolume<Blocker>("HighBar");
    slideBlocker->blockerType = BlockerType::slide;
    auto [wall, divider] = MakeVolume<WallCollider>("Divider");
    StartRun();

    runner->EnterState(M::sliding);
    runner->OnTriggerEnter(*bar);
    // No Step runs between the two calls, so this is a repeat within the same step and the count
    // must stay at 1.
    runner->OnTriggerEnter(*bar);
    EXPECT_EQ(counts.Count(A::SlideUnderObstacle), 1) << "a volume is handled once per step";
    EXPECT_NE(motion(), M::dead);

    runner->MoveRight();
    runner->OnTriggerEnter(*wall);
    EXPECT_EQ(counts.Count(A::Bounce), 1);
    // Ends the step, so the bar can be handled afresh. Without it the next check would pass
    // through the once-per-step rule and prove nothing about flying.
    Step();
    runner->EnterState(M::flying);
    runner->OnTriggerEnter(*bar);
    EXPECT_EQ(counts.Count(A::SlideUnderObstacle), 1) << "flying over a bar is no slide";
}

TEST_F(RunCountersTest, RaisedGroundAndSlidingCountTheDistanceRunOnThem) {
    const ChallengeCounts counts({A::DistanceRaisedGround, A::DistanceSlide_NA, A::Distance});
    StartRun();
    track->SetSpeed(12.5f, false);  // 0.25 units a frame
    // 20 frames at 0.25 make 5 units, and the counter reports 4 whole ones.
    Step(20);
    EXPECT_EQ(counts.Count(A::Distance), 4);
    EXPECT_EQ(counts.Count(A::DistanceRaisedGround), 0) << "on the ground";
    EXPECT_EQ(counts.Count(A::DistanceSlide_NA), 0);

    // The new top is 0.8 above the floor at 0, and Place puts the runner on it without a jump.
    MakeFloor("Raised", 0.8f, 0.0f, 2.0f);
    Place(0.8f, M::running);
    Step(20);
    EXPECT_EQ(counts.Count(A::DistanceRaisedGround), 4) << "5 units on top, less the fraction kept";
    EXPECT_EQ(counts.Count(A::DistanceSlide_NA), 0);

    runner->EnterState(M::sliding);
    // 10 frames at 0.25 make 2.5 units, so 2 are counted.
    Step(10);
    EXPECT_EQ(counts.Count(A::DistanceSlide_NA), 2) << "2.5 units slid, less the fraction kept";
}

TEST_F(RunCountersTest, ScoreGainedCountsOnlyWhileRunning) {
    const ChallengeCounts counts({A::Score, A::Jump, A::Bounce});
    StartRun();
    game->SetScore(250);
    // The count follows the gain: 250 from the first call and 100 from this one make 350.
    game->IncrementScoreWithStinger(100, {0.0f, 0.0f, 0.0f});
    EXPECT_EQ(counts.Count(A::Score), 350);
    game->currentGameStatus = GameStatus::paused;
    // This would add 650 more if the status were not looked at.
    game->SetScore(1000);
    EXPECT_EQ(counts.Count(A::Score), 350) << "a paused game counts no score";
}

}  // namespace
