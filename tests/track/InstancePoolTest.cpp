/*
 * Exercises the pool that hands out coins, coin effects, candy, boosts and scenery and takes them
 * back. Most tests start from a pool built out of bare named prefabs, drain or return objects, and
 * then read the free lists and count the objects in the world to tell reuse from cloning. A free
 * object is inactive and parented to the pool. The pool fills itself on activation, so its
 * templates must be set before that, and only one pool may live at a time.
 */
#include "TrackFixture.h"

#include "pickups/Pickups.h"

namespace {

class InstancePoolTest : public TrackFixture {
protected:
    void SetUp() override {
        TrackFixture::SetUp();
        // The prefabs carry nothing but a name, so clones can be told apart and no component
        // behaviour disturbs the counts.
        for (const char* name : {"Coin", "CoinFx", "Candy", "Balloon", "Hat", "Soda", "Tree", "Rock"}) {
            AddPrefab(name, {{"name", name}});
        }
        pool = MakePool();
    }

    static std::shared_ptr<engine::Prefab> P(const char* name) { return engine::Resources::Load<engine::Prefab>(name); }

    // The object is inactive while the templates are assigned, because activation is what prewarms
    // the pool. Activated any earlier, it would find no templates to clone. The object owns the
    // component; callers get a plain pointer.
    static InstancePool* MakePool() {
        auto* object = engine::GameObject::Create("InstancePool");
        object->SetActive(false);
        auto* made = object->AddComponent<InstancePool>();
        made->coinTemplate = P("Coin");
        made->coinEffectTemplate = P("CoinFx");
        made->candyTemplates = {P("Candy"), P("Balloon"), P("Hat")};
        made->boostTemplate = P("Soda");
        made->sceneryTemplates = {P("Tree"), P("Rock")};
        object->SetActive(true);
        return made;
    }

    // Counts objects by the start of their name, inactive ones included, so free and handed-out
    // objects add up. Pass "Coin(Clone)" and not "Coin", which would also match the "CoinFx"
    // clones.
    static int CountNamed(std::string_view prefix) {
        int n = 0;
        engine::GameObject::VisitWorld(
            [&](engine::GameObject& go) {
                // Returning true from the visitor keeps the walk going.
                n += go.name().starts_with(prefix) ? 1 : 0;
                return true;
            },
            true);
        return n;
    }

