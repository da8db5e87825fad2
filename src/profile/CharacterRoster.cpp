/*
 * Registers the roster's data fields and its loader, so that a CharacterRoster can be read by name
 * as a definition asset.
 */
#include "profile/CharacterRoster.h"

#include "game_flow/DefinitionAsset.h"
#include "platform/object/TypeRegistry.h"
#include "platform/resources/Resources.h"

void CharacterRoster::RegisterType() {
    engine::TypeRegistry::Instance()
        .Register<CharacterRoster>()
        .Field("characters", &CharacterRoster::characters)
        .Field("defaultCharacterIdentifier", &CharacterRoster::defaultCharacterIdentifier)
        .Field("burrowbyParkCoinCost", &CharacterRoster::burrowbyParkCoinCost);
    // The guard keeps an earlier loader when RegisterType runs again.
    if (!engine::Resources::HasLoader<CharacterRoster>()) {
        engine::Resources::RegisterLoader<CharacterRoster>(&DefinitionAsset::Load<CharacterRoster>);
    }
}
