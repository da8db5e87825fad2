/*
 * Runs the real zones and segment templates through a SegmentManager for a minute of game time and
 * expects a log without errors or warnings. The pool and both worlds are filled by hand before the
 * manager wakes, then the run is switched on, streamed on the ground and finally in flight. The
 * log capture opens before the first asset loads, so loading problems count as well.
 */
#include "TrackFixture.h"

#include "game_flow/GameTypes.h"
#include "platform/particles/Particles.h"

namespace {

using TrackContentTest = TrackFixture;

// The shipped zones and segment templates load cleanly and stream for a while.
TEST_F(TrackContentTest, ShippedZonesAndSegmentsLoadAndStream) {
    // The shipped segments carry obstacles, pickups, challenge volumes and note emitters.
    engine::RegisterParticleTypes();
    RegisterGameTypes();
    engine::LogCapture log;
    engine.AddSystem<engine::PhysicsWorld>(engine::SystemOrder::Physics);
    engine.AddSystem<engine::ParticleManager>(engine::SystemOrder::Particles);
    AddPrefab("PoolCoin", {{"name", "PoolCoin"}});
    auto* poolObject = engine::GameObject::Create("InstancePool");
    // Inactive until its templates are set, so that it wakes with them in place.
    poolObject->SetActive(false);
    auto* pool = poolObject->AddComponent<InstancePool>();
    pool->coinTemplate = engine::Resources::Load<engine::Prefab>("PoolCoin");
    // One bare prefab serves as coin, effect, candy and boost alike, since only the scenery pieces
    // need to be the shipped ones.
    pool->coinEffectTemplate = pool->coinTemplate;
    pool->candyTemplates = {pool->coinTemplate};
    pool->boostTemplate = pool->coinTemplate;
    for (const char* piece : {"TownHouses", "ShopFronts", "TownHousesLit", "Hedge", "ParkTrees", "PartyTents"}) {
        pool->sceneryTemplates.push_back(engine::Resources::Load<engine::Prefab>(std::string("track/scenery/") + piece));
    }
    poolObject->SetActive(true);

    const auto zone = [](const char* name) {
        auto z = engine::Resources::Load<Zone>(name);
        EXPECT_NE(z, nullptr) << "assets/data/" << name << ".json";
        return z;
    };
    std::vector<WorldZone> worlds(2);
    const char* names[2][4] = {{"Start", "Streets", "Rush", "Gauntlet"}, {"Start", "Meadow", "Party", "Finale"}};
    const char* worldNames[2] = {"Glimmerton", "BurrowbyPark"};
    for (int w = 0; w < 2; ++w) {
        const std::string prefix = std::string("Zone_") + worldNames[w] + "_";
        // The parts join into an asset name such as Zone_Glimmerton_Start.
        for (const char* z : names[w]) worlds[w].zones.push_back(zone((prefix + z).c_str()));
        worlds[w].tutorialZone = zone((prefix + "Tutorial").c_str());
        worlds[w].boostTransitionZone = zone((prefix + "Landing").c_str());
        ASSERT_TRUE(worlds[w].zones.back()->RandomizeSegments()) << "the last zone of a world repeats by drawing";
        // Each zone is faster than the one before.
        for (std::size_t i = 1; i < worlds[w].zones.size(); ++i) {
            EXPECT_GT(worlds[w].zones[i]->StartSpeed(), worlds[w].zones[i - 1]->StartSpeed()) << prefix << names[w][i];
        }
    }
    EXPECT_EQ(worlds[0].zones[0]->name(), "Zone_Glimmerton_Start");

    SegmentManager* track = MakeManager(std::move(worlds));
    track->_boostCoinTemplates = {engine::Resources::Load<engine::Prefab>("track/BoostCoinTrail"),
                                  engine::Resources::Load<engine::Prefab>("track/BoostCoinTrailZigzag")};
    Frame();
    game->currentGameStatus = GameStatus::running;
    // 2000 steps of 0.02 s make 40 s of running; the flight below adds 20 s.
    Frames(2000);
    EventManager::TriggerEvent(Events::StartFlying);
    Frames(1000);
    EXPECT_EQ(track->CurrentSegments().size(), 3u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << (log.Entries().empty() ? "" : log.Entries()[0].text);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0) << (log.Entries().empty() ? "" : log.Entries()[0].text);
    // Scenery returns to the pool when a segment is dropped, so a filled pool also shows that the
    // track moved on far enough to drop some.
    EXPECT_FALSE(pool->SceneryPool().empty()) << "dropped segments handed their scenery back";
}

}  // namespace
