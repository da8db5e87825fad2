/*
 * Builds placeholder rank groups and registers the fields through which authored groups are
 * filled.
 */
#include "challenges/ChallengeRankGroup.h"

#include "platform/object/TypeRegistry.h"

ChallengeRankGroup ChallengeRankGroup::Placeholder(int32_t coinReward) {
    return ChallengeRankGroup{Challenge::Placeholder(), Challenge::Placeholder(), Challenge::Placeholder(),
                              coinReward};
}

void ChallengeRankGroup::RegisterType() {
    // Makes a setter for one slot. It stores a fresh shared copy of the parsed challenge instead
    // of editing the old one, so anyone still holding the previous challenge sees no change.
    auto set = [](std::shared_ptr<const Challenge> ChallengeRankGroup::*slot) {
        return [slot](ChallengeRankGroup& group, const Challenge& value) {
            group.*slot = std::make_shared<const Challenge>(value);
        };
    };
    engine::TypeRegistry::Instance()
        .Register<ChallengeRankGroup>()
        .Property<Challenge>("challenge1", set(&ChallengeRankGroup::challenge1))
        .Property<Challenge>("challenge2", set(&ChallengeRankGroup::challenge2))
        .Property<Challenge>("challenge3", set(&ChallengeRankGroup::challenge3))
        .Field("coinReward", &ChallengeRankGroup::coinReward);
}
