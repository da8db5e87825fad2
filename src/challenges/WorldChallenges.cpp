/*
 * Keeps one world's place on its rank ladder. Ranks count from 1 while groups are indexed from 0;
 * the functions here convert between the two and hold ranks within the ladder. Activate() picks
 * the group for a rank and replaces the active records with fresh ones, which CompletedCount()
 * then looks through.
 */
#include "challenges/WorldChallenges.h"

#include "challenges/ChallengeLadder.h"
#include "platform/core/Log.h"
#include "platform/object/EnumTraits.h"
#include "platform/object/TypeRegistry.h"

#include <algorithm>

int32_t WorldChallenges::LastRank() const {
    // At least 1 even for an empty ladder, because std::clamp needs a low bound that is not above
    // the high one.
    return std::max<int32_t>(1, static_cast<int32_t>(challenges.size()));
}

const ChallengeRankGroup& WorldChallenges::GroupOfRank(int32_t groupRank) const {
    if (challenges.empty()) {
        static const ChallengeRankGroup placeholder = ChallengeRankGroup::Placeholder();
        return placeholder;
    }
    // With five groups, rank 7 gives index 4 and rank 0 gives index 0.
    const int32_t index = std::clamp(groupRank, 1, LastRank()) - 1;
    return challenges[static_cast<size_t>(index)];
}

int32_t WorldChallenges::ClampRank(int32_t value, std::string_view what) const {
    const int32_t clamped = std::clamp(value, 1, LastRank());
    if (clamped != value) {
        engine::Log::Warning("{} rank {} of {} is outside its ladder of {} group(s); using rank {}", what, value,
                             engine::EnumName(world), LastRank(), clamped);
    }
    return clamped;
}

void WorldChallenges::Activate(int32_t newRank, int32_t progress1, int32_t progress2, int32_t progress3) {
    // Clamps without logging, unlike ClampRank(). The old records are dropped, not reused, so a
    // holder of one no longer follows this world's progress.
    rank = std::clamp(newRank, 1, LastRank());
    const ChallengeRankGroup& group = GroupOfRank(rank);
    activeChallenges.clear();
    activeChallenges.reserve(3);
    activeChallenges.push_back(std::make_shared<ChallengeRecord>(group.challenge1, progress1));
    activeChallenges.push_back(std::make_shared<ChallengeRecord>(group.challenge2, progress2));
    activeChallenges.push_back(std::make_shared<ChallengeRecord>(group.challenge3, progress3));
    // The text a completion in a run shows, made now (out of the run).
    for (const auto& record : activeChallenges) record->Description();
}

int WorldChallenges::CompletedCount() const {
    return static_cast<int>(std::count_if(activeChallenges.begin(), activeChallenges.end(),
                                          [](const auto& record) { return record->IsComplete(); }));
}

void WorldChallenges::RegisterType() {
    engine::TypeRegistry::Instance()
        .Register<WorldChallenges>()
        .Field("world", &WorldChallenges::world)
        .Property<std::shared_ptr<ChallengeLadder>>(
            "ladder", [](WorldChallenges& w, const std::shared_ptr<ChallengeLadder>& ladder) {
                // Copies the groups, so later changes to the ladder object do not reach this
                // world; a null ladder leaves the list as it was.
                if (ladder) w.challenges = ladder->groups;
            });
}
