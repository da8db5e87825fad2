#pragma once
// TweenOptions: how a tween repeats and how a rotation tween turns.

#include "platform/object/EnumTraits.h"

#include <cstdint>

namespace engine {

// Restart jumps back to the start each loop; Yoyo runs forward then backward; Incremental carries
// on from where the previous loop ended (a sequence treats it as Restart).
enum class LoopType : std::uint8_t { Restart, Yoyo, Incremental };

// Shortest turns each Euler axis the short way round (never more than 180 degrees); Beyond360
// turns by exactly the difference written, full turns included.
enum class RotateMode : std::uint8_t { Shortest, Beyond360 };

}  // namespace engine

LANES_ENUM_NAMES(engine::LoopType, {"Restart", engine::LoopType::Restart}, {"Yoyo", engine::LoopType::Yoyo},
                 {"Incremental", engine::LoopType::Incremental});
LANES_ENUM_NAMES(engine::RotateMode, {"Shortest", engine::RotateMode::Shortest},
                 {"Beyond360", engine::RotateMode::Beyond360});
