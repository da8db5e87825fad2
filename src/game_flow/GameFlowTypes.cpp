#include "game_flow/GameFlow.h"

#include "framework/Framework.h"

void RegisterGameFlowTypes() {
    Vellicor::RegisterFrameworkTypes();
    EventManager::RegisterType();
    GameConstants::RegisterType();
}
