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
    // The list display: the options record before the pane that holds an array of them.
    ChallengesPane::RegisterType();
    ChallengeEntry::RegisterType();
    ChallengeRankProgressBar::RegisterType();
    ChallengeRankUnlockScreen::RegisterType();
}
