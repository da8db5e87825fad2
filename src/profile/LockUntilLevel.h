#pragma once
// LockUntilLevel: hides its object for good (until the scene reloads) while the challenge rank is
// below the unlock level.

#include "platform/object/Component.h"

#include <cstdint>

class LockUntilLevel : public engine::Component {
    LANES_COMPONENT(LockUntilLevel)
public:
    static constexpr int32_t kUnlockRank = 40;

    LockUntilLevel() = default;
    void Start() override;

    static void RegisterType();
};
