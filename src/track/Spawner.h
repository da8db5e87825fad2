#pragma once
// Spawner: base of the spawn markers in segment templates; when first active a marker asks the
// pool for its item and hangs it under itself, once in its life.

#include "platform/core/Math.h"
#include "platform/object/Component.h"

class Spawner : public engine::Component {
    LANES_COMPONENT(Spawner)
public:
    static constexpr float kLaneWidth = 2.0f;

    virtual void SpawnItem() = 0;
    // How the marker is drawn in the authoring view: a sphere of this colour and radius.
    virtual engine::Color ItemDrawColor() const { return engine::Color{1.0f, 0.0f, 0.0f, 1.0f}; }
    virtual float ItemDrawRadius() const { return 0.4f; }

    void Start() override { SpawnItem(); }

protected:
    // `pos` with x on the nearest lane (-2, 0 or +2); exactly ±1 goes to the middle lane.
    static engine::Vector3 FixLanePosition(const engine::Vector3& pos);
};
