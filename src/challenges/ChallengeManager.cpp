/*
 * Turns run events into challenge progress, progress into world ranks, and those into one overall
 * rank that observers can follow. An event goes to the active records of the world _currentWorld
 * points at; a record that fills up refreshes the rank share and raises OnWillCompleteChallenge.
 * Ranking up is a separate step: the caller asks ShouldRankUp, pays ChallengeRankReward, then
 * calls IncrementChallengeRank. The overall rank and the share are derived values, refreshed when
 * a rank or the current world changes and after loading. Saves hold the two world ranks and six
 * progress values.
 */
#include "challenges/ChallengeManager.h"

#include "challenges/Achievements.h"
#include "challenges/ChallengeLadder.h"
#include "framework/Serializer.h"
#include "game_flow/EventManager.h"
#include "game_flow/Events.h"
#include "game_flow/GameManager.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/core/SaturatingMath.h"
#include "platform/object/EnumTraits.h"
#include "platform/object/GameObject.h"
#include "platform/object/TypeRegistry.h"

#include <algorithm>
#include <utility>

engine::Ref<ChallengeManager> ChallengeManager::instance;

ChallengeManager* ChallengeManager::Instance() { return instance.Get(); }

// NextChallengeRank has no setter because it is computed from ChallengeRank; SetChallengeRankValue
// sends its notification by hand.
void ChallengeManager::DefineProperties(Vellicor::PropertyTable<ChallengeManager>& table) {
    table.Add("ChallengeRank", &ChallengeManager::ChallengeRank, &ChallengeManager::SetChallengeRankValue)
        .Add("NextChallengeRank", &ChallengeManager::NextChallengeRank)
        .Add("ChallengeRankProgress", &ChallengeManager::ChallengeRankProgress,
             &ChallengeManager::SetChallengeRankProgress);
}

void ChallengeManager::Awake() {
    if (ChallengeManager* existing = instance.Get(); existing && existing != this) {
        engine::Log::Info("A ChallengeManager instance already exists in the scene; deleting the newest object '{}'",
                          name());
        engine::Object::Destroy(&gameObject());
        // Leaves before the instance is claimed or worlds are set up, so the first manager stays
        // the live one.
        return;
    }
    instance = this;
    engine::GameObject::DontDestroyOnLoad(&gameObject());
    OnWillCompleteChallenge.Reserve(kWillCompleteListeners);
    // Usable before the save store loads it: both worlds at rank 1, nothing counted.
    NormaliseWorlds();
    // Activated only when empty: records that SetLadders or Deserialize put in place before Awake
    // keep their rank and progress.
    if (_glimmertonWorld.activeChallenges.empty()) _glimmertonWorld.Activate(1);
    if (_burrowbyParkWorld.activeChallenges.empty()) _burrowbyParkWorld.Activate(1);
}

void ChallengeManager::OnDestroy() {
    // A duplicate that Awake rejected is destroyed too, and must not clear the reference to the
    // surviving manager.
    if (instance.Get() == this) instance.Reset();
}

void ChallengeManager::SetLadders(std::vector<ChallengeRankGroup> glimmerton,
                                  std::vector<ChallengeRankGroup> burrowbyPark) {
    ChallengeLadder::Check(glimmerton, "ChallengeManager Glimmerton ladder");
    ChallengeLadder::Check(burrowbyPark, "ChallengeManager BurrowbyPark ladder");
    _glimmertonWorld.challenges = std::move(glimmerton);
    _burrowbyParkWorld.challenges = std::move(burrowbyPark);
    // Cleared before NormaliseWorlds, which sets the flag again for a ladder passed in empty and
    // gives it a placeholder group. Afterwards both worlds have a group for Activate(1) to use.
    _glimmertonWorld.ladderMissing = false;
    _burrowbyParkWorld.ladderMissing = false;
    _glimmertonWorld.activeChallenges.clear();
    _burrowbyParkWorld.activeChallenges.clear();
    NormaliseWorlds();
    _glimmertonWorld.Activate(1);
    _burrowbyParkWorld.Activate(1);
}

// Can be run repeatedly: once the placeholder group is in, the ladder is no longer empty, so a
// later call logs nothing more and leaves ladderMissing set.
void ChallengeManager::NormaliseWorlds() {
    auto fix = [this](WorldChallenges& w, ChallengeWorld expected, std::string_view field) {
        if (w.world != expected) {
            engine::Log::Warning("ChallengeManager on '{}': {}.world is {}; that slot is the {} world, using {}",
                                 name(), field, engine::EnumName(w.world), engine::EnumName(expected),
                                 engine::EnumName(expected));
            w.world = expected;
        }
        if (w.challenges.empty()) {
            w.ladderMissing = true;
            engine::Log::Error("ChallengeManager on '{}': {} has no rank groups; set its \"ladder\" to a "
                               "ChallengeLadder asset. Placeholder challenges that never complete stand in",
                               name(), field);
            w.challenges.push_back(ChallengeRankGroup::Placeholder());
        }
    };
    fix(_glimmertonWorld, ChallengeWorld::Glimmerton, "glimmertonWorld");
    fix(_burrowbyParkWorld, ChallengeWorld::BurrowbyPark, "burrowbyParkWorld");
}

