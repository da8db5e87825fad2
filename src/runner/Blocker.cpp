/*
 * Flight passes any obstacle, sliding just the slide type; a hit fires the configured events.
 */
#include "runner/Blocker.h"

#include "runner/InGameCharacter.h"

bool Blocker::WillKillCharacter(const InGameCharacter& character) const {
    if (blockerType == BlockerType::slide && character.IsSliding()) return false;
    return !character.IsFlying();
}

void Blocker::Hit() { OnHit.Invoke(); }
