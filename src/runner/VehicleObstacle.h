#pragma once
// VehicleObstacle: a vehicle that drives toward the runner, closing in faster than the track moves.

#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/object/Transform.h"

class NPCCharacterSpawn;

class VehicleObstacle : public engine::Component {
    LANES_COMPONENT(VehicleObstacle)
public:
    // The runner's z as the vehicle assumes it.
    static constexpr float _characterZPos = 5.0f;
    // Vehicles never appear in the first segments of a zone.
    static constexpr int kFirstSegmentWithVehicles = 2;

    // Configuration.
    float _speedFactor = 1.0f;
    // The driver figure; may be empty.
    engine::Ref<NPCCharacterSpawn> _characterSpawn;
    engine::Ref<engine::Transform> _vehicleRoot;
    float _vehicleLength = 0.9688416f;

    // Kills the obstacle's running tweens (completing them) and knocks it back.
    void Hit();

    void Start() override;
    void FixedUpdate() override;
};
