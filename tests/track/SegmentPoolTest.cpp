/*
 * Drives a segment pool and a track manager through simulated frames, and checks when copies of
 * prefabs are built, handed out, taken back and destroyed. The fixture registers the component
 * types and a "Kit" prefab, and the tests add zones and a manager on top of it. The usual path is
 * to let frames pass out of a run so that copies get built, then set the game status to running or
 * fire an event, and compare free counts, object identity and allocation counts. The pool is
 * reached through a shared instance that outlives a manager, so tests that loop over several cases
 * drop the manager and destroy the pool between them.
 */
#include "TrackFixture.h"

#include "challenges/ChallengeTrigger.h"
#include "platform/render/Light.h"
#include "platform/scene/Instantiate.h"
#include "pickups/Pickups.h"
#include "platform/scene/detail/PrefabBuilder.h"
#include "support/AllocationCounter.h"
#include "track/SegmentPool.h"
#include "util/Util.h"

namespace {

// Counts its lifecycle callbacks, so a test sees what a laid segment went through.
class LifeProbe : public engine::Component {
    LANES_COMPONENT(LifeProbe)
public:
    int awakes = 0;
    int enables = 0;
    int starts = 0;
    // The counters are not reset here, so they add up over the object's whole life: one
    // instantiation and one later lay from the pool read 2.
    void Awake() override { ++awakes; }
    void OnEnable() override { ++enables; }
    void Start() override { ++starts; }
};

// Holds the "Kit" prefab and the helpers that look into a built copy of it. The tests that need no
// Kit still use it for the type registration and the track helpers of the base fixture.
class SegmentPoolTest : public TrackFixture {
protected:
    // The base set-up runs first. The types are registered ahead of AddPrefab because the Kit
    // description refers to its components by type name.
    void SetUp() override {
        TrackFixture::SetUp();
        RegisterChallengeTypes();
        RegisterUtilTypes();
        engine::TypeRegistry::Instance().Register<LifeProbe>();
        // A piece of track with something of each kind a run changes.
        AddPrefab("Kit", {{"name", "Kit"},
                          {"components", {{{"type", "Segment"}, {"length", 72.0f}}, {{"type", "LifeProbe"}}}},
                          {"children",
                           {{{"name", "Van"},
                             {"position", {2.0f, 0.0f, 30.0f}},
                             {"components", {{{"type", "ChallengeTrigger"}, {"triggerType", "Van"}}}}},
                            {{"name", "Lamp"}, {"components", {{{"type", "Light"}, {"intensity", 1.5f}}}}},
                            {{"name", "Hint"}, {"active", false}},
                            {{"name", "Props"},
                             {"components", {{{"type", "RandomObjectEnabler"}, {"randomObjects", {"Props/A", "Props/B", "Props/C"}}}}},
                             {"children", {{{"name", "A"}}, {{"name", "B"}}, {{"name", "C"}}}}}}}});
        parent = &engine::GameObject::Create("Segments")->transform();
    }

    // The path is relative to root and separated by slashes, as in "Props/A". The result is null
    // when nothing lies there, which one test uses to show that an added object is gone.
    engine::GameObject* Child(engine::GameObject& root, std::string_view path) {
        return engine::detail::PrefabBuilder::FindPath(root, path);
    }
    // Objects of that name in the world, inactive ones included.
    static int ObjectsNamed(std::string_view name) {
        // Names are compared whole, so clones must be asked for with their "(Clone)" suffix.
        // Copies lying inactive in the pool count too, which lets a test prove that no further
        // clone was made anywhere.
        int n = 0;
        engine::GameObject::VisitWorld(
            [&](engine::GameObject& go) {
                n += go.name() == name ? 1 : 0;
                return true;
            },
            true);
        return n;
    }
    // Reads each prop's own flag, not its state in the hierarchy, so a switched-off segment does
    // not change the result. The root must still have all three props, because the lookups are
    // used without a null check.
    int ActiveProps(engine::GameObject& root) {
        int n = 0;
        for (const char* p : {"Props/A", "Props/B", "Props/C"}) n += Child(root, p)->activeSelf() ? 1 : 0;
        return n;
    }

