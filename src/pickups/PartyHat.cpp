/*
 * Registers the party hat under Collectable and gives FloatingPickup the candy bonus to pay at
 * each collection.
 */
#include "pickups/PartyHat.h"

#include "game_flow/GameConstants.h"
#include "platform/object/TypeRegistry.h"

int32_t PartyHat::ScoreBonus() const { return GameConstants::Instance().CandyScoreBonus(); }

void PartyHat::RegisterType() {
    auto builder = engine::TypeRegistry::Instance().RegisterDerived<PartyHat, Collectable>();
    RegisterFields(builder);
}
