#pragma once
// Destroyable: lets an animation remove its own object when it has played out.

#include "platform/object/Component.h"

namespace engine {
class Prefab;
}

class Destroyable final : public engine::Component {
    LANES_COMPONENT(Destroyable)
public:
    // Animation-event target. A copy spawned through EffectPool rests there instead.
    void DestroyObject();
    // Marks this copy as one of `effect`'s, to rest in EffectPool when it has played out.
    void ReturnTo(const engine::Prefab* effect) { _template = effect; }
    const engine::Prefab* Template() const { return _template; }

    bool ReceivesUpdates() const override { return false; }

    static void RegisterType();

private:
    const engine::Prefab* _template = nullptr;
};
