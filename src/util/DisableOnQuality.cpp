/*
 * Reads the quality level once, in Start, and switches the object's BlobShadow off at the lowest
 * one.
 */
#include "util/DisableOnQuality.h"

#include "platform/core/Log.h"
#include "platform/object/TypeRegistry.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/QualitySettings.h"

void DisableOnQuality::Start() {
    // Any level other than 0 returns before the lookup, so a missing shadow is reported only at
    // level 0.
    if (engine::QualitySettings::GetQualityLevel() != kLowestQualityLevel) return;
    auto* shadow = GetComponent<engine::BlobShadow>();
    if (!shadow) {
        engine::Log::Warning("DisableOnQuality on '{}': the object has no BlobShadow to disable; add one or remove "
                             "this component",
                             name());
        return;
    }
    shadow->SetEnabled(false);
}

void DisableOnQuality::RegisterType() { engine::TypeRegistry::Instance().Register<DisableOnQuality>(); }
