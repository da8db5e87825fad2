#pragma once
// UpdatePhase: the loop phases a component class may have code for; the world calls a component
// only in those its class overrides.

#include <cstdint>

namespace engine {

enum UpdatePhase : std::uint8_t {
    kFixedUpdatePhase = 0,
    kUpdatePhase = 1,
    kLateUpdatePhase = 2,
    kUpdatePhaseCount = 3,
};

}  // namespace engine
