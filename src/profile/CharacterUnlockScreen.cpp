/*
 * Drives a two-step unlock animation on the carousel's selected model and switches a separate
 * tagged camera on while the screen shows. OnShow looks up the camera and animator afresh and
 * fires the first trigger; ContinueUnlockSequence fires the second on that same animator. Either
 * target may be missing, in which case its part is skipped with a warning. The hooks are
 * registered by name so they can be invoked through the type registry.
 */
#include "profile/CharacterUnlockScreen.h"

#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/object/GameObject.h"
#include "platform/object/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "profile/CharacterSelect.h"

void CharacterUnlockScreen::OnShow() {
    // Cleared first, so a failed lookup leaves no camera from an earlier show in place.
    _characterCamera.Reset();
    if (engine::GameObject* holder = engine::GameObject::FindWithTag(kCameraTag)) {
        _characterCamera = holder->GetComponent<engine::Camera>();
    }
    if (_characterCamera.Get() == nullptr) {
        engine::Log::Warning("CharacterUnlockScreen: no object tagged \"{}\" with a Camera in the scene; the unlock "
                             "plays without the character camera",
                             kCameraTag);
    }
    _characterAnimator.Reset();
    const CharacterSelect* carousel = engine::GameObject::FindObjectOfType<CharacterSelect>();
    engine::GameObject* model = carousel != nullptr ? carousel->SelectedCharacter() : nullptr;
    if (model != nullptr) _characterAnimator = model->GetComponentInChildren<engine::Animator>(true);
    if (engine::Animator* animator = _characterAnimator.Get()) {
        animator->SetTrigger("StartUnlockSequence");
    } else {
        engine::Log::Warning("CharacterUnlockScreen: no carousel model with an Animator is selected; nothing to "
                             "animate");
    }
    // Must follow the lookup above, because it acts on the camera reference found there.
    TurnOnCharacterCam();
}

void CharacterUnlockScreen::OnHide() {
    if (engine::Camera* camera = _characterCamera.Get()) camera->SetEnabled(false);
}

void CharacterUnlockScreen::TurnOnCharacterCam() {
    if (engine::Camera* camera = _characterCamera.Get()) camera->SetEnabled(true);
}

// Does nothing when OnShow found no animator.
void CharacterUnlockScreen::ContinueUnlockSequence() {
    if (engine::Animator* animator = _characterAnimator.Get()) animator->SetTrigger("ContinueUnlockSequence");
}

void CharacterUnlockScreen::OnOKPressed() { Hide(); }

void CharacterUnlockScreen::RegisterType() {
    engine::TypeRegistry::Instance()
        .RegisterDerived<CharacterUnlockScreen, Vellicor::Screen>()
        .Method("TurnOnCharacterCam", &CharacterUnlockScreen::TurnOnCharacterCam)
        .Method("ContinueUnlockSequence", &CharacterUnlockScreen::ContinueUnlockSequence)
        .Method("OnOKPressed", &CharacterUnlockScreen::OnOKPressed);
}
