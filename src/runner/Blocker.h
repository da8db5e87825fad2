#pragma once
// Blocker: an obstacle's trigger volume; decides whether it kills the runner and what it does then.

#include "platform/object/Component.h"
#include "platform/object/EventList.h"
#include "runner/BlockerType.h"

class InGameCharacter;

class Blocker : public engine::Component {
    LANES_COMPONENT(Blocker)
public:
    // Configuration.
    BlockerType blockerType = BlockerType::normal;
    // What the obstacle does when it kills the runner (a vehicle's Hit, say).
    engine::EventList OnHit;

    bool ReceivesUpdates() const override { return false; }
    BlockerType Type() const { return blockerType; }
    // A flight passes every obstacle; a slide passes a slide obstacle.
    bool WillKillCharacter(const InGameCharacter& character) const;
    void Hit();
};