WorldChallenges& ChallengeManager::WorldFor(ChallengeWorld world) {
    // A value other than BurrowbyPark selects Glimmerton, so the result is always one of the two
    // members.
    return world == ChallengeWorld::BurrowbyPark ? _burrowbyParkWorld : _glimmertonWorld;
}

const WorldChallenges& ChallengeManager::GetWorldChallenges(ChallengeWorld world) const {
    return world == ChallengeWorld::BurrowbyPark ? _burrowbyParkWorld : _glimmertonWorld;
}

// Scans whole ladders, not just the active challenges, so the result also covers ranks not reached
// yet. Null slots are skipped.
std::size_t ChallengeManager::LongestDescription() const {
    std::size_t longest = 0;
    for (const WorldChallenges* world : {&_glimmertonWorld, &_burrowbyParkWorld}) {
        for (const ChallengeRankGroup& group : world->challenges) {
            for (const Challenge* challenge : {group.challenge1.get(), group.challenge2.get(), group.challenge3.get()}) {
                if (challenge) longest = std::max(longest, challenge->ChallengeDescription().size());
            }
        }
    }
    return longest;
}

bool ChallengeManager::IsTutorialRun() {
    const GameManager* game = GameManager::Instance();
    // Without a GameManager this is false, so progress is counted as in a normal run.
    return game && game->IsTutorialRun();
}

// Complete records are skipped, so a record is announced only on the call that fills it. With
// target 100 and progress 95, a value of 10 gives 105, which is set back to 100 and announced; the
// next event passes it by.
void ChallengeManager::IncrementChallengeAttribute(ChallengeAttribute attr, int32_t value) {
    AttributeReported(attr, value);
    // NOTE: placeholders must never complete, or a ladder's last group could rank up past its end.
    if (attr == ChallengeAttribute::ComingSoon || IsTutorialRun()) return;
    for (const auto& record : _currentWorld->activeChallenges) {
        if (record->Attribute() != attr || record->IsComplete()) continue;
        // Saturating, because a plain int32_t addition that overflowed would be undefined and
        // could leave the progress negative.
        record->SetProgress(engine::SaturatingAdd(record->Progress(), value));
        if (record->Progress() >= record->ProgressMax()) {
            record->SetProgress(record->ProgressMax());
            NotifyWillCompleteChallenge(*record);
        }
    }
}

void ChallengeManager::SetChallengeAttribute(ChallengeAttribute attr, int32_t value) {
    if (attr == ChallengeAttribute::ComingSoon || IsTutorialRun()) return;
    for (const auto& record : _currentWorld->activeChallenges) {
        if (record->Attribute() != attr || record->IsComplete()) continue;
        // For attributes reported as a level, not an amount: at progress 40 a value of 25 changes
        // nothing and 60 makes it 60, not 100.
        if (value >= record->Progress()) record->SetProgress(value);
        if (record->IsComplete()) NotifyWillCompleteChallenge(*record);
    }
}

// The share is refreshed before the signal so that listeners read the new value. They run inside
// the caller's loop over activeChallenges, so a listener must not change that vector, for example
// by ranking up.
void ChallengeManager::NotifyWillCompleteChallenge(const ChallengeRecord& record) {
    UpdateRankProgress();
    engine::Log::Info("Challenge complete: {}", record.Description());
    OnWillCompleteChallenge(record);
}

// The pointer moves first because the two refreshes read through it; the event comes last, so its
// listeners find the new world's share already in place.
void ChallengeManager::SetWorld(ChallengeWorld value) {
    _currentWorld = &WorldFor(value);
    UpdateRankProgress();
    LoadShownIcons();
    EventManager::TriggerEvent(Events::WorldChange);
}

void ChallengeManager::ToggleWorld() {
    SetWorld(World() == ChallengeWorld::Glimmerton ? ChallengeWorld::BurrowbyPark : ChallengeWorld::Glimmerton);
}

// Stores the value before notifying, so an observer that reads the property back gets the new one.
// Going from 4 to 5 reports ChallengeRank 4 to 5 and NextChallengeRank 5 to 6.
void ChallengeManager::SetChallengeRankValue(int32_t value) {
    const int32_t old = _challengeRank;
    _challengeRank = value;
    NotifyObservers("ChallengeRank", old, value);
    NotifyObservers("NextChallengeRank", old + 1, value + 1);
}

