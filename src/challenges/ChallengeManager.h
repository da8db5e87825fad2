#pragma once
// ChallengeManager: the challenge progress of both worlds — counts run events into the current
// world's three active challenges, ranks a world up into its next group and keeps the overall
// challenge rank. Observable ("ChallengeRank", "NextChallengeRank", "ChallengeRankProgress") and
// saved through the SaveManager. Survives scene loads; later copies delete themselves.

#include "challenges/ChallengeAttribute.h"
#include "challenges/ChallengeRecord.h"
#include "challenges/ChallengeWorld.h"
#include "challenges/WorldChallenges.h"
#include "framework/Serializable.h"
#include "framework/TypedKVOModel.h"
#include "platform/core/Signal.h"
#include "platform/object/Ref.h"
#include "profile/SaveKeys.h"

#include <cstdint>
#include <string_view>
#include <vector>

class ChallengeManager final : public Vellicor::TypedKVOModel<ChallengeManager>, public Vellicor::Serializable {
    LANES_COMPONENT(ChallengeManager)
public:
    static constexpr std::string_view PREFS_CHALLENGE_RANK_GLIMMERTON = SaveKeys::PREFS_CHALLENGE_RANK_GLIMMERTON;
    static constexpr std::string_view PREFS_CHALLENGE_RANK_BURROWBY_PARK = SaveKeys::PREFS_CHALLENGE_RANK_BURROWBY_PARK;
    static constexpr std::string_view PREFS_CHALLENGE_PROGRESS_1 = SaveKeys::PREFS_CHALLENGE_PROGRESS_1;
    static constexpr std::string_view PREFS_CHALLENGE_PROGRESS_2 = SaveKeys::PREFS_CHALLENGE_PROGRESS_2;
    static constexpr std::string_view PREFS_CHALLENGE_PROGRESS_3 = SaveKeys::PREFS_CHALLENGE_PROGRESS_3;
    static constexpr std::string_view PREFS_CHALLENGE_PROGRESS_BP_1 = SaveKeys::PREFS_CHALLENGE_PROGRESS_BP_1;
    static constexpr std::string_view PREFS_CHALLENGE_PROGRESS_BP_2 = SaveKeys::PREFS_CHALLENGE_PROGRESS_BP_2;
    static constexpr std::string_view PREFS_CHALLENGE_PROGRESS_BP_3 = SaveKeys::PREFS_CHALLENGE_PROGRESS_BP_3;

    // The achievement reported on reaching an overall rank ("challenge_rank_02").
    static constexpr std::string_view kRankAchievementFormat = "challenge_rank_{0:D2}";

    ChallengeManager() { _burrowbyParkWorld.world = ChallengeWorld::BurrowbyPark; }

    // The live manager; nullptr before the first one is created.
    static ChallengeManager* Instance();

    static void DefineProperties(Vellicor::PropertyTable<ChallengeManager>& table);

    // Raised when an active challenge reaches its target during play (at most once per record).
    engine::Signal<const ChallengeRecord&> OnWillCompleteChallenge;
    // Its listeners: the HUD's banner.
    static constexpr std::size_t kWillCompleteListeners = 1;
    // Raised when the current world's rank reaches the configured switch rank: the track should use
    // only its secondary segments from now on. (The segment manager connects to it.)
    engine::Signal<> OnlyUseSecondariesRequested;
    // Raised for every run event reported through IncrementChallengeAttribute, counted or not (in a
    // tutorial run, or with no active challenge asking for it): tools tally what a run offered.
    engine::Signal<ChallengeAttribute, int32_t> AttributeReported;

    // Counts `value` into every incomplete active record of the current world counting `attr`;
    // ignored during a tutorial run. A record that reaches its target stops exactly on it.
    void IncrementChallengeAttribute(ChallengeAttribute attr, int32_t value);
    // Raises (never lowers) the progress of every incomplete matching record to `value`.
    void SetChallengeAttribute(ChallengeAttribute attr, int32_t value);

    ChallengeWorld World() const { return _currentWorld->world; }
    // Selects the world, refreshes the rank progress and raises "WorldChange".
    void SetWorld(ChallengeWorld value);
    void ToggleWorld();
    const WorldChallenges& CurrentWorld() const { return *_currentWorld; }
    const WorldChallenges& GetWorldChallenges(ChallengeWorld world) const;
    // The length of the longest description on either world's ladder.
    std::size_t LongestDescription() const;

    // 1 + the rank-ups of both worlds.
    int32_t ChallengeRank() const { return _challengeRank; }
    int32_t NextChallengeRank() const { return _challengeRank + 1; }
    // Completed share of the current world's active challenges: 0, 1/3, 2/3 or 1.
    float ChallengeRankProgress() const { return _challengeRankProgress; }
    void SetChallengeRankProgress(float value);
    // The coins of the group the current world would rank up into; 0 at the ladder's last group.
    int32_t ChallengeRankReward() const;
    // All three active challenges are complete and the ladder has a group to move into.
    bool ShouldRankUp() const;

    // End of a run: unfinished single-run progress goes back to 0, then every record's previous
    // progress catches up with its progress.
    void UpdateChallengesPreviousProgress();
    // The current world moves to its next group and the rank's achievement is reported. The caller
    // pays ChallengeRankReward first. Refused (logged) at the ladder's last group.
    void IncrementChallengeRank();
    // Debug: puts the current world at `rank` (clamped to its ladder); no reward, no achievement.
    void SetChallengeRank(int rank);

    // Configuration made in code (tools, tests): the two ladders, before the object becomes active.
    void SetLadders(std::vector<ChallengeRankGroup> glimmerton, std::vector<ChallengeRankGroup> burrowbyPark);
    int32_t switchToSecondaryOnRank() const { return _switchToSecondaryOnRank; }
    void SetSwitchToSecondaryOnRank(int32_t rank) { _switchToSecondaryOnRank = rank; }

    void Serialize(Vellicor::Serializer& serializer) override;
    void Deserialize(Vellicor::Serializer& serializer) override;

    bool ReceivesUpdates() const override { return false; }
    void Awake() override;
    void OnDestroy() override;

    static void RegisterType();

private:
    WorldChallenges& WorldFor(ChallengeWorld world);
    // Each world's slot names its own world and holds at least one group.
    void NormaliseWorlds();
    void SetChallengeRankValue(int32_t value);
    void NotifyWillCompleteChallenge(const ChallengeRecord& record);
    void UpdateRankProgress();
    void LoadShownIcons() const;
    void UpdateOverallRank();
    void UpdateSecondarySegments();
    void LoadWorld(WorldChallenges& world, const Vellicor::Serializer& serializer, std::string_view rankKey,
                   std::string_view key1, std::string_view key2, std::string_view key3);
    static bool IsTutorialRun();
    // What the store keeps of a record: its progress, or 0 for an unfinished single-run challenge.
    static int32_t StoredProgress(const ChallengeRecord& record);

    WorldChallenges _glimmertonWorld;
    WorldChallenges _burrowbyParkWorld;
    // NOTE: always points at one of the two worlds above.
    WorldChallenges* _currentWorld = &_glimmertonWorld;
    int32_t _challengeRank = 1;
    int32_t _switchToSecondaryOnRank = -1;
    float _challengeRankProgress = 0.0f;

    static engine::Ref<ChallengeManager> instance;
};
