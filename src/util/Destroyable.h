#pragma once
// Destroyable: lets an animation remove its own object when it has played out.

#include "platform/object/Component.h"

class Destroyable final : public engine::Component {
    LANES_COMPONENT(Destroyable)
public:
    // Animation-event target.
    void DestroyObject();

    bool ReceivesUpdates() const override { return false; }

    static void RegisterType();
};
