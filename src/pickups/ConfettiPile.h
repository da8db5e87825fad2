#pragma once
// ConfettiPile: a pile of confetti on the track, counting CollectConfettiPile.

#include "pickups/GroundPile.h"

class ConfettiPile : public GroundPile {
    LANES_COMPONENT(ConfettiPile)
public:
    static void RegisterType();

protected:
    ChallengeAttribute Attribute() const override { return ChallengeAttribute::CollectConfettiPile; }
};
