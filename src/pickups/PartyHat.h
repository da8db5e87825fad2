#pragma once
// PartyHat: a party hat — a floating pickup paying the Candy bonus and counting CollectPartyHat.

#include "pickups/FloatingPickup.h"

class PartyHat : public FloatingPickup {
    LANES_COMPONENT(PartyHat)
public:
    static void RegisterType();

protected:
    int32_t ScoreBonus() const override;
    ChallengeAttribute Attribute() const override { return ChallengeAttribute::CollectPartyHat; }
};
