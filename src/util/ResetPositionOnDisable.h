#pragma once
// ResetPositionOnDisable: puts its object back where it first became active, on the chosen axes,
// every time it is disabled (pooled and animated objects come back clean).

#include "platform/core/Math.h"
#include "platform/object/Component.h"

class ResetPositionOnDisable final : public engine::Component {
    LANES_COMPONENT(ResetPositionOnDisable)

    engine::Vector3 _position{0.0f, 0.0f, 0.0f};  // recorded when first active

public:
    // Configuration: relative to the parent, else in the world; the axes to put back.
    bool _local = true;
    bool _x = true;
    bool _y = true;
    bool _z = true;

    const engine::Vector3& recordedPosition() const { return _position; }

    void Start() override;
    void OnDisable() override;

    static void RegisterType();

private:
    bool _recorded = false;  // a disable before the first Start has nothing to return to
};