void ChallengeManager::SetChallengeRankProgress(float value) {
    SetObserved("ChallengeRankProgress", _challengeRankProgress, value);
}

// Looks one group ahead: at rank 2 it gives the coins of rank 3's group. After
// IncrementChallengeRank it would already name the group after that, which is why the reward is
// paid first.
int32_t ChallengeManager::ChallengeRankReward() const {
    if (_currentWorld->IsAtLastGroup()) return 0;
    return _currentWorld->GroupOfRank(_currentWorld->rank + 1).coinReward;
}

bool ChallengeManager::ShouldRankUp() const {
    const auto& records = _currentWorld->activeChallenges;
    // Without the empty test, zero completed out of zero records would count as ready to rank up.
    if (records.empty() || _currentWorld->IsAtLastGroup()) return false;
    return _currentWorld->CompletedCount() == static_cast<int>(records.size());
}

void ChallengeManager::UpdateRankProgress() {
    const auto& records = _currentWorld->activeChallenges;
    // No records gives 0 instead of dividing by zero; two complete out of three gives about 0.67.
    const float share = records.empty() ? 0.0f
                                        : static_cast<float>(_currentWorld->CompletedCount()) /
                                              static_cast<float>(records.size());
    SetChallengeRankProgress(share);
}

// Both worlds start at rank 1, so only the steps above 1 are added: ranks 3 and 2 give 1 + 2 + 1 =
// 4.
void ChallengeManager::UpdateOverallRank() {
    SetChallengeRankValue(1 + (_glimmertonWorld.rank - 1) + (_burrowbyParkWorld.rank - 1));
}

// A negative setting turns the switch off. The test is "at or past", using the current world's
// rank and not the overall one: with a setting of 3, the signal is raised on reaching rank 3 and
// again at 4, so listeners must accept repeats.
void ChallengeManager::UpdateSecondarySegments() {
    if (_switchToSecondaryOnRank >= 0 && _currentWorld->rank >= _switchToSecondaryOnRank) {
        OnlyUseSecondariesRequested();
    }
}

// The reset has to come first. An unfinished single-run record at 30 of 50 drops to 0 and its
// previous progress then becomes 0; in the other order the previous progress would keep the
// discarded 30.
void ChallengeManager::UpdateChallengesPreviousProgress() {
    for (const auto& record : _currentWorld->activeChallenges) {
        if (record->Context() == ChallengeContext::SingleRun && !record->IsComplete()) record->SetProgress(0);
    }
    for (const auto& record : _currentWorld->activeChallenges) record->UpdatePreviousProgress();
}

void ChallengeManager::IncrementChallengeRank() {
    if (_currentWorld->IsAtLastGroup()) {
        engine::Log::Warning("ChallengeManager: {} is at the last group of its ladder (rank {}); there is no rank to "
                             "move into",
                             engine::EnumName(World()), _currentWorld->rank);
        return;
    }
    // Activation comes first because every refresh below reads the world's new rank or records.
    // The achievement id is built after UpdateOverallRank, since it uses the overall rank and not
    // this world's.
    _currentWorld->Activate(_currentWorld->rank + 1);
    UpdateOverallRank();
    UpdateRankProgress();
    LoadShownIcons();
    UpdateSecondarySegments();

    const std::string id = engine::Format(kRankAchievementFormat, _challengeRank);
    Achievements::ReportProgress(id, 100.0, [](bool success) {
        if (success) {
            engine::Log::Info("Successfully reported progress");
        } else {
            engine::Log::Warning("Failed to report progress");
        }
    });
}

void ChallengeManager::SetChallengeRank(int rank) {
    engine::Log::Info("Setting Rank: {}", rank);
    // The requested number is a rank of the current world; the overall rank is worked out again
    // from both worlds below.
    _currentWorld->Activate(_currentWorld->ClampRank(rank, "Requested"));
    UpdateOverallRank();
    UpdateRankProgress();
    LoadShownIcons();
    UpdateSecondarySegments();
}

int32_t ChallengeManager::StoredProgress(const ChallengeRecord& record) {
    // NOTE: a save can come mid-run or on the end screen, before the end-of-run reset; an unfinished
    // single-run count must not reach the store, or a kill there lets it carry into the next run.
    if (record.Context() == ChallengeContext::SingleRun && !record.IsComplete()) return 0;
    return record.Progress();
}