    // Stands in the place of the track's segment container: hand-made copies are instantiated
    // under it, and Take is given it as the new parent.
    engine::Transform* parent = nullptr;
};

// Changes one thing of each kind on a live copy, gives it back and takes it again. The pointers
// into the segment stay usable throughout because the same objects are reset and reused, not
// rebuilt.
TEST_F(SegmentPoolTest, AKeptSegmentIsLaidAgainAsItsTemplateBuildsIt) {
    const auto kit = engine::Resources::Load<engine::Prefab>("Kit");
    SegmentPool& pool = SegmentPool::Acquire();
    // The copy is made with a plain Instantiate, so this also shows that the pool accepts a
    // segment it did not build itself.
    engine::GameObject* segment = engine::Instantiate(*kit, parent);
    // The props are chosen during this frame at the latest; the next check relies on exactly one
    // of the three being active.
    Frame();
    ASSERT_EQ(ActiveProps(*segment), 1);
    // A run goes through it: the van is jumped on, the lamp fades, the hint shows, the props are
    // switched about, the manager marks it a landing and a figure is hung in it.
    auto* van = Child(*segment, "Van")->GetComponent<ChallengeTrigger>();
    van->Fire();
    ASSERT_FALSE(van->isEnabled());
    // The trigger has two separate states: isEnabled(), which Fire has already turned off, and the
    // component's own enabled flag, cleared here. Both must be back after the next Take, and they
    // are checked one by one.
    van->SetEnabled(false);
    Child(*segment, "Van")->transform().SetLocalPosition({-2.0f, 1.0f, 0.0f});
    Child(*segment, "Lamp")->GetComponent<engine::Light>()->SetIntensity(0.0f);
    Child(*segment, "Hint")->SetActive(true);
    for (const char* p : {"Props/A", "Props/B", "Props/C"}) Child(*segment, p)->SetActive(true);
    segment->GetComponent<Segment>()->SetIsBoostLandingSegment(true);
    engine::GameObject::Create("Figure", &Child(*segment, "Van")->transform());

    // Giving the segment back switches it off and counts it as free at once; both are checked
    // before another frame runs.
    pool.Give(*segment);
    EXPECT_FALSE(segment->activeSelf());
    EXPECT_EQ(pool.FreeCount(*kit), 1);
    // The added figure is looked for only after a full frame, so its removal does not have to be
    // immediate.
    Frame();
    EXPECT_EQ(Child(*segment, "Van/Figure"), nullptr) << "what the run added is gone";

    // Comparing addresses is what tells a reused copy from a fresh clone. The position 144 is two
    // Kit lengths of 72, well away from where the segment was first made.
    ASSERT_EQ(pool.Take(*kit, *parent, {0.0f, 0.0f, 144.0f}), segment) << "the kept copy, not a new clone";
    EXPECT_EQ(pool.FreeCount(*kit), 0);
    EXPECT_TRUE(segment->activeInHierarchy());
    EXPECT_FLOAT_EQ(segment->transform().localPosition().z, 144.0f);
    // The start count is read after a frame has passed, as it was for the first instantiation.
    // Each counter then reads 2: one from Instantiate and one from Take.
    Frame();
    const auto* probe = segment->GetComponent<LifeProbe>();
    EXPECT_EQ(probe->awakes, 2);
    EXPECT_EQ(probe->enables, 2);
    EXPECT_EQ(probe->starts, 2) << "a fresh clone's callbacks, once more";
    EXPECT_TRUE(van->enabled());
    EXPECT_TRUE(van->isEnabled()) << "the trigger counts again";
    EXPECT_EQ(Child(*segment, "Van")->transform().localPosition(), (engine::Vector3{2.0f, 0.0f, 30.0f}));
    EXPECT_FLOAT_EQ(Child(*segment, "Lamp")->GetComponent<engine::Light>()->intensity(), 1.5f);
    EXPECT_FALSE(Child(*segment, "Hint")->activeSelf());
    EXPECT_EQ(ActiveProps(*segment), 1) << "the props are chosen again";
}

TEST_F(SegmentPoolTest, ASegmentMissingAPieceOfItsTemplateIsNotKept) {
    const auto kit = engine::Resources::Load<engine::Prefab>("Kit");
    SegmentPool& pool = SegmentPool::Acquire();
    engine::GameObject* segment = engine::Instantiate(*kit, parent);
    Frame();
    // As a hand-placed pickup does when it goes back to its pool.
    Child(*segment, "Lamp")->transform().SetParent(nullptr);
    // A Ref turns null when its object is destroyed, so it can be asked after the frame in which a
    // raw pointer might already dangle.
    const engine::Ref<engine::GameObject> kept = segment;
    pool.Give(*segment);
    Frame();
    EXPECT_EQ(kept.Get(), nullptr);
    // With no free copy Take returns null and does not build one, so a null here also proves that
    // the incomplete segment never reached the free list.
    EXPECT_EQ(pool.Take(*kit, *parent, {}), nullptr);
}

TEST_F(SegmentPoolTest, TheTrackBuildsAheadOutOfARunAndLaysKeptSegmentsWithoutHeapCalls) {
    auto zone = MakeZone("Kits", {{"segmentCount", 0}, {"startSpeed", 40}, {"primarySegmentTemplates", {"Kit", "SegA"}}});
    SegmentManager* track = MakeManager({World({zone})});
    const auto kit = engine::Resources::Load<engine::Prefab>("Kit");
    const auto segA = engine::Resources::Load<engine::Prefab>("SegA");
    Frame();
    SegmentPool* pool = SegmentPool::Instance();
    ASSERT_NE(pool, nullptr);
    // Free counts cannot be negative, so a sum of 0 means that both templates have none.
    EXPECT_EQ(pool->FreeCount(*kit) + pool->FreeCount(*segA), 0) << "nothing is built in the first frames";
    Frames(8);
    EXPECT_EQ(pool->FreeCount(*kit), SegmentManager::kCopiesAhead);
    EXPECT_EQ(pool->FreeCount(*segA), SegmentManager::kCopiesAhead) << "and no more";

    game->currentGameStatus = GameStatus::running;
    // Remembers the oldest segment so that the end of the test can tell "dropped and kept" from
    // "dropped and destroyed": only the latter would empty the Ref.
    const engine::Ref<Segment> first = track->CurrentSegments().front().Get();
    int laid = 0;
    // The highest allocation count among the frames that laid a segment. With lays counted from 1
    // to 12, the condition below lets lays 5 to 12 contribute.
    std::size_t worst = 0;
    // The frame limit ends the loop if the track stops laying; the check for 12 lays after it then
    // fails instead of the test hanging.
    for (int frame = 0; frame < 3000 && laid < 12; ++frame) {
        const Segment* newest = track->CurrentSegments().back().Get();
        // Created right before the frame so that it covers that frame's work and not the set-up or
        // the earlier frames.
        AllocationCounter counter;
        Frame();
        // A lay is recognised by a new last segment. Frames without one are left out of both the
        // lay count and the allocation figure.
        if (track->CurrentSegments().back().Get() == newest) continue;
        ++laid;
        // The first lays may need a second copy of a template; later ones reuse what was dropped.
        if (laid > 4) worst = std::max(worst, counter.Count());
    }
    ASSERT_EQ(laid, 12);
    EXPECT_NE(first.Get(), nullptr) << "a dropped segment is kept";
    EXPECT_LE(worst, 20u);
    EXPECT_EQ(track->CurrentSegments().size(), 3u);
}

// One run may cross every zone, and a run may start before the menu has built all of it.
TEST_F(SegmentPoolTest, ARunStartedEarlyWaitsForEveryZoneAndCrossesThemAllWithoutAClone) {
    std::vector<std::shared_ptr<Zone>> zones;
    const std::vector<const char*> names = {"SegA", "SegB", "SegC", "SegD"};
    for (const char* name : names) {
        zones.push_back(MakeZone(std::string("Z") + name,
                                 {{"segmentCount", 2}, {"startSpeed", 40}, {"primarySegmentTemplates", {name}}}));
    }
    SegmentManager* track = MakeManager({World(zones)});
    // Uses the pool instance without a null check, so it may be called only once a manager has
    // brought the pool into being.
    const auto freeOf = [](const char* name) {
        return SegmentPool::Instance()->FreeCount(*engine::Resources::Load<engine::Prefab>(name));
    };
    Frame();
    // The last zone's template stands for work that is still outstanding when the run begins.
    ASSERT_EQ(freeOf("SegD"), 0) << "nothing is built in the first frames";

    game->currentGameStatus = GameStatus::running;
    // No frame passes between the event and the counts below, so the missing copies for all four
    // zones must be built inside the event call itself.
    EventManager::TriggerEvent(Events::GameStart);
    for (const char* name : names) EXPECT_EQ(freeOf(name), SegmentManager::kCopiesAhead) << name;

    int laid = 0;
    std::size_t worst = 0;
    // Runs on until both goals are met: zone index 3, the last of four, and at least 12 lays.
    // Either one alone would not stop the loop.
    for (int frame = 0; frame < 6000 && (track->CurrentZoneIdx() < 3 || laid < 12); ++frame) {
        const Segment* newest = track->CurrentSegments().back().Get();
        AllocationCounter counter;
        Frame();
        if (track->CurrentSegments().back().Get() == newest) continue;
        ++laid;
        // Unlike in the test above, the first lays count as well, because every template already
        // has its full stock when the run starts.
        worst = std::max(worst, counter.Count());
    }
    ASSERT_EQ(track->CurrentZoneIdx(), 3) << "the run reached the last zone";
    EXPECT_LE(worst, 20u) << "a lay built a copy";
}

TEST_F(SegmentPoolTest, TheTutorialsSegmentsAreBuiltAheadOnlyWhileTheTutorialIsToBePlayed) {
    // Created once, before either manager, and changed in the loop, so each manager is made with
    // the flag already set for its case.
    auto* profile = engine::GameObject::Create("PlayerManager")->AddComponent<PlayerManager>();
    for (const bool complete : {false, true}) {
        SCOPED_TRACE(complete ? "tutorial complete" : "tutorial incomplete");
        profile->IsTutorialComplete = complete;
        auto z0 = MakeZone("Z0", {{"segmentCount", 2}, {"startSpeed", 40}, {"primarySegmentTemplates", {"SegA"}}});
        auto z1 = MakeZone("Z1", {{"segmentCount", 2}, {"startSpeed", 40}, {"primarySegmentTemplates", {"SegB"}}});
        auto tutorial = MakeZone("Tutorial", {{"segmentCount", 1}, {"primarySegmentTemplates", {"Land"}}});
        SegmentManager* track = MakeManager({World({z0, z1}, tutorial)});
        // Two zones: the first menu already reaches every template of the world.
        Frames(40);
        SegmentPool* pool = SegmentPool::Instance();
        ASSERT_NE(pool, nullptr);
        EXPECT_EQ(pool->FreeCount(*engine::Resources::Load<engine::Prefab>("SegB")), SegmentManager::kCopiesAhead);
        // The tutorial zone is the only one that names "Land", so its free count shows directly
        // whether the tutorial was built ahead.
        EXPECT_EQ(pool->FreeCount(*engine::Resources::Load<engine::Prefab>("Land")),
                  complete ? 0 : SegmentManager::kCopiesAhead);
        DropManager(track);
        // Without this the "Land" copies built in the incomplete case would still be in the pool
        // for the complete case, which expects 0.
        engine::Object::DestroyImmediate(&pool->gameObject());
    }
}

TEST_F(SegmentPoolTest, SecondarySegmentsAreBuiltAheadOnlyWhereARunMayDrawThem) {
    // One case: the chance of drawing a secondary segment, whether secondaries are forced later,
    // and the number of free "SegB" copies expected at the end.
    struct Row {
        const char* what;
        float probability;
        bool forced;  // only secondaries used, switched on after the first menu
        int expected;
    };
    const auto segB = engine::Resources::Load<engine::Prefab>("SegB");
    constexpr int kBoth = SegmentManager::kCopiesAhead;
    for (const Row& row : {Row{"never drawn", 0.0f, false, 0}, Row{"drawn by chance", 0.25f, false, kBoth},
                           Row{"switched to", 0.0f, true, kBoth}}) {
        SCOPED_TRACE(row.what);
        auto zone = MakeZone("Kits", {{"segmentCount", 0},
                                      {"startSpeed", 40},
                                      {"probabilityOfSecondary", row.probability},
                                      {"primarySegmentTemplates", {"SegA"}},
                                      {"secondarySegmentTemplates", {"SegB"}}});
        SegmentManager* track = MakeManager({World({zone})});
        Frames(20);
        SegmentPool* pool = SegmentPool::Instance();
        ASSERT_NE(pool, nullptr);
        // With a probability of 0 the secondary template has no copies at first. Switching the
        // track over afterwards must make it build them, within the next 20 frames.
        if (row.forced) {
            EXPECT_EQ(pool->FreeCount(*segB), 0);
            track->OnlyUseSecondaries(true);
            Frames(20);
        }
        // Holds in every case, the forced one included: copies of the primary template that were
        // already built are not thrown away by the switch.
        EXPECT_EQ(pool->FreeCount(*engine::Resources::Load<engine::Prefab>("SegA")), SegmentManager::kCopiesAhead);
        EXPECT_EQ(pool->FreeCount(*segB), row.expected);
        DropManager(track);
        // The "drawn by chance" case leaves free "SegB" copies behind, while the case after it
        // starts by expecting 0, so the pool must not be carried over.
        engine::Object::DestroyImmediate(&pool->gameObject());
    }
}

TEST_F(SegmentPoolTest, ABoostLandingNoZoneLaysIsBuiltAheadOnceAndLaidFromThePoolOnEveryBoost) {
    const auto land = engine::Resources::Load<engine::Prefab>("Land");
    // Counts live and kept copies together, so a result of 1 means that the same object served
    // every landing.
    const auto clonesOfLand = [] { return ObjectsNamed("Land(Clone)"); };
    for (const bool zoned : {true, false}) {
        SCOPED_TRACE(zoned ? "a zone lays it too" : "only the boost lays it");
        const nlohmann::json templates = zoned ? nlohmann::json{"SegA", "Land"} : nlohmann::json{"SegA"};
        auto zone = MakeZone("Kits", {{"segmentCount", 0}, {"startSpeed", 40}, {"primarySegmentTemplates", templates}});
        WorldZone world = World({zone});
        world.boostTransitionZone = MakeZone("Landing", {{"primarySegmentTemplates", {"Land"}}});
        SegmentManager* track = MakeManager({world});
        Frames(20);
        SegmentPool* pool = SegmentPool::Instance();
        ASSERT_NE(pool, nullptr);
        EXPECT_EQ(pool->FreeCount(*engine::Resources::Load<engine::Prefab>("SegA")), SegmentManager::kCopiesAhead);
        // A landing that a zone also lays gets the normal stock and nothing on top. One that only
        // the boost uses gets a single copy, which therefore has to come back before the next
        // boost.
        EXPECT_EQ(pool->FreeCount(*land), zoned ? SegmentManager::kCopiesAhead : 1);
        if (!zoned) {
            // Two boosts as a run has them, the second once the track allows one again.
            game->currentGameStatus = GameStatus::running;
            // The first boost shows that the copy built ahead is used; only the second shows that
            // it returned to the pool and was laid again.
            for (int boost = 0; boost < 2; ++boost) {
                ASSERT_TRUE(RunUntil([&] { return track->CanSpawnBoost(); }));
                EventManager::TriggerEvent(Events::StartFlying);
                // Waits until the newest segment is marked as the landing. The null check is there
                // because a segment reference can be empty.
                ASSERT_TRUE(RunUntil([&] {
                    const Segment* newest = track->CurrentSegments().back().Get();
                    return newest && newest->IsBoostLandingSegment();
                })) << "boost " << boost;
                // Ends the flight only after the landing is on the track; the next pass then waits
                // for CanSpawnBoost before it starts another.
                EventManager::TriggerEvent(Events::EndFlying);
                EXPECT_EQ(clonesOfLand(), 1) << "boost " << boost << " landed on the kept copy";
            }
            game->currentGameStatus = GameStatus::pregame;
        }
        DropManager(track);
        engine::Object::DestroyImmediate(&pool->gameObject());
    }
}

TEST_F(SegmentPoolTest, OutOfARunTheScenerySegmentsDressWithIsReadyForEveryLiveSegment) {
    AddPrefab("Skyline", {{"name", "Skyline"}});
    AddPrefab("Dressed", {{"name", "Dressed"},
                          {"components", {{{"type", "Segment"}, {"sceneryRoot", "Anchor"}}}},
                          {"children", {{{"name", "Anchor"}}}}});
    auto* poolObject = engine::GameObject::Create("InstancePool");
    // The object stays inactive until its template list is filled, so that the component does not
    // come to life with an empty list.
    poolObject->SetActive(false);
    auto* pool = poolObject->AddComponent<InstancePool>();
    pool->sceneryTemplates = {engine::Resources::Load<engine::Prefab>("Skyline")};
    poolObject->SetActive(true);
    auto zone = MakeZone("Dressed", {{"segmentCount", 0},
                                     {"startSpeed", 40},
                                     {"primarySegmentTemplates", {"Dressed"}},
                                     {"sceneryTemplates", {"Skyline"}}});
    SegmentManager* track = MakeManager({World({zone})});
    Frames(12);
    // Gives the number of live segments wearing scenery and the number of pieces lying free.
    // Checking the pair shows that the total stays at four and also where the pieces are.
    const auto wornAndFree = [&] {
        int worn = 0;
        for (const auto& ref : track->CurrentSegments()) worn += ref.Get()->Scenery() ? 1 : 0;
        return std::make_pair(worn, static_cast<int>(pool->SceneryPool().size()));
    };
    // Three live segments wear three pieces; one spare covers a lay while the oldest still wears its own.
    EXPECT_EQ(wornAndFree(), std::make_pair(3, 1));

    game->currentGameStatus = GameStatus::running;
    // This pointer is only compared, never followed, so it does not matter what becomes of the
    // segment after it is dropped.
    const Segment* first = track->CurrentSegments().front().Get();
    ASSERT_TRUE(RunUntil([&] { return track->CurrentSegments().front().Get() != first; }, 400));
    // Lets the run go on past the first drop, so that the pieces have to change hands and the pair
    // is not just read right after one lay.
    Frames(100);
    EXPECT_EQ(wornAndFree(), std::make_pair(3, 1)) << "the lays were dressed without a new piece";
}

TEST_F(SegmentPoolTest, ABoostsCoinTrailsAreBuiltAheadAndGoBackWithTheirSegmentToBeLaidAgain) {
    RegisterPickupTypes();
    AddPrefab("Coin", {{"name", "Coin"}, {"components", {{{"type", "CoinCollectable"}}}}});
    AddPrefab("CoinTrail", {{"name", "CoinTrail"},
                            {"children", {{{"name", "Coin0"}, {"components", {{{"type", "CoinSpawner"}}}}}}}});
    auto* poolObject = engine::GameObject::Create("InstancePool");
    // As with the scenery, the coin template is set while the object is inactive, before the
    // component can start using it.
    poolObject->SetActive(false);
    poolObject->AddComponent<InstancePool>()->coinTemplate = engine::Resources::Load<engine::Prefab>("Coin");
    poolObject->SetActive(true);
    auto zone = MakeZone("Kits", {{"segmentCount", 0}, {"startSpeed", 40}, {"primarySegmentTemplates", {"SegA"}}});
    SegmentManager* track = MakeManager({World({zone})});
    const auto trail = engine::Resources::Load<engine::Prefab>("CoinTrail");
    // Set after the manager exists but before any frame runs here, so the building ahead during
    // the next 12 frames already sees the trail.
    track->_boostCoinTemplates = {trail};
    const auto trailsMade = [] { return ObjectsNamed("CoinTrail(Clone)"); };
    Frames(12);
    SegmentPool* pool = SegmentPool::Instance();
    constexpr int kTrails = SegmentManager::kLiveSegments;
    EXPECT_EQ(pool->FreeCount(*trail), kTrails) << "one for each live segment, built ahead";

    game->currentGameStatus = GameStatus::running;
    EventManager::TriggerEvent(Events::StartFlying);
    // Read without a frame in between: the trails are hung on the segments within the event call,
    // not during a later update.
    EXPECT_EQ(pool->FreeCount(*trail), kTrails - 2) << "the two segments ahead took kept copies";
    Frame();
    // Index 0 is the oldest live segment, so index 1 is the nearest of the two ahead that received
    // a trail.
    const Segment* ahead = track->CurrentSegments()[1].Get();
    engine::Transform* laid = ahead->transform().Find("CoinTrail(Clone)");
    ASSERT_NE(laid, nullptr);
    EXPECT_EQ(laid->Find("Coin0")->childCount(), 1) << "its spawner woke and took a coin";
    const engine::Ref<engine::GameObject> kept = &laid->gameObject();

    // The whole boost section flies on the kept copies; a dropped trail gives its coin back.
    const auto onShelf = [&] { return kept.Get() && !kept->activeInHierarchy(); };
    // Waits until this trail and all the others are free again. The clone count is checked on
    // every frame, so a surplus trail is caught in the frame it appears.
    for (int frame = 0; frame < 3000 && !(onShelf() && pool->FreeCount(*trail) == kTrails); ++frame) {
        Frame();
        ASSERT_LE(trailsMade(), kTrails) << "a trail was cloned at frame " << frame;
    }
    ASSERT_TRUE(onShelf()) << "the trail went back to the pool, not to the bin";
    // Following the raw pointer is sound here because the assertion before it has shown that the
    // trail still exists.
    EXPECT_EQ(laid->Find("Coin0")->childCount(), 0);

    EventManager::TriggerEvent(Events::EndFlying);
    EventManager::TriggerEvent(Events::StartFlying);
    EXPECT_EQ(pool->FreeCount(*trail), kTrails - 2) << "the next take-off lays kept trails again";
    Frame();
    EXPECT_EQ(trailsMade(), kTrails);
    // This may be a different copy from the one watched above; what matters is that a reused trail
    // fills its spawner a second time.
    const engine::Transform* again = track->CurrentSegments()[1].Get()->transform().Find("CoinTrail(Clone)");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Find("Coin0")->childCount(), 1) << "laid again, it spawns its coin again";
}
}  // namespace

