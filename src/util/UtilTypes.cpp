/*
 * Gathers the util components' RegisterType calls in one function, so that a caller can register
 * them in a single step.
 */
#include "util/Util.h"

void RegisterUtilTypes() {
    FPSDisplay::RegisterType();
    ShowOnPlatforms::RegisterType();
    DisableOnQuality::RegisterType();
    RandomObjectEnabler::RegisterType();
    ResetPositionOnDisable::RegisterType();
    ScreenRatioPositioner::RegisterType();
    ShakeAnimation::RegisterType();
    Destroyable::RegisterType();
    ImageSwitcher::RegisterType();
    DebugBuildOnly::RegisterType();
}
