#include "track/LightManager.h"

#include "platform/core/Log.h"
#include "platform/object/GameObject.h"
#include "platform/object/TypeRegistry.h"
#include "platform/tween/Tweens.h"
#include "runner/InGameCharacter.h"

void LightManager::Start() {
    // A kept segment laid again starts with no switch under way (its tweens were killed).
    working = false;
    if (const InGameCharacter* runner = InGameCharacter::Instance()) player = &runner->transform();
    light = GetComponent<engine::Light>();
    if (light.Get() == nullptr) {
        engine::Log::Warning("LightManager on '{}' has no Light on its object; add one or remove the LightManager.",
                             gameObject().name());
    }
}

void LightManager::FixedUpdate() {
    const engine::Transform* runner = player.Get();
    if (runner == nullptr || working) return;
    engine::Light* lamp = light.Get();
    if (lamp == nullptr) return;
    const float z = transform().position().z - runner->position().z;
    // A dark lamp out of range stays as it is: switching it off again only held back its next switch.
    if (lamp->enabled() && (z < disableDistance || z > enableDistance)) {
        SwitchOff();
    } else if (!lamp->enabled() && z >= disableDistance && z <= enableDistance) {
        // A lamp left behind stays dark instead of flashing on and off until its segment goes.
        SwitchOn(*lamp);
    }
}

engine::Tween& LightManager::FadeTo(float intensity) {
    return engine::Tweens::To<float>(
               [this] { return light.Get() != nullptr ? light.Get()->intensity() : 0.0f; },
               [this](float v) {
                   if (engine::Light* lamp = light.Get()) lamp->SetIntensity(v);
               },
               intensity, kFadeSeconds)
        .SetTarget(&gameObject());
}

void LightManager::SwitchOff() {
    working = true;
    engine::Sequence& off = engine::Tweens::Sequence();
    off.Append(FadeTo(0.0f))
        .AppendCallback([this] {
            if (engine::Light* lamp = light.Get()) lamp->SetEnabled(false);
        })
        .AppendInterval(kSettleSeconds)
        .AppendCallback([this] { working = false; })
        .SetTarget(&gameObject());
}

void LightManager::SwitchOn(engine::Light& lamp) {
    working = true;
    lamp.SetIntensity(0.0f);
    lamp.SetEnabled(true);
    engine::Sequence& on = engine::Tweens::Sequence();
    on.AppendInterval(kSettleSeconds)
        .Append(FadeTo(kLitIntensity))
        .AppendInterval(kSettleSeconds)
        .AppendCallback([this] { working = false; })
        .SetTarget(&gameObject());
}

void LightManager::RegisterType() {
    engine::TypeRegistry::Instance()
        .Register<LightManager>()
        .Field("enableDistance", &LightManager::enableDistance)
        .Field("disableDistance", &LightManager::disableDistance);
}
