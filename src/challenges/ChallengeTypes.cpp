#include "challenges/Challenges.h"

#include "game_flow/GameFlow.h"

void RegisterChallengeTypes() {
    RegisterGameFlowTypes();
    // Inner records first: each table names the ones it holds.
    Challenge::RegisterType();
    ChallengeRankGroup::RegisterType();
    ChallengeLadder::RegisterType();
    WorldChallenges::RegisterType();
    ChallengeManager::RegisterType();
    ChallengeTrigger::RegisterType();
}
