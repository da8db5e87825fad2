#pragma once
// RandomObjectEnabler: each time it is enabled, shows exactly one of its objects, picked at random.

#include "platform/object/Component.h"
#include "platform/object/Ref.h"

#include <vector>

class RandomObjectEnabler final : public engine::Component {
    LANES_COMPONENT(RandomObjectEnabler)
public:
    std::vector<engine::Ref<engine::GameObject>> randomObjects;

    bool ReceivesUpdates() const override { return false; }
    void OnEnable() override;

    static void RegisterType();
};
