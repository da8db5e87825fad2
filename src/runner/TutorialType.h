#pragma once
// TutorialType: the prompts of the tutorial run; Go ends the tutorial.

#include "platform/object/EnumTraits.h"

#include <cstdint>

enum class TutorialType : int32_t {
    Down = 0,
    Up = 1,
    Left = 2,
    Right = 3,
    Go = 4,
};

LANES_ENUM_NAMES(TutorialType, {"Down", TutorialType::Down}, {"Up", TutorialType::Up}, {"Left", TutorialType::Left},
                 {"Right", TutorialType::Right}, {"Go", TutorialType::Go});
