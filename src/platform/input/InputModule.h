#pragma once
// The input module: touches, keys, the mouse, the screen's size and density, and the
// application's background/foreground and quit notices.

#include "platform/input/AppLifecycle.h"
#include "platform/input/HeadlessInput.h"
#include "platform/input/Input.h"
#include "platform/input/InputBackend.h"
#include "platform/input/InputEvent.h"
#include "platform/input/InputSystem.h"
#include "platform/input/Key.h"
#include "platform/input/Screen.h"
#include "platform/input/Touch.h"

namespace engine {

// The input module has no components of its own (Key and TouchPhase are read by name through
// their enum tables); this exists so start-up treats every module alike. Idempotent.
void RegisterInputTypes();

}  // namespace engine
