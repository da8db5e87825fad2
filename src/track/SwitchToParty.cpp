/*
 * Picks one of two configured looks by challenge rank and writes it to the skylines, the global
 * render settings and the main light. Start makes the choice once, passing IsPartyTime to Apply.
 * Apply reads no rank itself, so it can be called with either value. RegisterType lists the
 * configurable fields by name.
 */
#include "track/SwitchToParty.h"

#include "challenges/ChallengeManager.h"
#include "platform/core/Log.h"
#include "platform/object/TypeRegistry.h"
#include "platform/render/RenderSettings.h"

bool SwitchToParty::IsPartyTime() {
    const ChallengeManager* challenges = ChallengeManager::Instance();
    // Rank 39 still gives day, 40 gives night.
    return challenges != nullptr && challenges->ChallengeRank() >= kPartyRank;
}

void SwitchToParty::Start() { Apply(IsPartyTime()); }

void SwitchToParty::Apply(bool night) {
    // Both skylines are set on each call, so applying one look also undoes the other; an unset one
    // is skipped.
    if (engine::GameObject* day = NormalSkyline.Get()) day->SetActive(!night);
    if (engine::GameObject* dark = DarkSkyline.Get()) dark->SetActive(night);
    engine::RenderSettings::SetAmbientLight(night ? NightColor : DayColor);
    engine::RenderSettings::SetFogColor(night ? FogColorNight : FogColorDay);
    engine::Light* light = directionalLight.Get();
    // Tested after the skylines, ambient light and fog are written, so a scene without this field
    // still gets the rest of the look.
    if (light == nullptr) {
        engine::Log::Warning("SwitchToParty on '{}': field 'directionalLight' is not set, so the main light keeps "
                             "its look; point it at the scene's directional Light.",
                             gameObject().name());
        return;
    }
    light->SetIntensity(night ? directionalLightIntensityNight : directionalLightIntensityDay);
    light->SetCullingMask(night ? lightMaskNight : lightMaskDay);
    light->SetColor(night ? NightColorDirectional : DayColorDirectional);
}

void SwitchToParty::RegisterType() {
    engine::TypeRegistry::Instance()
        .Register<SwitchToParty>()
        .Field("NormalSkyline", &SwitchToParty::NormalSkyline)
        .Field("DarkSkyline", &SwitchToParty::DarkSkyline)
        .Field("directionalLight", &SwitchToParty::directionalLight)
        .Field("DayColor", &SwitchToParty::DayColor)
        .Field("NightColor", &SwitchToParty::NightColor)
        .Field("DayColorDirectional", &SwitchToParty::DayColorDirectional)
        .Field("NightColorDirectional", &SwitchToParty::NightColorDirectional)
        .Field("FogColorDay", &SwitchToParty::FogColorDay)
        .Field("FogColorNight", &SwitchToParty::FogColorNight)
        .Field("directionalLightIntensityDay", &SwitchToParty::directionalLightIntensityDay)
        .Field("directionalLightIntensityNight", &SwitchToParty::directionalLightIntensityNight)
        .Field("lightMaskNight", &SwitchToParty::lightMaskNight)
        .Field("lightMaskDay", &SwitchToParty::lightMaskDay);
}
