/*
 * Registers the disco ball under Collectable and supplies the bonus FloatingPickup pays, asking
 * GameConstants for it at each collection.
 */
#include "pickups/DiscoBall.h"

#include "game_flow/GameConstants.h"
#include "platform/object/TypeRegistry.h"

int32_t DiscoBall::ScoreBonus() const { return GameConstants::Instance().BalloonScoreBonus(); }

void DiscoBall::RegisterType() {
    auto builder = engine::TypeRegistry::Instance().RegisterDerived<DiscoBall, Collectable>();
    RegisterFields(builder);
}

void DiscoBall::Collected(InGameCharacter& character) {
    FloatingPickup::Collected(character);
}
