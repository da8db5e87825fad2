#pragma once
// DiscoBall: a disco ball — a floating pickup paying the Balloon bonus and counting TouchDiscoBall.

#include "pickups/FloatingPickup.h"

class DiscoBall : public FloatingPickup {
    LANES_COMPONENT(DiscoBall)
public:
    static void RegisterType();

protected:
    int32_t ScoreBonus() const override;
    ChallengeAttribute Attribute() const override { return ChallengeAttribute::TouchDiscoBall; }
    void Collected(InGameCharacter& character) override;
};
