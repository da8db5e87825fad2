/*
 * Holds the one live profile and changes coins, best score, selection and ownership through
 * methods that notify observers and listeners. A roster enters through ApplyRoster and Configure,
 * Awake claims the instance and subscribes to scene loads, and Deserialize restores saved values,
 * replacing unusable ones. The full list stays in _backupCharacterData; _characterData is the part
 * offered at the current challenge rank, and _selectedCharacterIndex counts into that part, so
 * code that changes the list must find the selection again. Owned identifiers are shared by all
 * instances and go straight to Prefs, not through the Serializer.
 */
#include "profile/PlayerManager.h"

#include "challenges/ChallengeManager.h"
#include "framework/Serializer.h"
#include "platform/core/Log.h"
#include "platform/core/SaturatingMath.h"
#include "platform/core/Strings.h"
#include "platform/object/GameObject.h"
#include "platform/object/TypeRegistry.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/Prefs.h"
#include "profile/CharacterRoster.h"
#include "profile/SaveManager.h"

#include <algorithm>
#include <utility>

namespace {

// The owned-characters list: class-wide, read once per application start.
struct OwnedList {
    std::vector<std::string> identifiers;
    // Tells a list that was read and found empty from one not read yet, which an empty vector
    // alone cannot do.
    bool read = false;
};

// A function-local static is built on first use, so callers do not depend on the initialization
// order of other globals.
OwnedList& Owned() {
    static OwnedList list;
    return list;
}

// Reading splits on the comma alone and trims each piece, so the space is only cosmetic. An
// identifier must not contain a comma, or it would come back as two.
constexpr std::string_view kOwnedSeparator = ", ";

}  // namespace

engine::Ref<PlayerManager> PlayerManager::instance;

PlayerManager* PlayerManager::Instance() { return instance.Get(); }

void PlayerManager::DefineProperties(Vellicor::PropertyTable<PlayerManager>& table) {
    table.Add("Coin", &PlayerManager::Coin, &PlayerManager::SetCoin)
        .Add("TopScore", &PlayerManager::TopScore)
        .Add("SelectedCharacterName", &PlayerManager::SelectedCharacterName);
}

void PlayerManager::ReadOwnedCharacters() {
    OwnedList& owned = Owned();
    // Clearing first makes a repeated read replace the list instead of appending to it.
    owned.identifiers.clear();
    owned.read = true;
    const std::string stored = engine::Prefs::Store().GetString(PREFS_PURCHASED_CHARACTERS, "");
    if (engine::Trim(stored).empty()) return;
    bool emptyPiece = false;
    // A stored "a, ,b" yields "a" and "b" and a single warning, however many empty pieces there
    // are.
    for (const std::string& piece : engine::Split(stored, ',')) {
        std::string id = engine::Trim(piece);
        if (id.empty()) {
            emptyPiece = true;
        } else {
            owned.identifiers.push_back(std::move(id));
        }
    }
    if (emptyPiece) {
        engine::Log::Warning("Saved \"{}\" is '{}': it has empty entries between commas; they are ignored",
                             PREFS_PURCHASED_CHARACTERS, engine::Excerpt(stored));
    }
}

const std::vector<std::string>& PlayerManager::OwnedCharacters() { return Owned().identifiers; }

void PlayerManager::Awake() {
    _backupCharacterData = _characterData;
    // The first instance wins. A later one returns before subscribing to scene loads, so just one
    // profile filters its list.
    if (PlayerManager* existing = instance.Get(); existing && existing != this) {
        engine::Log::Info("A PlayerManager instance already exists in the scene; deleting the newest object '{}'",
                          name());
        engine::Object::Destroy(&gameObject());
        return;
    }
    instance = this;
    engine::GameObject::DontDestroyOnLoad(&gameObject());
    // This object outlives scenes while the challenge rank can change between them, so the offered
    // list is worked out again after each load.
    _sceneLoaded = engine::SceneManager::sceneLoaded().Connect(
        [this](engine::Scene&, engine::LoadSceneMode) { FilterCharacters(); });
    if (_characterData.empty()) {
        // Marks the roster as unusable so that Serialize leaves the saved selection alone.
        _rosterIncomplete = true;
        engine::Log::Error("PlayerManager on '{}' has no characters; set its \"roster\" to a CharacterRoster asset",
                           name());
    }
}

