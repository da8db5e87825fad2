#include "game_flow/GameFlow.h"

#include "framework/Framework.h"

void RegisterGameFlowTypes() {
    Vellicor::RegisterFrameworkTypes();
    EventManager::RegisterType();
    GameConstants::RegisterType();
    GameManager::RegisterType();
    // GameInit has no fields or methods to configure: the app arms it with GameInit::Install().
}
