/*
 * Places markers on a track and checks what each one turns into, using a pool filled with bare
 * named templates. A spawned item becomes a child of its marker, so the tests step a frame and
 * then read the marker's children. SetUp wakes the pool before a test creates its markers; boosts
 * also depend on the SegmentManager, which a test builds itself. The last test follows scenery
 * from the pool to a segment's anchor and back.
 */
#include "TrackFixture.h"

namespace {

class SpawnerTest : public TrackFixture {
protected:
    void SetUp() override {
        TrackFixture::SetUp();
        for (const char* name : {"Coin", "CoinFx", "Candy", "Soda", "Hedge"}) AddPrefab(name, {{"name", name}});
        auto* object = engine::GameObject::Create("InstancePool");
        // Held inactive while the templates are filled in, so that the pool already has them when
        // it wakes.
        object->SetActive(false);
        pool = object->AddComponent<InstancePool>();
        pool->coinTemplate = engine::Resources::Load<engine::Prefab>("Coin");
        pool->coinEffectTemplate = engine::Resources::Load<engine::Prefab>("CoinFx");
        pool->candyTemplates = {engine::Resources::Load<engine::Prefab>("Candy")};
        pool->boostTemplate = engine::Resources::Load<engine::Prefab>("Soda");
        pool->sceneryTemplates = {engine::Resources::Load<engine::Prefab>("Hedge")};
        object->SetActive(true);
    }

    template <class T>
    static T* Marker(float x, float chance = 1.0f) {
        auto* object = engine::GameObject::Create("Marker");
        object->transform().SetPosition({x, 1.0f, 30.0f});
        auto* marker = object->AddComponent<T>();
        // The assignment is compiled out for CoinSpawner, so a chance passed for a coin marker has
        // no effect.
        if constexpr (!std::is_same_v<T, CoinSpawner>) marker->spawnChance = chance;
        return marker;
    }

    // Returns the first child, or null for a marker that spawned nothing, so callers check before
    // they read a position.
    static engine::GameObject* Item(const Spawner* marker) {
        const engine::Transform& t = marker->transform();
        return t.childCount() > 0 ? &t.GetChild(0)->gameObject() : nullptr;
    }

    InstancePool* pool = nullptr;
};

TEST_F(SpawnerTest, CoinsAndCandySnapToTheNearestLane) {
    // The lanes lie at -2, 0 and 2. A marker exactly halfway, at 1 or -1, goes to the middle lane,
    // while -1.01 goes to -2. 3.5 stays on the outermost lane instead of rounding on to 4.
    const std::pair<float, float> cases[] = {{1.5f, 2.0f}, {1.0f, 0.0f}, {-0.9f, 0.0f}, {-1.0f, 0.0f},
                                             {-1.01f, -2.0f}, {3.5f, 2.0f}, {0.2f, 0.0f}};
    for (const auto& [x, lane] : cases) {
        SCOPED_TRACE(x);
        Spawner* coin = Marker<CoinSpawner>(x);
        Spawner* candy = Marker<CandySpawner>(x);
        Frame();
        for (const Spawner* marker : {coin, candy}) {
            engine::GameObject* item = Item(marker);
            ASSERT_NE(item, nullptr);
            EXPECT_FLOAT_EQ(item->transform().position().x, lane);
            EXPECT_FLOAT_EQ(item->transform().position().y, 1.0f);
            EXPECT_FLOAT_EQ(item->transform().position().z, 30.0f);
        }
    }
}

TEST_F(SpawnerTest, AMarkerSpawnsOnceAndCandyFollowsItsChance) {
    Spawner* coin = Marker<CoinSpawner>(0.0f);
    auto* never = Marker<CandySpawner>(0.0f, 0.0f);
    // Three frames, since one would not show a marker that spawned again on each update.
    Frames(3);
    EXPECT_EQ(coin->transform().childCount(), 1);
    EXPECT_EQ(never->transform().childCount(), 0);
    // Deactivating and activating again does not spawn again.
    coin->gameObject().SetActive(false);
    coin->gameObject().SetActive(true);
    Frame();
    EXPECT_EQ(coin->transform().childCount(), 1);
}

TEST_F(SpawnerTest, BoostsComeOnlyWhenTheTrackAllowsThemAndKeepTheMarkersX) {
    // Must come before MakeManager below, because this marker covers the case of no track at all.
    auto* orphan = Marker<BoostSpawner>(1.3f);
    Frame();
    EXPECT_EQ(Item(orphan), nullptr) << "no track, no boost";

    auto world = World({MakeZone("Z", {{"primarySegmentTemplates", {"SegA"}}})});
    SegmentManager* track = MakeManager({world});
    Frame();
    ASSERT_TRUE(track->CanSpawnBoost());
    auto* allowed = Marker<BoostSpawner>(1.3f);
    Frame();
    ASSERT_NE(Item(allowed), nullptr);
    // A coin at 1.3 would have snapped to 2; a boost stays where the marker stands.
    EXPECT_FLOAT_EQ(Item(allowed)->transform().position().x, 1.3f);

    EventManager::TriggerEvent(Events::StartFlying);
    ASSERT_FALSE(track->CanSpawnBoost());
    auto* barred = Marker<BoostSpawner>(0.0f);
    Frame();
    EXPECT_EQ(Item(barred), nullptr);
}

TEST_F(SpawnerTest, SegmentsDressWithPooledSceneryAndHandItBack) {
    AddPrefab("Dressed", {{"name", "Dressed"},
                          {"components", {{{"type", "Segment"}, {"sceneryRoot", "Anchor"}}}},
                          {"children", {{{"name", "Anchor"}, {"position", {6, 0, 36}},
                                         {"components", {{{"type", "MeshRenderer"}, {"mesh", "Box"}}}}}}}});
    auto zone = MakeZone("Z", {{"primarySegmentTemplates", {"Dressed"}}, {"sceneryTemplates", {"Hedge"}}});
    SegmentManager* track = MakeManager({World({zone})});
    Frame();
    Frame();
    Segment* segment = track->CurrentSegments()[1].Get();
    const engine::Transform* anchor = segment->transform().Find("Anchor");
    EXPECT_FALSE(anchor->GetComponent<engine::MeshRenderer>()->enabled()) << "the placeholder is hidden";
    // Kept in a local because Scenery() gives null after PoolSegments, while the piece itself
    // lives on inactive.
    engine::GameObject* hedge = segment->Scenery();
    ASSERT_NE(hedge, nullptr);
    EXPECT_EQ(hedge->name(), "Hedge");
    EXPECT_EQ(hedge->transform().parent(), anchor);
    EXPECT_EQ(hedge->transform().localPosition(), engine::Vector3(0, 0, 0));

    track->PoolSegments();
    EXPECT_EQ(segment->Scenery(), nullptr);
    EXPECT_FALSE(hedge->activeSelf());
    EXPECT_EQ(pool->SceneryPool().size(), 3u) << "one piece per live segment, all back";
    EXPECT_EQ(track->CurrentSegments().size(), 3u) << "the segments themselves stay";

    // A 72-unit segment is out of camera once its start passes z = -72.
    segment->transform().SetPosition({0, 0, -72.0f});
    // The comparison is strict: at exactly -72 the segment still counts as seen, and 0.01 further
    // it does not.
    EXPECT_FALSE(segment->IsOutOfCamera());
    segment->transform().SetPosition({0, 0, -72.01f});
    EXPECT_TRUE(segment->IsOutOfCamera());
}

}  // namespace
