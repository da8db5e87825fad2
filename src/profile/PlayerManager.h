#pragma once
// PlayerManager: the player's profile — coins, best score, the playable characters and the
// selected one, the owned characters, the tutorial flag and ownership of the second world.
// Observable ("Coin", "TopScore", "SelectedCharacterName") and saved through the SaveManager.
// Survives scene loads; later copies delete themselves.

#include "framework/Serializable.h"
#include "framework/TypedKVOModel.h"
#include "platform/core/Signal.h"
#include "platform/object/Ref.h"
#include "profile/Character.h"
#include "profile/SaveKeys.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CharacterRoster;

class PlayerManager final : public Vellicor::TypedKVOModel<PlayerManager>, public Vellicor::Serializable {
    LANES_COMPONENT(PlayerManager)
public:
    static constexpr std::string_view PREFS_TOP_SCORE = SaveKeys::PREFS_TOP_SCORE;
    static constexpr std::string_view PREFS_COIN = SaveKeys::PREFS_COIN;
    static constexpr std::string_view PREFS_SELECTED_CHARACTER = SaveKeys::PREFS_SELECTED_CHARACTER;
    static constexpr std::string_view PREFS_PURCHASED_CHARACTERS = SaveKeys::PREFS_PURCHASED_CHARACTERS;
    static constexpr std::string_view PREFS_PURCHASED_BURROWBY_PARK = SaveKeys::PREFS_PURCHASED_BURROWBY_PARK;
    static constexpr std::string_view PREFS_TUTORIAL_COMPLETE = SaveKeys::PREFS_TUTORIAL_COMPLETE;

    // Listeners take the new selected index and the selected character.
    using CharacterChangeEvent = engine::Signal<int32_t, const Character&>;

    // The live profile; nullptr before the first one is created.
    static PlayerManager* Instance();

    static void DefineProperties(Vellicor::PropertyTable<PlayerManager>& table);

    // The class-wide owned-characters list, read from the store once per application start (the
    // first Deserialize reads it when start-up did not). Calling it again re-reads it.
    static void ReadOwnedCharacters();
    static const std::vector<std::string>& OwnedCharacters();

    // Raised on every write of SelectedCharacterIdx.
    CharacterChangeEvent CharacterSelectionDidChange;

    // True once the tutorial run has reached its final step.
    bool IsTutorialComplete = false;

    // The characters offered at the current challenge rank, in carousel order (never empty once configured).
    const std::vector<std::shared_ptr<const Character>>& CharacterData() const { return _characterData; }
    int32_t SelectedCharacterIdx() const { return _selectedCharacterIndex; }
    // Clamped into CharacterData; notifies "SelectedCharacterName" and raises CharacterSelectionDidChange
    // also when the index does not change (the way to make every listener refresh).
    void SetSelectedCharacterIdx(int32_t value);
    const Character& SelectedCharacter() const;
    // With the lock prefix while the selected character is locked.
    std::string SelectedCharacterName() const;

    int32_t Coin() const { return _coin; }
    // Not range-checked: callers test the balance before spending.
    void SetCoin(int32_t value);
    int32_t TopScore() const { return _topScore; }
    // True (and TopScore raised) only for a score above the best; an equal score is not a new best.
    bool UpdateTopScore(int32_t score);

    bool IsCharacterPurchased(const Character& character) const;
    // Adds the character to the owned list, charges its cost and saves — durably as a whole.
    void PurchaseCharacter(const Character& character);
    void PurchaseBurrowbyPark();
    // Acquires every locked character of CharacterData, each charged and saved (the balance may go negative).
    void UnlockAllCharacters();

    int32_t BurrowbyParkCoinCost() const { return _burrowbyParkCoinCost; }
    const std::string& DefaultCharacterIdentifier() const { return _defaultCharacterIdentifier; }
    bool IsBurrowbyParkUnlocked() const { return _isBurrowbyParkUnlocked; }
    // Set by the end screen's next-run control, taken by the run manager when the game scene starts.
    bool IsSkippingStartScreen() const { return _isSkippingStartScreen; }
    void SetIsSkippingStartScreen(bool value) { _isSkippingStartScreen = value; }

    // Configuration made in code (tools, tests), before the object becomes active.
    void Configure(std::vector<std::shared_ptr<const Character>> characters, std::string defaultCharacterIdentifier,
                   int32_t burrowbyParkCoinCost);

    void Serialize(Vellicor::Serializer& serializer) override;
    void Deserialize(Vellicor::Serializer& serializer) override;

    bool ReceivesUpdates() const override { return false; }
    void Awake() override;
    void OnDestroy() override;

    static void RegisterType();

private:
    void ApplyRoster(const std::shared_ptr<CharacterRoster>& roster);
    void SetTopScore(int32_t value);
    // Scene loaded: offer only the characters the challenge rank has reached, keeping the selection.
    void FilterCharacters();
    void WriteOwnedCharacters() const;
    int32_t IndexOf(std::string_view identifier) const;
    // The character to fall back on: the default one when it is unlocked, else the first unlocked.
    int32_t FirstPlayableIndex() const;

    std::vector<std::shared_ptr<const Character>> _characterData;
    std::vector<std::shared_ptr<const Character>> _backupCharacterData;
    int32_t _selectedCharacterIndex = 0;
    int32_t _coin = 0;
    int32_t _topScore = 0;
    int32_t _burrowbyParkCoinCost = 0;
    std::string _defaultCharacterIdentifier;
    bool _isSkippingStartScreen = false;
    bool _isBurrowbyParkUnlocked = false;
    // The roster or one of its characters did not load: the saved selection is kept as stored.
    bool _rosterIncomplete = false;
    engine::Connection _sceneLoaded;

    static engine::Ref<PlayerManager> instance;
};