void PlayerManager::OnDestroy() {
    _sceneLoaded.Disconnect();
    // A duplicate being destroyed must not clear the reference to the live profile.
    if (instance.Get() == this) instance.Reset();
}

void PlayerManager::Configure(std::vector<std::shared_ptr<const Character>> characters,
                              std::string defaultCharacterIdentifier, int32_t burrowbyParkCoinCost) {
    // Entries are dereferenced without a null check elsewhere in this class, so nulls are dropped
    // on the way in.
    std::erase(characters, nullptr);
    // Copied here and moved on the next line; the reverse order would leave the working list
    // empty.
    _characterData = characters;
    _backupCharacterData = std::move(characters);
    _defaultCharacterIdentifier = std::move(defaultCharacterIdentifier);
    _burrowbyParkCoinCost = burrowbyParkCoinCost;
    _selectedCharacterIndex = 0;
    _rosterIncomplete = false;
}

void PlayerManager::ApplyRoster(const std::shared_ptr<CharacterRoster>& roster) {
    if (!roster) return;
    std::vector<std::shared_ptr<const Character>> characters(roster->characters.begin(), roster->characters.end());
    // Must be worked out before Configure, which takes the vector and drops the null entries that
    // reveal a failed load.
    const bool incomplete = characters.empty() || std::find(characters.begin(), characters.end(), nullptr) != characters.end();
    int32_t cost = roster->burrowbyParkCoinCost;
    if (cost < 0) {
        engine::Log::Error("CharacterRoster: \"burrowbyParkCoinCost\" is {}; a price cannot be negative, using 0", cost);
        cost = 0;
    }
    Configure(std::move(characters), roster->defaultCharacterIdentifier, cost);
    // Has to come after Configure, which resets the flag to false.
    _rosterIncomplete = incomplete;
}

const Character& PlayerManager::SelectedCharacter() const {
    if (_characterData.empty()) {
        // Static storage keeps the returned reference valid when there is no character to refer
        // to.
        static const Character none;
        return none;
    }
    // The early return above guarantees at least one entry, so the upper bound is never below 0.
    // With three characters, a stale index of 7 reads entry 2.
    const size_t index = static_cast<size_t>(std::clamp<int32_t>(
        _selectedCharacterIndex, 0, static_cast<int32_t>(_characterData.size()) - 1));
    return *_characterData[index];
}

std::string PlayerManager::SelectedCharacterName() const { return SelectedCharacter().CharacterName(); }

void PlayerManager::SetSelectedCharacterIdx(int32_t value) {
    // The old name is taken before the index changes, as observers are given both values.
    const std::string old = SelectedCharacterName();
    // With three characters, 5 becomes 2 and -1 becomes 0. An empty list gives 0 as well, which
    // lets Deserialize pass on a failed lookup.
    const int32_t last = std::max<int32_t>(0, static_cast<int32_t>(_characterData.size()) - 1);
    _selectedCharacterIndex = std::clamp(value, 0, last);
    NotifyObservers("SelectedCharacterName", Vellicor::KVOValue(old), Vellicor::KVOValue(SelectedCharacterName()));
    CharacterSelectionDidChange(_selectedCharacterIndex, SelectedCharacter());
}

void PlayerManager::SetCoin(int32_t value) { SetObserved("Coin", _coin, value); }

void PlayerManager::SetTopScore(int32_t value) { SetObserved("TopScore", _topScore, value); }

bool PlayerManager::UpdateTopScore(int32_t score) {
    // With a best of 100, a score of 100 returns false and 101 replaces it.
    if (_topScore >= score) return false;
    SetTopScore(score);
    return true;
}

bool PlayerManager::IsCharacterPurchased(const Character& character) const {
    const auto& owned = OwnedCharacters();
    return std::find(owned.begin(), owned.end(), character.Identifier()) != owned.end();
}

void PlayerManager::WriteOwnedCharacters() const {
    engine::Prefs::Store().SetString(PREFS_PURCHASED_CHARACTERS, engine::Join(OwnedCharacters(), kOwnedSeparator));
}

