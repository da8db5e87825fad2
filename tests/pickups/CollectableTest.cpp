/*
 * Checks the state a pickup carries through its pooled life: collected once, reset on return, then
 * collectable again. The base behaviour is tested with a small counting subclass and the fixture's
 * plain pickups. The coin cases add the delayed sparkle, which comes from a pool of its own and
 * must go back with its coin. Time advances through Step at 0.02 s a step, so a case can stop just
 * before or just after a timed event.
 */
#include "PickupsFixture.h"

#include "platform/render/SpriteRenderer.h"
#include "support/AllocationCounter.h"

#include <cmath>

namespace {

class CollectableTest : public PickupsFixture {};

// Counts its Collected calls, to show Collect's once-only guard.
class CountingCollectable : public Collectable {
    LANES_COMPONENT(CountingCollectable)
public:
    int collectedCalls = 0;

protected:
    void Collected(InGameCharacter& /*character*/) override { ++collectedCalls; }
};

TEST_F(CollectableTest, CollectRunsOnceUntilReturnedToPool) {
    auto* pickup = engine::GameObject::Create("Pickup")->AddComponent<CountingCollectable>();
    int reactions = 0;
    engine::Connection reaction = pickup->OnCollect.AddListener([&] { ++reactions; });

    pickup->Collect(*runner);
    // The repeat must reach neither the virtual hook nor the event, so both counters stay at 1.
    pickup->Collect(*runner);
    EXPECT_TRUE(pickup->IsCollected());
    EXPECT_EQ(pickup->collectedCalls, 1);
    EXPECT_EQ(reactions, 1);

    // Non-zero values, so that the zeros below can only come from ReturnToPool. Without that reset
    // a recycled pickup would start with the speed a magnet gave it in its last use.
    pickup->SetVelocity({1.0f, 2.0f, 3.0f});
    pickup->SetLastPullTime(4.0f);
    pickup->ReturnToPool();
    EXPECT_FALSE(pickup->IsCollected());
    EXPECT_EQ(pickup->Velocity(), engine::Vector3(0.0f));
    EXPECT_EQ(pickup->LastPullTime(), 0.0f);
    pickup->Collect(*runner);
    EXPECT_EQ(pickup->collectedCalls, 2);
}

TEST_F(CollectableTest, ReadyForReleaseOneSecondAfterTheLastPull) {
    // Enough time has to pass first, or the pull 1.5 s ago would lie before time zero.
    Step(100);  // two seconds of game time
    const float now = static_cast<float>(engine::Time::time());
    struct Case {
        float pulledAgo;
        bool collected;
        bool ready;
    };
    // With the clock at 2 s the pulls happened at 1.5, 0.5 and 1.5 s. The first is too recent and
    // the second is past the one-second limit. The third is as recent as the first, but a
    // collected pickup is ready whatever its last pull.
    for (const Case c : {Case{0.5f, false, false}, Case{1.5f, false, true}, Case{0.5f, true, true}}) {
        Collectable* pickup = MakePickup({0.0f, 0.0f, 0.0f});
        pickup->SetLastPullTime(now - c.pulledAgo);
        if (c.collected) pickup->Collect(*runner);
        EXPECT_EQ(pickup->ReadyForRelease(), c.ready) << "pulled " << c.pulledAgo << " s ago";
    }
}

TEST_F(CollectableTest, CoinCountsAndHandsItsSparkleBackWithItself) {
    engine::GameObject* coinObject = pool->GetCoin({0.0f, 0.0f, 10.0f}, nullptr);
    ASSERT_NE(coinObject, nullptr);
    auto* coin = coinObject->GetComponent<CoinCollectable>();
    ASSERT_NE(coin, nullptr);
    // Both counts are taken with the coin out and its sparkle still in stock, so after the return
    // the coin pool has one more and the effect pool is level again.
    const size_t freeCoins = pool->CoinPool().size();
    const size_t freeEffects = pool->CoinEffectPool().size();

    coin->Collect(*runner);
    coin->Collect(*runner);
    EXPECT_EQ(game->CoinCollectedThisRun(), 1);
    Step(10);  // 0.2 s: no sparkle yet
    EXPECT_EQ(coin->Effect(), nullptr);
    Step(5);  // 0.3 s
    ASSERT_NE(coin->Effect(), nullptr);
    EXPECT_EQ(pool->CoinEffectPool().size(), freeEffects - 1);
    EXPECT_GT(coinObject->transform().position().y, 0.9f);

    coin->ReturnToPool();
    EXPECT_FALSE(coinObject->activeSelf());
    EXPECT_EQ(pool->CoinPool().size(), freeCoins + 1);
    EXPECT_EQ(pool->CoinEffectPool().size(), freeEffects);
    EXPECT_EQ(coin->Effect(), nullptr);
    EXPECT_FALSE(coin->IsCollected());

    // Recycled again without being collected: nothing more goes back.
    coin->ReturnToPool();
    // The first return cleared Effect, so this one has nothing to release. A sparkle put back
    // twice could later be handed to two coins.
    EXPECT_EQ(pool->CoinEffectPool().size(), freeEffects);

    // Collected and recycled before the sparkle: nothing to hand back, and none appears later.
    auto* next = pool->GetCoin({0.0f, 0.0f, 10.0f}, nullptr)->GetComponent<CoinCollectable>();
    next->Collect(*runner);
    Step(5);
    next->ReturnToPool();
    // The coin went back at 0.1 s. Another 0.4 s passes the point between 0.2 and 0.3 s where the
    // sparkle is due, so a delay that outlived the return would show here.
    Step(20);
    EXPECT_EQ(next->Effect(), nullptr);
    EXPECT_EQ(pool->CoinEffectPool().size(), freeEffects);
    EXPECT_EQ(game->CoinCollectedThisRun(), 2);
}

// A coin cloned because the pool ran dry (in the frame that lays its segment) has room for its
// sparkle as a stocked one has: hanging it, mid-run, makes no heap call.
TEST_F(CollectableTest, EveryCoinHangsItsSparkleWithoutAHeapCall) {
    // The stocked case has to come first: draining leaves the pool empty, and the next coin could
    // no longer be a stocked one.
    for (const bool drained : {false, true}) {
        SCOPED_TRACE(drained ? "cloned coin" : "stocked coin");
        if (drained) {
            while (!pool->CoinPool().empty()) pool->GetCoin({0.0f, 0.0f, 0.0f}, nullptr);
        }
        auto* coin = pool->GetCoin({0.0f, 0.0f, 10.0f}, nullptr)->GetComponent<CoinCollectable>();
        ASSERT_NE(coin, nullptr);
        coin->Collect(*runner);
        Step(12);  // just before the sparkle
        ASSERT_EQ(coin->Effect(), nullptr);
        // Starts at 0.24 s and covers just the three steps to 0.30 s in which the sparkle appears,
        // so allocations made while fetching or collecting the coin are not counted.
        const AllocationCounter allocations;
        Step(3);
        ASSERT_NE(coin->Effect(), nullptr);
        EXPECT_EQ(allocations.Count(), 0u);
    }
}

TEST_F(CollectableTest, CoinSpinStartsInPhaseWithItsPlaceOnTheTrack) {
    engine::Engine::Current().SetRenderingEnabled(true);  // as a drawn game has it
    std::vector<std::shared_ptr<engine::Sprite>> frames;
    for (int i = 0; i < 64; ++i) frames.push_back(std::make_shared<engine::Sprite>());
    struct Case {
        float z;
        int frame;
        float degrees;
    };
    // The model turns two degrees per unit of z, so 45 gives 90 degrees. The 64 billboard frames
    // repeat after half a turn: z 90 shows frame 63 just as z 0 does, and z 45 falls midway at 32.
    for (const Case c : {Case{0.0f, 63, 0.0f}, Case{45.0f, 32, 90.0f}, Case{90.0f, 63, 180.0f}}) {
        engine::GameObject* go = engine::GameObject::Create("Coin");
        // Kept inactive until the model, billboard and sprites are assigned. The checks follow
        // activation with no step between, so activation itself must set the pose.
        go->SetActive(false);
        go->transform().SetPosition({0.0f, 0.0f, c.z});
        auto* model = engine::GameObject::Create("Model", &go->transform());
        auto* billboard = engine::GameObject::Create("Billboard", &go->transform())->AddComponent<engine::SpriteRenderer>();
        auto* coin = go->AddComponent<CoinCollectable>();
        coin->_coin3dT = &model->transform();
        coin->_coinBillboard = billboard;
        coin->_coinSprites = frames;
        go->SetActive(true);

        EXPECT_EQ(billboard->sprite(), frames[static_cast<size_t>(c.frame)]) << "z " << c.z;
        // A rotation by an angle about y has sin(angle / 2) as its quaternion's y part: 0.7071 for
        // 90 degrees, 1 for 180. The absolute value is compared because q and -q are the same
        // rotation.
        const engine::Vector3 expected = engine::Vector3(0.0f, 1.0f, 0.0f) * std::sin(glm::radians(c.degrees / 2.0f));
        const engine::Quaternion q = model->transform().localRotation();
        EXPECT_NEAR(std::abs(q.y), expected.y, 1e-4f) << "z " << c.z;
    }
}

}  // namespace
