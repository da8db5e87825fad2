#pragma once
// CoinSpawner: places a pooled coin on the nearest lane.

#include "track/Spawner.h"

class CoinSpawner : public Spawner {
    LANES_COMPONENT(CoinSpawner)
public:
    void SpawnItem() override;
    engine::Color ItemDrawColor() const override { return engine::Color{1.0f, 0.92f, 0.016f, 1.0f}; }
};
