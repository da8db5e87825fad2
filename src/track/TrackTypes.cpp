/*
 * Makes the track types known to the TypeRegistry. RegisterTrackTypes is the single entry point:
 * it calls the types that register themselves, then adds the light and spawner types directly.
 * Zone's call also installs its Resources loader.
 */
#include "track/Track.h"

#include "platform/object/TypeRegistry.h"

// The strings are the registered field names; renaming a member doesn't change them.
void WorldZone::RegisterType() {
    engine::TypeRegistry::Instance()
        .Register<WorldZone>()
        .Field("skyline", &WorldZone::skyline)
        .Field("zones", &WorldZone::zones)
        .Field("boostTransitionZone", &WorldZone::boostTransitionZone)
        .Field("tutorialZone", &WorldZone::tutorialZone);
}

void RegisterTrackTypes() {
    Zone::RegisterType();
    WorldZone::RegisterType();
    Segment::RegisterType();
    InstancePool::RegisterType();
    SegmentManager::RegisterType();
    SwitchToParty::RegisterType();
    WorldDistortionAnimator::RegisterType();
    LightManager::RegisterType();
    DanceFloorNPC::RegisterType();
    NPCCharacterSpawn::RegisterType();
    engine::TypeRegistry& registry = engine::TypeRegistry::Instance();
    registry.Register<GameSceneLight>().Method("OnGameStart", &GameSceneLight::OnGameStart);
    // Spawner goes in ahead of the three types that name it as their base.
    registry.Register<Spawner>();
    registry.RegisterDerived<CoinSpawner, Spawner>();
    registry.RegisterDerived<CandySpawner, Spawner>().Field("spawnChance", &CandySpawner::spawnChance);
    registry.RegisterDerived<BoostSpawner, Spawner>().Field("spawnChance", &BoostSpawner::spawnChance);
}