    // Not owned. It dangles once its game object is destroyed, as the last test does.
    InstancePool* pool = nullptr;
};

TEST_F(InstancePoolTest, PrewarmsCoinsEffectsAndOneOfEachCandyInactiveUnderThePool) {
    EXPECT_EQ(InstancePool::Instance(), pool);
    EXPECT_EQ(pool->CoinPool().size(), 40u);
    EXPECT_EQ(pool->CoinEffectPool().size(), 40u) << "one for every coin";
    EXPECT_EQ(pool->CandyPool().size(), 3u);
    EXPECT_TRUE(pool->BoostPool().empty());
    EXPECT_TRUE(pool->SceneryPool().empty());
    for (const auto* list : {&pool->CoinPool(), &pool->CoinEffectPool(), &pool->CandyPool()}) {
        for (const auto& ref : *list) {
            ASSERT_NE(ref.Get(), nullptr);
            EXPECT_FALSE(ref->activeSelf());
            EXPECT_EQ(ref->transform().parent(), &pool->transform());
        }
    }
    EXPECT_EQ(pool->CandyPool()[1]->name(), "Balloon(Clone)") << "in list order";

    // A second pool (a reloaded scene's copy) destroys itself.
    MakePool();
    // The duplicate is gone only after a frame has run, so the count has to wait for it.
    Frame();
    EXPECT_EQ(InstancePool::Instance(), pool);
    EXPECT_EQ(CountNamed("InstancePool"), 1);
}

// Drains the 40 prewarmed coins, forces a clone, returns all 41 and checks that the next one out
// is the one returned first. The parent is turned by 90 degrees so that local and world rotation
// cannot be confused.
TEST_F(InstancePoolTest, CoinsAreReusedOldestFirstAndAShortfallClonesOneThatStays) {
    auto* parent = engine::GameObject::Create("Marker");
    parent->transform().SetPosition({1, 2, 3});
    parent->transform().SetLocalEulerAngles({0, 90, 0});

    // Noted before the first GetCoin, which takes it off the list.
    const engine::GameObject* oldest = pool->CoinPool().front().Get();
    std::vector<engine::GameObject*> taken;
    for (int i = 0; i < 40; ++i) taken.push_back(pool->GetCoin({0, 0, static_cast<float>(i)}, &parent->transform()));
    EXPECT_EQ(taken.front(), oldest);
    EXPECT_TRUE(pool->CoinPool().empty());
    EXPECT_TRUE(taken[5]->activeSelf());
    EXPECT_EQ(taken[5]->transform().parent(), &parent->transform());
    EXPECT_NEAR(taken[5]->transform().position().z, 5.0f, 1e-4f);
    // A dot product of 1 with the identity means no local rotation, so a reused coin is turned
    // exactly as its parent is.
    EXPECT_NEAR(glm::dot(taken[5]->transform().localRotation(), engine::Quaternion{1, 0, 0, 0}), 1.0f, 1e-5f);

    engine::GameObject* extra = pool->GetCoin({7, 0, 0}, &parent->transform());
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(CountNamed("Coin(Clone)"), 41);
    EXPECT_NEAR(extra->transform().position().x, 7.0f, 1e-4f);
    // The absolute value is needed because a quaternion and its negative describe the same
    // rotation.
    EXPECT_NEAR(std::abs(glm::dot(extra->transform().rotation(), parent->transform().rotation())), 1.0f, 1e-5f)
        << "a new clone takes the parent's rotation";

    taken[0]->transform().SetLocalScale({0, 0, 0});  // after its collection animation
    pool->ReturnCoin(taken[0]);
    EXPECT_FALSE(taken[0]->activeSelf()) << "inactive at once";
    // taken[0] went back first, so it is now at the front of the queue.
    for (size_t i = 1; i < taken.size(); ++i) pool->ReturnCoin(taken[i]);
    pool->ReturnCoin(extra);
    // Null is ignored: the list ends at 41, the 40 originals and the one clone.
    pool->ReturnCoin(nullptr);
    EXPECT_EQ(pool->CoinPool().size(), 41u);

    engine::GameObject* again = pool->GetCoin({0, 0, 0}, nullptr);
    EXPECT_EQ(again, taken[0]) << "returned longest ago";
    // The scale had been shrunk to zero before the return, so reuse has to restore it or the coin
    // would stay invisible.
    EXPECT_EQ(again->transform().localScale(), engine::Vector3(1, 1, 1));
}

TEST_F(InstancePoolTest, CandyIsReusedAtRandomAndBoostsAreMadeOnDemand) {
    engine::GameObject* a = pool->GetCandy({0, 0, 0}, nullptr);
    engine::GameObject* b = pool->GetCandy({0, 0, 0}, nullptr);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(pool->CandyPool().size(), 1u);
    // The sum over the three kinds is checked because which two were picked is random.
    EXPECT_EQ(CountNamed("Candy(Clone)") + CountNamed("Balloon(Clone)") + CountNamed("Hat(Clone)"), 3)
        << "no new clone while some are free";

    engine::GameObject* boost = pool->GetBoost({0, 1, 0}, nullptr);
    ASSERT_NE(boost, nullptr);
    EXPECT_EQ(boost->name(), "Soda(Clone)");
    pool->ReturnBoost(boost);
    // The returned boost is the only free one, so getting the same pointer back proves reuse.
    EXPECT_EQ(pool->GetBoost({0, 0, 0}, nullptr), boost);
}

TEST_F(InstancePoolTest, SceneryIsFoundByNameAndAnUnknownNameMakesNothing) {
    engine::GameObject* rock = pool->GetScenery("Rock", {0, 0, 0}, nullptr);
    ASSERT_NE(rock, nullptr);
    EXPECT_EQ(rock->name(), "Rock") << "named as its template";
    pool->ReturnScenery(rock);

    // A free rock is waiting, but its name does not match, so a tree is cloned and the rock is
    // left in the list.
    engine::GameObject* tree = pool->GetScenery("Tree", {0, 0, 0}, nullptr);
    ASSERT_NE(tree, nullptr);
    EXPECT_NE(tree, rock);
    EXPECT_EQ(tree->name(), "Tree");
    EXPECT_EQ(pool->SceneryPool().size(), 1u) << "the rock stays free";
    pool->ReturnScenery(tree);
    EXPECT_EQ(pool->GetScenery("Tree", {0, 0, 0}, nullptr), tree);

    engine::LogCapture log;
    EXPECT_EQ(pool->GetScenery("Castle", {0, 0, 0}, nullptr), nullptr);
    EXPECT_TRUE(log.Contains("no scenery template named 'Castle'"));
}

TEST_F(InstancePoolTest, RestockFillsTheFreeListsAFewAtATimeCandyRoundItsTemplates) {
    std::vector<engine::GameObject*> out;
    // Leaves 10 free coins and one effect short, so Restock has work to do in lists that were
    // prewarmed as well as in the boosts, which were not.
    for (int i = 0; i < 30; ++i) out.push_back(pool->GetCoin({0, 0, 0}, nullptr));
    out.push_back(pool->GetCoinEffect({0, 0, 0}, nullptr));
    const size_t coinsBefore = pool->CoinPool().size();
    ASSERT_TRUE(pool->Restock());
    EXPECT_EQ(pool->CoinPool().size(), coinsBefore + InstancePool::kRestockBatch) << "one batch per call";
    int calls = 1;
    // Enough calls to build the whole stock from nothing, with two to spare. A Restock that kept
    // returning true would fail here instead of hanging the test.
    constexpr int kMostCalls = (InstancePool::kStockCoins + InstancePool::kStockCoinEffects +
                                InstancePool::kStockCandies + InstancePool::kStockBoosts) /
                                   InstancePool::kRestockBatch +
                               2;
    while (pool->Restock()) ASSERT_LT(++calls, kMostCalls) << "Restock never reports it is done";
    EXPECT_EQ(pool->CoinPool().size(), static_cast<size_t>(InstancePool::kStockCoins));
    EXPECT_EQ(pool->CoinEffectPool().size(), static_cast<size_t>(InstancePool::kStockCoinEffects));
    ASSERT_EQ(pool->CandyPool().size(), static_cast<size_t>(InstancePool::kStockCandies));
    EXPECT_EQ(pool->BoostPool().size(), static_cast<size_t>(InstancePool::kStockBoosts)) << "not prewarmed, stocked";
    for (const char* candy : {"Candy(Clone)", "Balloon(Clone)", "Hat(Clone)"}) {
        // One of each kind was prewarmed and none is handed out, so always adding the rarest kind
        // ends in an even three-way split.
        EXPECT_EQ(CountNamed(candy), InstancePool::kStockCandies / 3) << candy << ": the fewest first";
    }
    for (const auto* list : {&pool->CoinPool(), &pool->CoinEffectPool(), &pool->CandyPool(), &pool->BoostPool()}) {
        for (const auto& ref : *list) {
            EXPECT_FALSE(ref->activeSelf());
            EXPECT_EQ(ref->transform().parent(), &pool->transform());
        }
    }
    // What is handed out stays out of the count: the stock is of free objects.
    EXPECT_EQ(CountNamed("Coin(Clone)"), 30 + InstancePool::kStockCoins);
    // With the stock full, another call adds nothing and says so.
    EXPECT_FALSE(pool->Restock());
}

// The shipped floating pickups bob their parent when enabled; prewarmed, that parent is the pool.
TEST_F(InstancePoolTest, PrewarmedPickupsLeaveThePoolWhereItIs) {
    // The shipped prefab uses pickup components, so their types must be known before it is loaded.
    RegisterPickupTypes();
    const std::shared_ptr<engine::Prefab> candy = P("pickups/Candy");
    ASSERT_NE(candy, nullptr) << "assets/prefabs/pickups/Candy.json did not load";
    Frame();  // the first pool's copy check is over
    // The old pool must be gone before the new one is activated; otherwise the new one would take
    // itself for a duplicate and be destroyed.
    engine::Object::DestroyImmediate(&pool->gameObject());

    auto* object = engine::GameObject::Create("InstancePool");
    object->SetActive(false);
    object->transform().SetPosition({0.0f, 0.0f, 0.0f});
    auto* floating = object->AddComponent<InstancePool>();
    floating->candyTemplates = {candy};
    object->SetActive(true);
    ASSERT_EQ(floating->CandyPool().size(), 1u);
    // Gives a bobbing pickup time to move its parent, in case a prewarmed one was ever enabled
    // under the pool.
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_EQ(object->transform().position(), engine::Vector3(0.0f)) << "the pool was raised or bobbed";

    // Handed out, the pickup acts on its own spawn marker as it should.
    engine::GameObject* marker = engine::GameObject::Create("Marker");
    floating->GetCandy({0.0f, 0.0f, 10.0f}, &marker->transform());
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_GT(marker->transform().position().y, 0.0f) << "the marker bobs";
    EXPECT_EQ(object->transform().position(), engine::Vector3(0.0f));
}

}  // namespace