void ChallengeManager::Serialize(Vellicor::Serializer& serializer) {
    auto save = [&serializer](const WorldChallenges& w, std::string_view rankKey, std::string_view key1,
                              std::string_view key2, std::string_view key3) {
        // Writes none of this world's four keys, so a rank the present ladder cannot represent is
        // not overwritten by the clamped one.
        if (w.KeepsStoredValues()) return;
        serializer.SetInt(rankKey, w.rank);
        const std::string_view keys[] = {key1, key2, key3};
        for (size_t i = 0; i < 3; ++i) {
            // Slots are matched to keys by position, in the same order LoadWorld reads them. A
            // slot without a record stores 0, so no older value is left under its key.
            serializer.SetInt(keys[i], i < w.activeChallenges.size() ? StoredProgress(*w.activeChallenges[i]) : 0);
        }
    };
    save(_glimmertonWorld, PREFS_CHALLENGE_RANK_GLIMMERTON, PREFS_CHALLENGE_PROGRESS_1, PREFS_CHALLENGE_PROGRESS_2,
         PREFS_CHALLENGE_PROGRESS_3);
    save(_burrowbyParkWorld, PREFS_CHALLENGE_RANK_BURROWBY_PARK, PREFS_CHALLENGE_PROGRESS_BP_1,
         PREFS_CHALLENGE_PROGRESS_BP_2, PREFS_CHALLENGE_PROGRESS_BP_3);
}

// Missing keys read as rank 1 and progress 0, which is a fresh start. The world needs at least one
// group by now, or the rank has nothing to be clamped to.
void ChallengeManager::LoadWorld(WorldChallenges& world, const Vellicor::Serializer& serializer,
                                 std::string_view rankKey, std::string_view key1, std::string_view key2,
                                 std::string_view key3) {
    const int32_t saved = serializer.GetInt(rankKey, 1);
    const int32_t rank = world.ClampRank(saved, engine::Format("Saved \"{0}\"", rankKey));
    // NOTE: a ladder that failed to load or came back shorter must not cost the player the rank.
    world.savedRankBeyondLadder = saved > rank;
    if (world.KeepsStoredValues()) {
        engine::Log::Warning("ChallengeManager: the {} ladder is missing or shorter than the saved rank {}, so \"{}\" "
                             "and its progress keys are kept as saved and not written this session; restore its "
                             "ChallengeLadder asset",
                             engine::EnumName(world.world), saved, rankKey);
    }
    int32_t progress[3] = {};
    const std::string_view keys[] = {key1, key2, key3};
    for (size_t i = 0; i < 3; ++i) {
        progress[i] = serializer.GetInt(keys[i], 0);
        if (progress[i] < 0) {
            engine::Log::Warning("Saved \"{}\" is {}; progress cannot be negative, using 0", keys[i], progress[i]);
            progress[i] = 0;
        }
    }
    world.Activate(rank, progress[0], progress[1], progress[2]);
}

void ChallengeManager::Deserialize(Vellicor::Serializer& serializer) {
    // Repeated here because loading may come before Awake, and LoadWorld relies on each ladder
    // having a group.
    NormaliseWorlds();
    // Set directly and not through SetWorld, so loading raises no WorldChange and the derived
    // values are refreshed once, after both worlds are in. The overall rank is not stored; it is
    // rebuilt from the two world ranks.
    _currentWorld = &_glimmertonWorld;
    LoadWorld(_glimmertonWorld, serializer, PREFS_CHALLENGE_RANK_GLIMMERTON, PREFS_CHALLENGE_PROGRESS_1,
              PREFS_CHALLENGE_PROGRESS_2, PREFS_CHALLENGE_PROGRESS_3);
    LoadWorld(_burrowbyParkWorld, serializer, PREFS_CHALLENGE_RANK_BURROWBY_PARK, PREFS_CHALLENGE_PROGRESS_BP_1,
              PREFS_CHALLENGE_PROGRESS_BP_2, PREFS_CHALLENGE_PROGRESS_BP_3);
    UpdateOverallRank();
    UpdateRankProgress();
    LoadShownIcons();
}

void ChallengeManager::LoadShownIcons() const {
    // The current world's only: a completion in a run shows its icon, read from disk now, not then.
    for (const auto& record : _currentWorld->activeChallenges) record->Icon();
}

// Registers the two worlds and the switch rank as data fields, and four methods that can be
// reached by name. The strings are independent of the C++ names, so renaming a member does not
// require changing them, while changing a string breaks data that uses it.
void ChallengeManager::RegisterType() {
    engine::TypeRegistry::Instance()
        .RegisterDerived<ChallengeManager, Vellicor::KVOModel>()
        .Field("glimmertonWorld", &ChallengeManager::_glimmertonWorld)
        .Field("burrowbyParkWorld", &ChallengeManager::_burrowbyParkWorld)
        .Field("switchToSecondaryOnRank", &ChallengeManager::_switchToSecondaryOnRank)
        .Method("ToggleWorld", &ChallengeManager::ToggleWorld)
        .Method("UpdateChallengesPreviousProgress", &ChallengeManager::UpdateChallengesPreviousProgress)
        .Method("IncrementChallengeRank", &ChallengeManager::IncrementChallengeRank)
        .Method("SetChallengeRank", &ChallengeManager::SetChallengeRank);
}
