/*
 * Carries a screen through its show and hide cycle. Show goes through the manager's stack before
 * activating the object and calling OnShow. Hide leaves the stack first, then either triggers the
 * close animation, whose listener calls DidHide later, or calls DidHide at once.
 */
#include "framework/Screen.h"

#include "framework/ScreenManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/object/GameObject.h"
#include "platform/object/Time.h"
#include "platform/object/TypeRegistry.h"

namespace Vellicor {

engine::Animator* Screen::screenAnimator() const { return _screenAnimator.Get(); }

void Screen::Awake() {
    _screenAnimator = GetComponent<engine::Animator>();
    // NOTE: Show raises the flag before activating, so a screen authored inactive (which wakes
    // inside its first Show) stays up instead of hiding itself again.
    if (!_isBeingPresented) gameObject().SetActive(false);
}

void Screen::OnEnable() {
    if (PauseTime) engine::Time::SetTimeScale(0.0f);
}

void Screen::OnDisable() {
    // Deactivation from outside lands here too: when the manager covers this screen with another,
    // its presentation ends and OnHide runs.
    if (_isBeingPresented) {
        _isBeingPresented = false;
        OnHide();
    }
    if (PauseTime) engine::Time::SetTimeScale(1.0f);
}

void Screen::Show() {
    ScreenManager* manager = ScreenManager::Instance();
    if (manager == nullptr) {
        engine::Log::Warning("{} '{}' cannot be shown: no active ScreenManager in the scene; add one to the scene",
                             TypeName(), name());
        return;
    }
    _isBeingPresented = true;
    // Must precede the activation: covering a pausing screen sets the time scale back to 1, and
    // only then may this screen's OnEnable set it to 0.
    manager->ShowScreen(gameObject());
    gameObject().SetActive(true);
    OnShow();
}

void Screen::Hide() {
    // Removed before the animation plays, so the back key no longer reaches a closing screen.
    if (ScreenManager* manager = ScreenManager::Instance()) manager->HideScreen(gameObject());
    if (engine::Animator* animator = _screenAnimator.Get(); animator != nullptr && HideWithAnimation) {
        // The close state's ScreenHideListener calls DidHide once the animation has played.
        animator->SetTrigger("Close");
        return;
    }
    DidHide();
}

void Screen::DidHide() {
    OnHide();
    gameObject().SetActive(false);
    if (ScreenManager* manager = ScreenManager::Instance()) manager->ScreenDidHide(gameObject());
}

void Screen::RegisterType() {
    engine::TypeRegistry::Instance()
        .Register<Screen>()
        .Field("PauseTime", &Screen::PauseTime)
        .Field("HideWithAnimation", &Screen::HideWithAnimation)
        .Method("Show", &Screen::Show)
        .Method("Hide", &Screen::Hide)
        .Method("DidHide", &Screen::DidHide);
}

}  // namespace Vellicor
