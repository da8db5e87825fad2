/*
 * Registers the tuning fields under their JSON keys and sets DefinitionAsset as the loader of the
 * type.
 */
#include "game_flow/GameConstants.h"

#include "platform/object/TypeRegistry.h"

void GameConstants::RegisterType() {
    engine::TypeRegistry::Instance()
        .Register<GameConstants>()
        .Field("boostFlyHeight", &GameConstants::_boostFlyHeight)
        .Field("boostFlySpeed", &GameConstants::_boostFlySpeed)
        .Field("boostSegmentCount", &GameConstants::_boostSegmentCount)
        .Field("candyScoreBonus", &GameConstants::_candyScoreBonus)
        .Field("balloonScoreBonus", &GameConstants::_balloonScoreBonus)
        .Field("boostScoreBonus", &GameConstants::_boostScoreBonus)
        .Field("leafPileScoreBonus", &GameConstants::_leafPileScoreBonus)
        .Field("musicNoteScoreBonus", &GameConstants::_musicNoteScoreBonus);
    // This loader looks up the field table registered above and fails without it, so RegisterType
    // has to run before the constants are first loaded.
    engine::Resources::RegisterLoader<GameConstants>(&DefinitionAsset::Load<GameConstants>);
}