TEST_F(SegmentPoolTest, AtTheSceneSwapLiveSegmentsFillWhatThePoolLacksAndTheNextSceneLaysThem) {
    auto zone = MakeZone("Kits", {{"segmentCount", 0}, {"startSpeed", 40}, {"primarySegmentTemplates", {"Kit"}}});
    SegmentManager* track = MakeManager({World({zone})});
    const auto kit = engine::Resources::Load<engine::Prefab>("Kit");
    Frames(8);
    SegmentPool* pool = SegmentPool::Instance();
    ASSERT_NE(pool, nullptr);
    ASSERT_EQ(pool->FreeCount(*kit), SegmentManager::kCopiesAhead);
    // One free copy gone (laid elsewhere): the pool lacks one.
    engine::Object::DestroyImmediate(pool->Take(*kit, *parent, {0.0f, 0.0f, 0.0f}));
    // The references are copied because the manager's own list shrinks at the swap. Each copy goes
    // empty if its segment is destroyed.
    std::vector<engine::Ref<Segment>> live(track->CurrentSegments().begin(), track->CurrentSegments().end());
    ASSERT_EQ(live.size(), 3u);

    // Fires the swap signal by hand while the manager still has its three segments. One fills the
    // gap, which leaves two on the track.
    Vellicor::TransitonScreen::WillSwapGameScene()();
    EXPECT_EQ(pool->FreeCount(*kit), SegmentManager::kCopiesAhead) << "one live segment filled the gap, no more";
    EXPECT_EQ(track->CurrentSegments().size(), 2u);
    // Stands for the old scene going away: the two segments still on the track are destroyed,
    // while the pool and the one it took live on.
    DropManager(track);
    std::vector<const engine::GameObject*> kept;
    for (const auto& segment : live) {
        if (segment.Get()) kept.push_back(&segment->gameObject());
    }
    ASSERT_EQ(kept.size(), 1u) << "the kept one outlives the scene, the others go with it";

    SegmentManager* next = MakeManager({World({zone})});
    // Time enough for the new manager to lay its three segments, partly from the pool, and then
    // bring the stock back to its full number.
    Frames(8);
    ASSERT_EQ(next->CurrentSegments().size(), 3u);
    int laidKept = 0;
    for (const auto& laid : next->CurrentSegments()) {
        EXPECT_TRUE(laid->gameObject().activeInHierarchy());
        // Comparing with the front is valid because exactly one kept segment was asserted above.
        // That object is still alive, so no new segment can share its address.
        laidKept += &laid->gameObject() == kept.front() ? 1 : 0;
    }
    EXPECT_EQ(laidKept, 1) << "the next scene lays the kept one again";
    EXPECT_EQ(pool->FreeCount(*kit), SegmentManager::kCopiesAhead);
}