// Tests neither the balance nor earlier ownership; that is up to the caller, since each call adds
// an entry and charges the cost.
void PlayerManager::PurchaseCharacter(const Character& character) {
    Owned().identifiers.push_back(character.Identifier());
    // The cost is widened to 64 bits before negation, so even the lowest 32-bit value negates
    // without overflow. 500 coins less a cost of 300 leaves 200.
    SetCoin(engine::SaturatingAdd(_coin, -int64_t{character.Cost()}));
    // NOTE: the owned list is written before the save's flush, so the coins spent and the character
    // bought become durable in one commit; a kill can never keep one without the other.
    WriteOwnedCharacters();
    if (SaveManager* save = SaveManager::Instance()) {
        save->Save();
    } else {
        engine::Log::Warning("PlayerManager: no SaveManager is alive, so the purchase of '{}' is not saved yet",
                             character.Identifier());
    }
    // Writes the same index again purely for its events, so listeners such as the carousel refresh
    // their unlocked state.
    SetSelectedCharacterIdx(_selectedCharacterIndex);
}

void PlayerManager::PurchaseBurrowbyPark() {
    // Set before the save because Serialize writes this flag; unlike owned characters, it has no
    // separate write to Prefs.
    _isBurrowbyParkUnlocked = true;
    SetCoin(engine::SaturatingAdd(_coin, -int64_t{_burrowbyParkCoinCost}));
    if (SaveManager* save = SaveManager::Instance()) {
        save->Save();
    } else {
        engine::Log::Warning("PlayerManager: no SaveManager is alive, so the purchase of BurrowbyPark is not saved yet");
    }
}

void PlayerManager::UnlockAllCharacters() {
    for (size_t i = 0; i < _characterData.size(); ++i) {
        // Holds its own reference, because a purchase raises events and the character must stay
        // alive even if a listener alters the list.
        const std::shared_ptr<const Character> character = _characterData[i];
        if (!character->IsUnlocked()) PurchaseCharacter(*character);
    }
}

// Gives the first match, or -1 when the identifier is not in the currently offered list.
int32_t PlayerManager::IndexOf(std::string_view identifier) const {
    for (size_t i = 0; i < _characterData.size(); ++i) {
        if (_characterData[i]->Identifier() == identifier) return static_cast<int32_t>(i);
    }
    return -1;
}

void PlayerManager::FilterCharacters() {
    // Remembered by identifier, because the index loses its meaning once the list is replaced.
    const std::string selected = _characterData.empty() ? std::string() : SelectedCharacter().Identifier();
    // Starting from the full list lets characters dropped at a lower rank return once the rank is
    // high enough.
    _characterData = _backupCharacterData;
    engine::Log::Info("Restored backup character data");

    const ChallengeManager* challenges = ChallengeManager::Instance();
    // Without a ChallengeManager the rank is taken as 1, so characters that need more are left
    // out.
    const int32_t rank = challenges ? challenges->ChallengeRank() : 1;
    std::erase_if(_characterData, [rank](const std::shared_ptr<const Character>& character) {
        // The bound is inclusive: a minimum level of 5 is offered at rank 5 and removed at rank 4.
        if (character->MinChallengeLevel() <= rank) return false;
        engine::Log::Info("Challenge Level: {} - Removing {}", rank, character->AssetName());
        return true;
    });
    if (_characterData.empty() && !_backupCharacterData.empty()) {
        engine::Log::Warning("PlayerManager: no character is offered at challenge rank {}; keeping '{}' so one is",
                             rank, _backupCharacterData.front()->Identifier());
        _characterData.push_back(_backupCharacterData.front());
    }

    // The selection follows its character through the new list; when that character is no longer
    // offered, it falls on one the player can play (and listeners hear of the change).
    if (const int32_t index = IndexOf(selected); index >= 0) {
        // Written directly and without events, since the character is the same and only its
        // position moved. If the second of three is removed, a selection at index 2 becomes 1.
        _selectedCharacterIndex = index;
    } else if (!selected.empty()) {
        // A remembered identifier means the list had entries, and the fallback above keeps at
        // least one, so the index returned here is valid.
        const int32_t playable = FirstPlayableIndex();
        engine::Log::Warning("PlayerManager: the selected character '{}' is not offered at challenge rank {}; "
                             "selecting '{}'",
                             selected, rank, _characterData[static_cast<size_t>(playable)]->Identifier());
        SetSelectedCharacterIdx(playable);
    }
}

