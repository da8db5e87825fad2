#pragma once
// KeyPressHandler: clicks the button on its object when its key goes down (or up); the screen
// manager also triggers it to route the back key to the visible screen.

#include "framework/KeyPressTarget.h"
#include "platform/input/Key.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"

namespace engine {
class Button;
}

class KeyPressHandler : public engine::Component, public Vellicor::KeyPressTarget {
    LANES_COMPONENT(KeyPressHandler)
public:
    KeyPressHandler() = default;

    // Configuration.
    engine::Key _key = engine::Key::Escape;
    bool _triggerOnKeyUp = false;

    engine::Button* Button() const;
    void SetButton(engine::Button* button);

    // Invokes the button's click event, interactable or not.
    void Trigger() override;

    void Awake() override;
    void LateUpdate() override;

private:
    engine::Ref<engine::Button> _button;
};
