/*
 * Checks where pooled coins go when their segment hands them back. Three coins hang on one
 * segment: one untouched, one pulled half a second ago, one collected. The pulled coin moves to
 * the next segment and the other two return to the pool.
 */
#include "PickupsFixture.h"

namespace {

class SegmentHandBackTest : public PickupsFixture {
protected:
    static Segment* MakeSegment(const char* name, float z) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform().SetPosition({0.0f, 0.0f, z});
        return go->AddComponent<Segment>();
    }
};

TEST_F(SegmentHandBackTest, RecentlyPulledCoinsTravelOnAndTheRestGoHome) {
    Step(100);  // two seconds of game time, so "never pulled" is long ago
    Segment* dropped = MakeSegment("Dropped", -80.0f);
    Segment* next = MakeSegment("Next", -8.0f);
    engine::GameObject* waiting = pool->GetCoin({0.0f, 1.0f, -70.0f}, &dropped->transform());
    engine::GameObject* pulled = pool->GetCoin({1.0f, 1.0f, -60.0f}, &dropped->transform());
    engine::GameObject* taken = pool->GetCoin({2.0f, 1.0f, -50.0f}, &dropped->transform());
    pulled->GetComponent<CoinCollectable>()->SetLastPullTime(static_cast<float>(engine::Time::time()) - 0.5f);
    taken->GetComponent<CoinCollectable>()->Collect(*runner);
    // Counted with the three coins already out, so the pool grows by 2 at the first hand-back and
    // by 3 in total after the second.
    const size_t freeCoins = pool->CoinPool().size();

    dropped->ReturnPooledObjects(next);
    EXPECT_FALSE(waiting->activeSelf());
    EXPECT_FALSE(taken->activeSelf());
    EXPECT_EQ(pool->CoinPool().size(), freeCoins + 2);
    EXPECT_EQ(pulled->transform().parent(), &next->transform());
    // The world position survives the change of parent: under a segment at z -8 the coin's local z
    // becomes -52.
    EXPECT_EQ(pulled->transform().position(), engine::Vector3(1.0f, 1.0f, -60.0f));

    // The last segment has nowhere to send anything.
    next->ReturnPooledObjects(nullptr);
    // No time has passed, so the pull is still recent, yet without a next segment the coin goes
    // home.
    EXPECT_FALSE(pulled->activeSelf());
    EXPECT_EQ(pool->CoinPool().size(), freeCoins + 3);
}

}  // namespace
