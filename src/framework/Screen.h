#pragma once
// Screen: base of every menu, overlay and dialog; shown on top of the manager's stack, hidden at
// once or after its close animation, optionally freezing game time while its object is active.
//
// A game screen derives from it and registers with its base, so that GetScreen by either class
// name finds it and its asset fields and methods (Show, Hide) are inherited:
//   TypeRegistry::Instance().RegisterDerived<PauseScreen, Vellicor::Screen>();
// NOTE: an override of Awake or OnDisable must call the base one (Awake hides the screen at load,
// OnDisable clears the presented flag and unfreezes time); OnEnable may be replaced on purpose.

#include "platform/object/Component.h"
#include "platform/object/Ref.h"

namespace engine {
class Animator;
}

namespace Vellicor {

class Screen : public engine::Component {
    LANES_COMPONENT(Screen)
public:
    Screen() = default;

    // Configuration: while the object is active the time scale is 0.
    bool PauseTime = false;
    // Configuration: Hide plays the animator's "Close" state (whose ScreenHideListener finishes
    // the hide) instead of hiding at once.
    bool HideWithAnimation = false;

    // Puts this screen on top of the stack and activates it; OnShow runs every time.
    void Show();
    // Takes this screen off the stack and hides it, animated when configured and possible.
    void Hide();
    // Finishes a hide: OnHide, deactivate, and let the manager restore the screen below.
    void DidHide();

    bool isBeingPresented() const { return _isBeingPresented; }
    engine::Animator* screenAnimator() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static void RegisterType();

protected:
    virtual void OnShow() {}
    virtual void OnHide() {}

private:
    bool _isBeingPresented = false;
    engine::Ref<engine::Animator> _screenAnimator;
};

}  // namespace Vellicor
