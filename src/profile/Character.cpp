/*
 * Implements a playable character as a data asset: loading and repairing its definition, deciding
 * whether it is unlocked, and fetching its icon and prefabs by name. Load reads the fields listed
 * in RegisterType, records the asset name and runs Check, so loaded characters reach the game with
 * a usable identifier, price and name. Unlocking is asked of PlayerManager each time rather than
 * stored here, and assets are likewise looked up on each call through LoadNamed.
 */
#include "profile/Character.h"

#include "game_flow/DefinitionAsset.h"
#include "platform/core/Log.h"
#include "platform/object/TypeRegistry.h"
#include "platform/render/Sprite.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Prefab.h"
#include "profile/PlayerManager.h"

#include <algorithm>
#include <set>
#include <utility>

namespace {

// An empty name means the character has no such asset and gives nullptr without a log line.
template <class T>
std::shared_ptr<T> LoadNamed(const std::string& name, std::string_view field, const std::string& owner) {
    if (name.empty()) return nullptr;
    auto asset = engine::Resources::Load<T>(name);
    if (!asset) {
        // There is one set per asset type T, shared by all characters. A prefab name missing from
        // two characters is therefore logged once, under the first owner and field that asked for
        // it.
        static std::set<std::string, std::less<>> reported;
        if (reported.insert(name).second) {
            engine::Log::Warning("Character '{}': {} '{}' does not exist yet; add the asset or fix the name", owner,
                                 field, name);
        }
    }
    return asset;
}

}  // namespace

// assetName copies the member identifier, not the moved-from parameter, which works because
// identifier is declared before it. Check is not run on this path, so callers must pass valid
// values.
Character::Character(std::string characterName_, std::string identifier_, int32_t cost_, int32_t minChallengeLevel_)
    : characterName(std::move(characterName_)),
      identifier(std::move(identifier_)),
      cost(cost_),
      minChallengeLevel(minChallengeLevel_),
      assetName(identifier) {}

std::string Character::CharacterName() const {
    if (IsUnlocked()) return characterName;
    std::string locked(kLockPrefix);
    locked += characterName;
    return locked;
}

bool Character::IsUnlocked() const {
    if (cost == 0) return true;
    const PlayerManager* profile = PlayerManager::Instance();
    // Without a PlayerManager, a priced character counts as locked.
    return profile && profile->IsCharacterPurchased(*this);
}

std::shared_ptr<engine::Sprite> Character::Icon() const { return LoadNamed<engine::Sprite>(icon, "icon", assetName); }
std::shared_ptr<engine::Prefab> Character::CharacterTemplate() const {
    return LoadNamed<engine::Prefab>(characterTemplate, "characterTemplate", assetName);
}
std::shared_ptr<engine::Prefab> Character::CrashEffect() const {
    return LoadNamed<engine::Prefab>(crashEffect, "crashEffect", assetName);
}
std::shared_ptr<engine::Prefab> Character::SideswipeEffect() const {
    return LoadNamed<engine::Prefab>(sideswipeEffect, "sideswipeEffect", assetName);
}
std::shared_ptr<engine::Prefab> Character::LandEffect() const {
    return LoadNamed<engine::Prefab>(landEffect, "landEffect", assetName);
}
std::shared_ptr<engine::Prefab> Character::DodgeEffect() const {
    return LoadNamed<engine::Prefab>(dodgeEffect, "dodgeEffect", assetName);
}
std::shared_ptr<engine::Prefab> Character::SlamEffect() const {
    return LoadNamed<engine::Prefab>(slamEffect, "slamEffect", assetName);
}

// The order matters: the asset name that replaces an empty identifier still goes through the comma
// step, and an empty display name takes the identifier as already repaired. "pip,blue" becomes
// "pip_blue".
void Character::Check(std::string_view source) {
    if (identifier.empty()) {
        engine::Log::Error("{}: \"identifier\" is empty; the profile stores characters by it. Using '{}'", source,
                           assetName);
        identifier = assetName;
    }
    if (identifier.find(',') != std::string::npos) {
        std::string fixed = identifier;
        std::replace(fixed.begin(), fixed.end(), ',', '_');
        engine::Log::Error("{}: \"identifier\" '{}' holds a comma, which separates the saved owned list; using '{}'",
                           source, identifier, fixed);
        identifier = std::move(fixed);
    }
    // IsUnlocked treats exactly 0 as free, so a price of -5 would otherwise leave the character
    // locked until bought.
    if (cost < 0) {
        engine::Log::Error("{}: \"cost\" is {}; a price cannot be negative, using 0 (free)", source, cost);
        cost = 0;
    }
    if (characterName.empty()) {
        engine::Log::Warning("{}: \"characterName\" is empty; showing the identifier '{}'", source, identifier);
        characterName = identifier;
    }
}

std::shared_ptr<Character> Character::Load(std::string_view name) {
    auto character = DefinitionAsset::Load<Character>(name);
    if (!character) return nullptr;
    // Set before Check, which falls back on it when the identifier is empty.
    character->assetName = std::string(name);
    character->Check("data/" + std::string(name) + ".json");
    return character;
}

void Character::RegisterType() {
    engine::TypeRegistry::Instance()
        .Register<Character>()
        .Field("characterName", &Character::characterName)
        .Field("identifier", &Character::identifier)
        .Field("icon", &Character::icon)
        .Field("characterTemplate", &Character::characterTemplate)
        .Field("cost", &Character::cost)
        .Field("crashEffect", &Character::crashEffect)
        .Field("sideswipeEffect", &Character::sideswipeEffect)
        .Field("landEffect", &Character::landEffect)
        .Field("dodgeEffect", &Character::dodgeEffect)
        .Field("slamEffect", &Character::slamEffect)
        .Field("minChallengeLevel", &Character::minChallengeLevel);
    // Registers Character::Load rather than the plain definition loader, so that loading through
    // Resources includes the checks. A loader already in place is kept.
    if (!engine::Resources::HasLoader<Character>()) engine::Resources::RegisterLoader<Character>(&Character::Load);
}
