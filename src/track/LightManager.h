#pragma once
// LightManager: a road lamp that fades in as the runner comes near and fades out once it is far
// ahead or has fallen behind.

#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/object/Transform.h"
#include "platform/render/Light.h"

namespace engine {
class Tween;
}

class LightManager : public engine::Component {
    LANES_COMPONENT(LightManager)
public:
    static constexpr float kFadeSeconds = 0.8f;
    static constexpr float kSettleSeconds = 0.1f;
    static constexpr float kLitIntensity = 1.6f;

    // Configuration: distances along the track from the runner (ahead is positive).
    float enableDistance = 0.0f;
    float disableDistance = 0.0f;

    // Found at start.
    engine::Ref<engine::Transform> player;
    engine::Ref<engine::Light> light;
    // NOTE: true while a switching sequence runs; no other switch starts meanwhile.
    bool working = false;

    void Start() override;
    void FixedUpdate() override;

    static void RegisterType();

private:
    void SwitchOff();
    void SwitchOn(engine::Light& lamp);
    engine::Tween& FadeTo(float intensity);
};
