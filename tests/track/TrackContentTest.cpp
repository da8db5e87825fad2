#include "TrackFixture.h"

namespace {

using TrackContentTest = TrackFixture;

// The shipped zones and segment templates load cleanly and stream for a while.
TEST_F(TrackContentTest, ShippedZonesAndSegmentsLoadAndStream) {
    engine::LogCapture log;
    // The shipped segments carry obstacle volumes.
    engine.AddSystem<engine::PhysicsWorld>(engine::SystemOrder::Physics);
    AddPrefab("PoolCoin", {{"name", "PoolCoin"}});
    auto* poolObject = engine::GameObject::Create("InstancePool");
    poolObject->SetActive(false);
    auto* pool = poolObject->AddComponent<InstancePool>();
    pool->coinTemplate = engine::Resources::Load<engine::Prefab>("PoolCoin");
    pool->coinEffectTemplate = pool->coinTemplate;
    pool->candyTemplates = {pool->coinTemplate};
    pool->boostTemplate = pool->coinTemplate;
    pool->sceneryTemplates = {engine::Resources::Load<engine::Prefab>("track/Hedge")};
    poolObject->SetActive(true);

    const auto zone = [](const char* name) {
        auto z = engine::Resources::Load<Zone>(name);
        EXPECT_NE(z, nullptr) << "assets/data/" << name << ".json";
        return z;
    };
    std::vector<WorldZone> worlds(2);
    worlds[0].zones = {zone("Zone_Glimmerton_Start"), zone("Zone_Glimmerton_Main")};
    worlds[1].zones = {zone("Zone_BurrowbyPark_Start"), zone("Zone_BurrowbyPark_Main")};
    for (WorldZone& w : worlds) {
        w.tutorialZone = zone("Zone_Tutorial");
        w.boostTransitionZone = zone("Zone_BoostLanding");
        ASSERT_TRUE(w.zones[1]->RandomizeSegments()) << "the last zone of a world repeats by drawing";
    }
    EXPECT_EQ(worlds[0].zones[0]->name(), "Zone_Glimmerton_Start");
    EXPECT_FLOAT_EQ(worlds[0].zones[1]->StartSpeed(), 12.0f);

    SegmentManager* track = MakeManager(std::move(worlds));
    track->_boostCoinTemplates = {engine::Resources::Load<engine::Prefab>("track/BoostCoinTrail")};
    Frame();
    game->currentGameStatus = GameStatus::running;
    Frames(2000);
    EventManager::TriggerEvent(Events::StartFlying);
    Frames(1000);
    EXPECT_EQ(track->CurrentSegments().size(), 3u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << (log.Entries().empty() ? "" : log.Entries()[0].text);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0) << (log.Entries().empty() ? "" : log.Entries()[0].text);
    EXPECT_FALSE(pool->SceneryPool().empty()) << "dropped segments handed their scenery back";
}

}  // namespace
