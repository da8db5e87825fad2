#pragma once
// Framework (namespace Vellicor): screens and their manager, the transition and loading curtains,
// the observable model with bound labels, the controls (buttons, toggles, links, the parental gate,
// dialogs), the serializer and the callback types the game builds on. RegisterFrameworkTypes() puts its components and state hooks into the registries (idempotent).

#include "framework/BoundCallback.h"
#include "framework/DeactivateOnAnimationStateComplete.h"
#include "framework/DialogScreen.h"
#include "framework/KVOFormatText.h"
#include "framework/KVOModel.h"
#include "framework/KVOModelProxy.h"
#include "framework/KVOValue.h"
#include "framework/KeyValueChange.h"
#include "framework/KeyPressTarget.h"
#include "framework/KeyValueObservingOptions.h"
#include "framework/LoadingScreen.h"
#include "framework/ParentGateButton.h"
#include "framework/ParentGateScreen.h"
#include "framework/PrefsSerializer.h"
#include "framework/PropertyTable.h"
#include "framework/Screen.h"
#include "framework/ScreenHideListener.h"
#include "framework/ScreenManager.h"
#include "framework/Serializable.h"
#include "framework/Serializer.h"
#include "framework/TextProxy.h"
#include "framework/ToggleButton.h"
#include "framework/TransitonScreen.h"
#include "framework/TypedKVOModel.h"
#include "framework/URLButton.h"
#include "framework/VellicButton.h"

namespace Vellicor {

void RegisterFrameworkTypes();

}  // namespace Vellicor
