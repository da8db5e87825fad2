#include "track/BoostSpawner.h"

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/object/GameObject.h"
#include "track/InstancePool.h"
#include "track/SegmentManager.h"

void BoostSpawner::SpawnItem() {
    const SegmentManager* track = SegmentManager::Instance();
    // NOTE: no draw is made while boosts are barred, so the random sequence does not depend on it.
    if (!track || !track->CanSpawnBoost()) return;
    if (!(engine::Random::Value() < spawnChance)) return;
    InstancePool* pool = InstancePool::Instance();
    if (!pool) {
        engine::Log::Error("BoostSpawner '{}' found no InstancePool; add one to the game scene", name());
        return;
    }
    pool->GetBoost(transform().position(), &transform());
}
