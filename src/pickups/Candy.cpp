/*
 * Reads the candy's bonus from GameConstants on each call and registers the type, leaving its
 * fields to RegisterFields.
 */
#include "pickups/Candy.h"

#include "game_flow/GameConstants.h"
#include "platform/object/TypeRegistry.h"

int32_t Candy::ScoreBonus() const { return GameConstants::Instance().CandyScoreBonus(); }

void Candy::RegisterType() {
    auto builder = engine::TypeRegistry::Instance().RegisterDerived<Candy, Collectable>();
    RegisterFields(builder);
}
