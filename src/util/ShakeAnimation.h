#pragma once
// ShakeAnimation: an attention wobble — shakes its object's scale for a second every three seconds, forever.

#include "platform/object/Component.h"
#include "platform/tween/TweenHandle.h"

class ShakeAnimation final : public engine::Component {
    LANES_COMPONENT(ShakeAnimation)
public:
    static constexpr float kShakeDuration = 1.0f;
    static constexpr float kShakeStrength = 0.8f;
    static constexpr int kShakeVibrato = 8;
    static constexpr float kShakeRandomness = 90.0f;
    static constexpr float kPause = 2.0f;

    bool isShaking() const { return sequence_.IsActive(); }

    void Start() override;
    void OnDestroy() override;

    static void RegisterType();

private:
    engine::TweenHandle sequence_;
};
