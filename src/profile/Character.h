#pragma once
// Character: one playable character — display name, the identifier the profile stores, its coin
// price, the challenge rank from which it is offered, and the names of its model and effect
// templates (prefabs, loaded when used so content can name prefabs that are made later).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace engine {
class Prefab;
class Sprite;
}  // namespace engine

class Character {
public:
    static constexpr std::string_view StaticTypeName() { return "Character"; }
    // Put before a locked character's name; text views render the tag as the lock icon.
    static constexpr std::string_view kLockPrefix = "<sprite name=\"Lock\"> ";

    Character() = default;
    // Code-made characters (tools, tests); the asset name is the identifier.
    Character(std::string characterName, std::string identifier, int32_t cost, int32_t minChallengeLevel);

    const std::string& Identifier() const { return identifier; }
    // The name as authored, without the lock prefix.
    const std::string& DisplayName() const { return characterName; }
    // The display name, behind kLockPrefix while the character is locked.
    std::string CharacterName() const;
    // Free characters are always unlocked; priced ones once the profile owns them.
    bool IsUnlocked() const;
    int32_t Cost() const { return cost; }
    int32_t MinChallengeLevel() const { return minChallengeLevel; }

    // Loaded by name on each call; nullptr (logged once per name) when the asset does not exist yet.
    std::shared_ptr<engine::Sprite> Icon() const;
    std::shared_ptr<engine::Prefab> CharacterTemplate() const;
    std::shared_ptr<engine::Prefab> CrashEffect() const;
    std::shared_ptr<engine::Prefab> SideswipeEffect() const;
    std::shared_ptr<engine::Prefab> LandEffect() const;
    std::shared_ptr<engine::Prefab> DodgeEffect() const;
    std::shared_ptr<engine::Prefab> SlamEffect() const;
    const std::string& CharacterTemplateName() const { return characterTemplate; }

    // The definition asset's name ("Character_Pip"); used in log lines.
    const std::string& AssetName() const { return assetName; }

    // Loader of data/<name>.json: a missing identifier takes the asset name, a negative cost
    // becomes 0 and a comma in the identifier (the owned list's separator) becomes '_', each logged.
    static std::shared_ptr<Character> Load(std::string_view name);
    static void RegisterType();

private:
    void Check(std::string_view source);

    std::string characterName;
    std::string identifier;
    std::string icon;
    std::string characterTemplate;
    int32_t cost = 0;
    std::string crashEffect;
    std::string sideswipeEffect;
    std::string landEffect;
    std::string dodgeEffect;
    std::string slamEffect;
    int32_t minChallengeLevel = 0;
    std::string assetName;
};
