#pragma once
// ScreenState: where the end screen's sequence stands; its enable hook resumes from here.

#include "platform/object/EnumTraits.h"

#include <cstdint>

enum class ScreenState : int32_t {
    Init = 0,
    Challenges = 1,
    Score = 2,
    Exit = 3,
};

LANES_ENUM_NAMES(ScreenState, {"Init", ScreenState::Init}, {"Challenges", ScreenState::Challenges},
                 {"Score", ScreenState::Score}, {"Exit", ScreenState::Exit});
