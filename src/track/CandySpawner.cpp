/*
 * Rolls the chance, then takes a random candy from the pool as a child of this marker and shifts
 * it onto a lane.
 */
#include "track/CandySpawner.h"

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/object/GameObject.h"
#include "track/InstancePool.h"

void CandySpawner::SpawnItem() {
    // Strictly below: with a chance of 0.25, a draw of exactly 0.25 places nothing.
    if (!(engine::Random::Value() < spawnChance)) return;
    InstancePool* pool = InstancePool::Instance();
    if (!pool) {
        engine::Log::Error("CandySpawner '{}' found no InstancePool; add one to the game scene", name());
        return;
    }
    engine::GameObject* candy = pool->GetCandy(transform().position(), &transform());
    if (candy) candy->transform().SetPosition(FixLanePosition(candy->transform().position()));
}
