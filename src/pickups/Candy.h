#pragma once
// Candy: a candy — a floating pickup paying the Candy bonus and counting CollectCandy.

#include "pickups/FloatingPickup.h"

class Candy : public FloatingPickup {
    LANES_COMPONENT(Candy)
public:
    static void RegisterType();

protected:
    int32_t ScoreBonus() const override;
    ChallengeAttribute Attribute() const override { return ChallengeAttribute::CollectCandy; }
};
