#pragma once
// LeafPile: a pile of leaves on the track, counting CollectLeafPile.

#include "pickups/GroundPile.h"

class LeafPile : public GroundPile {
    LANES_COMPONENT(LeafPile)
public:
    static void RegisterType();

protected:
    ChallengeAttribute Attribute() const override { return ChallengeAttribute::CollectLeafPile; }
};
