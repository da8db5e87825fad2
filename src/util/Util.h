#pragma once
// Util: the small per-object presentation behaviours and the collection helpers.
// RegisterUtilTypes() puts the components into the type registry (idempotent).

#include "util/ApplicationTarget.h"
#include "util/ArrayExtensions.h"
#include "util/DebugBuildOnly.h"
#include "util/Destroyable.h"
#include "util/DictionaryExtensions.h"
#include "util/DisableOnQuality.h"
#include "util/FPSDisplay.h"
#include "util/ImageSwitcher.h"
#include "util/RandomObjectEnabler.h"
#include "util/ResetPositionOnDisable.h"
#include "util/ScreenRatioPositioner.h"
#include "util/ShakeAnimation.h"
#include "util/ShowOnPlatforms.h"

void RegisterUtilTypes();
