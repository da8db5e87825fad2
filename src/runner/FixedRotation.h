#pragma once
// FixedRotation: holds its object at one world rotation whatever its parent does.

#include "platform/core/Math.h"
#include "platform/object/Component.h"

class FixedRotation : public engine::Component {
    LANES_COMPONENT(FixedRotation)
public:
    // Euler angles in degrees.
    engine::Vector3 rot{0.0f, 0.0f, 0.0f};

    void LateUpdate() override;
};
