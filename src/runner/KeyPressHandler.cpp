/*
 * Fires a button's click event, either from the polled key or from a direct call to Trigger, which
 * ignores the component's enabled state.
 */
#include "runner/KeyPressHandler.h"

#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"

engine::Button* KeyPressHandler::Button() const { return _button.Get(); }

void KeyPressHandler::SetButton(engine::Button* button) { _button = button; }

void KeyPressHandler::Awake() {
    // Replaces a button passed to SetButton earlier, so a custom one must be set after Awake.
    _button = GetComponent<engine::Button>();
    // Polling is opt-in (enable the component); the screen manager triggers it either way.
    SetEnabled(false);
}

void KeyPressHandler::LateUpdate() {
    const bool fired = _triggerOnKeyUp ? engine::Input::GetKeyUp(_key) : engine::Input::GetKeyDown(_key);
    if (fired) Trigger();
}

void KeyPressHandler::Trigger() {
    if (engine::Button* button = _button.Get()) {
        button->onClick.Invoke();
    } else {
        engine::Log::Warning("KeyPressHandler on '{}' has no Button on its object; add one", name());
    }
}
