#include "pickups/DiscoBall.h"

#include "game_flow/GameConstants.h"
#include "platform/core/Log.h"
#include "platform/object/TypeRegistry.h"

int32_t DiscoBall::ScoreBonus() const { return GameConstants::Instance().BalloonScoreBonus(); }

void DiscoBall::RegisterType() {
    auto builder = engine::TypeRegistry::Instance().RegisterDerived<DiscoBall, Collectable>();
    RegisterFields(builder);
}

void DiscoBall::Collected(InGameCharacter& character) {
    engine::Log::Info("Collected Disco Ball");
    FloatingPickup::Collected(character);
}
