#pragma once
// WorldChallenges: one world's rank ladder, its current rank and the three active challenges of
// that rank.

#include "challenges/ChallengeRankGroup.h"
#include "challenges/ChallengeRecord.h"
#include "challenges/ChallengeWorld.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

struct WorldChallenges {
    static constexpr std::string_view StaticTypeName() { return "WorldChallenges"; }

    // Configuration.
    ChallengeWorld world = ChallengeWorld::Glimmerton;
    // Group r - 1 is the group of rank r. An empty ladder acts as one placeholder group.
    std::vector<ChallengeRankGroup> challenges;

    // 1-based; always within 1..LastRank() once Activate has run.
    int32_t rank = 1;
    // challenge1..challenge3 of the group of `rank`, in that order.
    std::vector<std::shared_ptr<ChallengeRecord>> activeChallenges;
    // The ladder did not load (placeholders stand in), or it holds fewer groups than the saved
    // rank: either way the saved rank and progress of this world are kept as stored, never
    // overwritten by a save.
    bool ladderMissing = false;
    bool savedRankBeyondLadder = false;
    bool KeepsStoredValues() const { return ladderMissing || savedRankBeyondLadder; }

    // The highest rank the ladder holds.
    int32_t LastRank() const;
    // NOTE: a world at its last group never ranks up; the ladder has no group to move into.
    bool IsAtLastGroup() const { return rank >= LastRank(); }
    // The group of `groupRank`, clamped into the ladder.
    const ChallengeRankGroup& GroupOfRank(int32_t groupRank) const;
    // `value` within 1..LastRank(); a value outside is logged with `what` (where it came from).
    int32_t ClampRank(int32_t value, std::string_view what) const;

    // Sets `rank` (clamped) and makes new records for its group with these starting progresses.
    void Activate(int32_t newRank, int32_t progress1 = 0, int32_t progress2 = 0, int32_t progress3 = 0);

    int CompletedCount() const;

    // Field table: "world", and "ladder", the name of a ChallengeLadder asset whose groups become `challenges`.
    static void RegisterType();
};
