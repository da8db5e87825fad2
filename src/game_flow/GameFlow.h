#pragma once
// Game flow: the run manager, start-up, the event bus, its event names and the tuning constants.
// RegisterGameFlowTypes() puts the folder's types into the registry (idempotent; also registers
// the framework's).

#include "game_flow/EventHandler.h"
#include "game_flow/EventManager.h"
#include "game_flow/Events.h"
#include "game_flow/GameConstants.h"
#include "game_flow/GameInit.h"
#include "game_flow/GameManager.h"
#include "game_flow/GameStatus.h"
#include "game_flow/ScriptableSingleton.h"

void RegisterGameFlowTypes();
