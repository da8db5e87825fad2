/*
 * Start compares the build target with the two ticks and deactivates the object when neither
 * matches. A target other than IPhone or Android matches no tick, so the object is hidden there
 * whatever is ticked.
 */
#include "util/ShowOnPlatforms.h"

#include "platform/object/GameObject.h"
#include "platform/object/TypeRegistry.h"
#include "util/ApplicationTarget.h"

bool ShowOnPlatforms::ShowsOn(engine::RuntimePlatform target) const {
    return (showOnIPhone && target == engine::RuntimePlatform::IPhone) ||
           (showOnAndroid && target == engine::RuntimePlatform::Android);
}

void ShowOnPlatforms::Start() {
    if (!ShowsOn(ApplicationTarget::platform())) gameObject().SetActive(false);
}

void ShowOnPlatforms::RegisterType() {
    engine::TypeRegistry::Instance()
        .Register<ShowOnPlatforms>()
        .Field("showOnIPhone", &ShowOnPlatforms::showOnIPhone)
        .Field("showOnAndroid", &ShowOnPlatforms::showOnAndroid);
}
