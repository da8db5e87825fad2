/*
 * Checks the definition assets under data/ and counts their faults. CheckAll lists the files and
 * adds up what CheckDefinition returns for each. CheckDefinition picks the kind from the file
 * name, then hands over to Loads, to CheckRoster or to a direct read.
 * RegisterDefinitionContentRules adds CheckAll to the content check.
 */
#include "game_flow/DefinitionContentRules.h"

#include "challenges/ChallengeLadder.h"
#include "game_flow/DefinitionAsset.h"
#include "game_flow/GameConstants.h"
#include "platform/app/AssetFileCheck.h"
#include "platform/app/ContentCheck.h"
#include "platform/core/Log.h"
#include "platform/resources/Resources.h"
#include "profile/Character.h"
#include "profile/CharacterRoster.h"
#include "track/Zone.h"

#include <set>
#include <string>

namespace DefinitionContentRules {

namespace {

std::string FileOf(std::string_view name) { return "data/" + std::string(name) + ".json"; }

// Loaded through the loader the game uses; a file that gives nothing is a fault.
template <class T>
int Loads(std::string_view name) {
    if (engine::Resources::Load<T>(name)) return 0;
    engine::Log::Error("{}: the {} does not load; fix the file (the lines above say what is wrong)", FileOf(name),
                       T::StaticTypeName());
    return 1;
}

int CheckRoster(std::string_view name) {
    const std::shared_ptr<CharacterRoster> roster = engine::Resources::Load<CharacterRoster>(name);
    // Loads tries the same load again and, when that fails too, logs it and counts one fault.
    if (!roster) return Loads<CharacterRoster>(name);
    int faults = 0;
    // Holds the identifiers of the characters that loaded. The loop uses it to find duplicates,
    // and the check of the default reads it afterwards.
    std::set<std::string> identifiers;
    for (size_t i = 0; i < roster->characters.size(); ++i) {
        const auto& character = roster->characters[i];
        // Tested first, because the next branch calls Identifier() on the object. With the
        // identifiers a, b, a the insert fails at index 2, which counts one fault against the
        // later character.
        if (!character) {
            engine::Log::Error("{}: characters[{}] did not load; name a Character asset that loads", FileOf(name), i);
            ++faults;
        } else if (!identifiers.insert(character->Identifier()).second) {
            engine::Log::Error("{}: characters[{}] has the identifier '{}' of an earlier character; the save tells "
                               "characters apart by it, so give each its own",
                               FileOf(name), i, character->Identifier());
            ++faults;
        }
    }
    // An empty list counts once, without a second fault for the default. Two slots that both fail
    // to load count three: one each, and one for the default, since no identifier was collected.
    if (roster->characters.empty()) {
        engine::Log::Error("{}: \"characters\" is empty; the game needs at least one character to run", FileOf(name));
        ++faults;
    } else if (!identifiers.contains(roster->defaultCharacterIdentifier)) {
        engine::Log::Error("{}: \"defaultCharacterIdentifier\" '{}' names none of its characters; a first launch "
                           "would fall back to the first one, so name the intended one",
                           FileOf(name), roster->defaultCharacterIdentifier);
        ++faults;
    }
    return faults;
}

}  // namespace

int CheckDefinition(std::string_view name) {
    if (name.starts_with("ChallengeLadder_")) return Loads<ChallengeLadder>(name);
    // The underscore is part of the prefix, so CharacterRoster does not match here and reaches its
    // own branch below.
    if (name.starts_with("Character_")) return Loads<Character>(name);
    if (name.starts_with("Zone_")) return Loads<Zone>(name);
    if (name == "CharacterRoster") return CheckRoster(name);
    // NOTE: read directly, not through Instance, which falls back to defaults without a word.
    if (name == GameConstants::StaticTypeName()) {
        // Values that DefinitionAsset rejects one by one still leave an object, so they are warned
        // about but not counted as faults.
        if (DefinitionAsset::Load<GameConstants>(name)) return 0;
        engine::Log::Error("{}: the tuning constants do not load; the game would run on its defaults", FileOf(name));
        return 1;
    }
    // A kind this check does not know: at least it must be JSON the game could read.
    if (!engine::Resources::LoadJson("data", name)) return 1;
    // Only a warning: the file was readable JSON, so it adds nothing to the number of faults.
    engine::Log::Warning("{}: no kind of definition is named like this, so only its JSON was checked; name it "
                         "with its kind's prefix (ChallengeLadder_, Character_, Zone_)",
                         FileOf(name));
    return 0;
}

int CheckAll() {
    int faults = 0;
    // Goes on after a faulty file, so one pass reports on every file listed.
    for (const std::string& name : engine::AssetFileCheck::Names("data", ".json")) faults += CheckDefinition(name);
    return faults;
}

}  // namespace DefinitionContentRules

void RegisterDefinitionContentRules() {
    // Lives as long as the program, so repeated calls add the rule once.
    static bool registered = false;
    if (registered) return;
    registered = true;
    engine::AddContentRule("definitions", [] { return DefinitionContentRules::CheckAll(); });
}
