/*
 * Watches the close state's progress and, once normalizedTime reaches 1, calls DidHide on the
 * Screen beside the animator, completing what Screen::Hide began with its "Close" trigger.
 */
#include "framework/ScreenHideListener.h"

#include "framework/Screen.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorStateInfo.h"
#include "platform/object/GameObject.h"

namespace Vellicor {

void ScreenHideListener::OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& state) {
    if (state.normalizedTime < 1.0f) return;
    engine::GameObject& animated = animator.gameObject();
    if (Screen* screen = animated.GetComponent<Screen>()) {
        screen->DidHide();
    } else {
        animated.SetActive(false);
    }
}

}  // namespace Vellicor
