#pragma once
// Every type a screen test builds from assets: the engine's, the project's tags and layers, the game's.

#include "game_flow/GameTypes.h"
#include "platform/app/Platform.h"
#include "platform/scene/ProjectSettings.h"

inline void RegisterScreenTestTypes() {
    engine::RegisterPlatformTypes();
    engine::LoadProjectSettings();
    RegisterGameTypes();
}
