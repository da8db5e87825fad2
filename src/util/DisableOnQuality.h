#pragma once
// DisableOnQuality: drops the object's blob shadow at the lowest rendering quality level.

#include "platform/object/Component.h"

class DisableOnQuality final : public engine::Component {
    LANES_COMPONENT(DisableOnQuality)
public:
    static constexpr int kLowestQualityLevel = 0;

    void Start() override;

    static void RegisterType();
};
