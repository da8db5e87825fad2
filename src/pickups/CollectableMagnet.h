#pragma once
// CollectableMagnet: pulls the uncollected pickups on its layers toward itself with an
// inverse-square law, in the physics step; an optional aura fades in and out with it.

#include "platform/core/Signal.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/tween/TweenHandle.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace engine {
class Collider;
class MeshRenderer;
}  // namespace engine

class CollectableMagnet : public engine::Component {
    LANES_COMPONENT(CollectableMagnet)
public:
    static constexpr float G = 6.67408e-11f;
    static constexpr float kFadeSeconds = 1.0f;

    // Its room for overlap hits is made as it is built: a pooled magnet first starts in a run.
    CollectableMagnet();

    // Configuration.
    float radius = 0.0f;
    float strength = 0.0f;
    // Units per physics step.
    float maxPullSpeed = 0.0f;
    std::uint32_t layer = 0;
    engine::Ref<engine::MeshRenderer> mesh;

    engine::TweenHandle meshTween;
    float initialFade = std::numeric_limits<float>::quiet_NaN();

    void Start() override;
    // Makes the aura's own material now, so that the magnet's first enabling makes none.
    void PrepareAura();
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

    static void RegisterType();

private:
    void FadeAura(float to);

    std::vector<engine::Collider*> _hits;
    engine::Connection _flyingStart;
    engine::Connection _flyingStop;
};
