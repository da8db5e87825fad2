#pragma once
// SwitchToParty: dresses the scene in the day look or, from challenge rank 40, the night party
// look — backdrop, ambient light, fog and the main light — once per scene load.

#include "platform/core/Math.h"
#include "platform/object/Component.h"
#include "platform/object/GameObject.h"
#include "platform/object/Ref.h"
#include "platform/render/Light.h"

#include <cstdint>

class SwitchToParty : public engine::Component {
    LANES_COMPONENT(SwitchToParty)
public:
    static constexpr int32_t kPartyRank = 40;

    // Configuration.
    engine::Ref<engine::GameObject> NormalSkyline;
    engine::Ref<engine::GameObject> DarkSkyline;
    engine::Ref<engine::Light> directionalLight;
    engine::Color DayColor = engine::Color::White();
    engine::Color NightColor = engine::Color::White();
    engine::Color DayColorDirectional = engine::Color::White();
    engine::Color NightColorDirectional = engine::Color::White();
    engine::Color FogColorDay = engine::Color::White();
    engine::Color FogColorNight = engine::Color::White();
    float directionalLightIntensityDay = 1.0f;
    float directionalLightIntensityNight = 1.0f;
    std::uint32_t lightMaskNight = 0xFFFFFFFFu;
    std::uint32_t lightMaskDay = 0xFFFFFFFFu;

    // True from kPartyRank on; without a challenge manager the day look applies.
    static bool IsPartyTime();
    void Apply(bool night);

    void Start() override;

    static void RegisterType();
};
