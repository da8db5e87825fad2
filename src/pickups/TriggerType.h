#pragma once
// TriggerType: when a score volume pays — on entering it or on leaving it.

#include "platform/object/EnumTraits.h"

#include <cstdint>

enum class TriggerType : int32_t { TriggerOnEnter = 0, TriggerOnExit = 1 };

LANES_ENUM_NAMES(TriggerType, {"TriggerOnEnter", TriggerType::TriggerOnEnter},
                 {"TriggerOnExit", TriggerType::TriggerOnExit});