int32_t PlayerManager::FirstPlayableIndex() const {
    // NOTE: a locked character has no Play button; the default is preferred, then the first unlocked.
    const int32_t preferred = IndexOf(_defaultCharacterIdentifier);
    if (preferred >= 0 && _characterData[static_cast<size_t>(preferred)]->IsUnlocked()) return preferred;
    for (size_t i = 0; i < _characterData.size(); ++i) {
        if (_characterData[i]->IsUnlocked()) return static_cast<int32_t>(i);
    }
    // Reached when nothing is unlocked, or when the list is empty; callers that index with the
    // result must ensure there is an entry.
    return 0;
}

// Owned characters are not written here; WriteOwnedCharacters stores them at the time of purchase.
void PlayerManager::Serialize(Vellicor::Serializer& serializer) {
    serializer.SetInt(PREFS_TOP_SCORE, _topScore);
    serializer.SetInt(PREFS_COIN, _coin);
    // NOTE: with characters missing, the saved selection may name one of them; it stays as saved.
    if (!_rosterIncomplete) serializer.SetString(PREFS_SELECTED_CHARACTER, SelectedCharacter().Identifier());
    serializer.SetBool(PREFS_TUTORIAL_COMPLETE, IsTutorialComplete);
    serializer.SetBool(PREFS_PURCHASED_BURROWBY_PARK, _isBurrowbyParkUnlocked);
}

void PlayerManager::Deserialize(Vellicor::Serializer& serializer) {
    engine::Log::Info("Deserialize()");
    // Reads only if nothing has done so yet, so a list already in memory is not replaced by the
    // stored one.
    if (!Owned().read) ReadOwnedCharacters();
    engine::Log::Info("Owned characters: {}", engine::Excerpt(engine::Join(OwnedCharacters(), ","), 200));

    int32_t topScore = serializer.GetInt(PREFS_TOP_SCORE, 0);
    if (topScore < 0) {
        engine::Log::Warning("Saved \"{}\" is {}; a best score cannot be negative, using 0", PREFS_TOP_SCORE, topScore);
        topScore = 0;
    }
    // Uses the plain setter, so the saved score replaces the current one even when it is lower.
    SetTopScore(topScore);
    int32_t coin = serializer.GetInt(PREFS_COIN, 0);
    if (coin < 0) {
        engine::Log::Warning("Saved \"{}\" is {}; a coin balance cannot be negative, using 0", PREFS_COIN, coin);
        coin = 0;
    }
    SetCoin(coin);

    std::string id = serializer.GetString(PREFS_SELECTED_CHARACTER, "");
    // Noted before the default is substituted, so the warning below can tell a bad saved value
    // from a bad configured default.
    const bool stored = !id.empty();
    // The session still gets a usable selection below; only writing it back is suppressed, by the
    // same flag in Serialize.
    if (_rosterIncomplete) {
        engine::Log::Warning("PlayerManager: some characters of the roster did not load, so the saved \"{}\" ('{}') "
                             "is kept as saved and not written this session; restore the Character assets",
                             PREFS_SELECTED_CHARACTER, engine::Excerpt(id));
    }
    if (!stored) id = _defaultCharacterIdentifier;
    int32_t index = IndexOf(id);
    // An empty list skips the fallback, and the -1 is then clamped to 0 by
    // SetSelectedCharacterIdx.
    if (index < 0 && !_characterData.empty()) {
        index = FirstPlayableIndex();
        engine::Log::Warning("{} '{}' names no configured character; selecting '{}'",
                             stored ? "Saved selected character" : "Default character identifier", engine::Excerpt(id),
                             _characterData[static_cast<size_t>(index)]->Identifier());
    }
    SetSelectedCharacterIdx(index);

    IsTutorialComplete = serializer.GetBool(PREFS_TUTORIAL_COMPLETE, false);
    _isBurrowbyParkUnlocked = serializer.GetBool(PREFS_PURCHASED_BURROWBY_PARK, false);
}

void PlayerManager::RegisterType() {
    engine::TypeRegistry::Instance()
        .RegisterDerived<PlayerManager, Vellicor::KVOModel>()
        .Property<std::shared_ptr<CharacterRoster>>(
            "roster", [](PlayerManager& profile, const std::shared_ptr<CharacterRoster>& roster) {
                profile.ApplyRoster(roster);
            })
        .Method("PurchaseBurrowbyPark", &PlayerManager::PurchaseBurrowbyPark)
        .Method("UnlockAllCharacters", &PlayerManager::UnlockAllCharacters);
}
