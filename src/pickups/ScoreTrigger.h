#pragma once
// ScoreTrigger: marks a track volume that pays kScore points to the runner on entering or on
// leaving it; the runner makes the payment.

#include "pickups/TriggerType.h"
#include "platform/object/Component.h"

#include <cstdint>

class ScoreTrigger : public engine::Component {
    LANES_COMPONENT(ScoreTrigger)
public:
    static constexpr int32_t kScore = 100;

    bool ReceivesUpdates() const override { return false; }
    TriggerType TriggerOn() const { return _triggerType; }

    static void RegisterType();

    // Configuration.
    TriggerType _triggerType = TriggerType::TriggerOnEnter;
};
