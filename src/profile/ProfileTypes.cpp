#include "profile/Profile.h"

#include "game_flow/GameFlow.h"

void RegisterProfileTypes() {
    RegisterGameFlowTypes();
    SaveManager::RegisterType();
}
