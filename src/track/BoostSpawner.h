#pragma once
// BoostSpawner: when the track allows a boost, with a chance, places a pooled soda boost where
// the marker stands (no lane snap).

#include "track/Spawner.h"

class BoostSpawner : public Spawner {
    LANES_COMPONENT(BoostSpawner)
public:
    void SpawnItem() override;
    engine::Color ItemDrawColor() const override { return engine::Color{0.0f, 0.0f, 1.0f, 1.0f}; }
    float ItemDrawRadius() const override { return 1.0f; }

    // Configuration: 0..1.
    float spawnChance = 0.0f;
};
