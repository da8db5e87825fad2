#pragma once
// WallCollider: marks a wall volume; the runner bounces back to the lane it came from.

#include "platform/object/Component.h"

class WallCollider : public engine::Component {
    LANES_COMPONENT(WallCollider)
public:
    bool ReceivesUpdates() const override { return false; }
};
