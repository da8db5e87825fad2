#pragma once
// CharacterUnlockScreen: after a purchase, plays the bought model's unlock animation on the
// carousel through the dedicated character camera.

#include "framework/Screen.h"
#include "platform/object/Ref.h"

#include <string_view>

namespace engine {
class Animator;
class Camera;
}  // namespace engine

class CharacterUnlockScreen : public Vellicor::Screen {
    LANES_COMPONENT(CharacterUnlockScreen)
public:
    static constexpr std::string_view kCameraTag = "CharacterCamera";

    CharacterUnlockScreen() = default;

    // Found each time the screen shows.
    engine::Ref<engine::Animator> _characterAnimator;
    engine::Ref<engine::Camera> _characterCamera;

    // Hooks for the screen's animation.
    void TurnOnCharacterCam();
    void ContinueUnlockSequence();
    // The OK button.
    void OnOKPressed();

    static void RegisterType();

protected:
    void OnShow() override;
    void OnHide() override;
};
