/*
 * Places one coin on each call, with no chance roll: pooled or freshly cloned under this marker,
 * then shifted from the marker's position onto a lane.
 */
#include "track/CoinSpawner.h"

#include "platform/core/Log.h"
#include "platform/object/GameObject.h"
#include "track/InstancePool.h"

void CoinSpawner::SpawnItem() {
    InstancePool* pool = InstancePool::Instance();
    if (!pool) {
        engine::Log::Error("CoinSpawner '{}' found no InstancePool; add one to the game scene", name());
        return;
    }
    engine::GameObject* coin = pool->GetCoin(transform().position(), &transform());
    if (coin) coin->transform().SetPosition(FixLanePosition(coin->transform().position()));
}
