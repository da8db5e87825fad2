#include "profile/Profile.h"

#include "profile/CharacterSelect.h"
#include "profile/CharacterUnlockScreen.h"
#include "profile/LockUntilLevel.h"

#include "challenges/Challenges.h"
#include "game_flow/GameFlow.h"

void RegisterProfileTypes() {
    RegisterGameFlowTypes();
    // The profile reads the challenge rank; registering both keeps one call for the app.
    RegisterChallengeTypes();
    Character::RegisterType();
    CharacterRoster::RegisterType();
    PlayerManager::RegisterType();
    SaveManager::RegisterType();
    CharacterSelect::RegisterType();
    CharacterUnlockScreen::RegisterType();
    LockUntilLevel::RegisterType();
}
