#pragma once
// GameStatus: where the game scene's one run stands; track, runner and input act only while running.

#include "platform/object/EnumTraits.h"

#include <cstdint>

enum class GameStatus : int32_t {
    pregame = 0,  // scene loaded, menu showing; the initial value
    running = 1,
    endgame = 2,  // the runner died; the end screen shows
    paused = 3,   // time stopped; the pause screen shows
};

LANES_ENUM_NAMES(GameStatus, {"pregame", GameStatus::pregame}, {"running", GameStatus::running},
                 {"endgame", GameStatus::endgame}, {"paused", GameStatus::paused});
