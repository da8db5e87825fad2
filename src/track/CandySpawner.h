#pragma once
// CandySpawner: with a chance, places a pooled candy-like pickup on the nearest lane.

#include "track/Spawner.h"

class CandySpawner : public Spawner {
    LANES_COMPONENT(CandySpawner)
public:
    void SpawnItem() override;

    // Configuration: 0..1.
    float spawnChance = 0.0f;
};
