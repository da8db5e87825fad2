/*
 * Switches the animator's object off on a state update that finds normalized time at 1 or more,
 * that is, after one full pass.
 */
#include "framework/DeactivateOnAnimationStateComplete.h"

#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorStateInfo.h"
#include "platform/object/GameObject.h"

namespace Vellicor {

void DeactivateOnAnimationStateComplete::OnStateUpdate(engine::Animator& animator,
                                                       const engine::AnimatorStateInfo& state) {
    if (state.normalizedTime >= 1.0f) animator.gameObject().SetActive(false);
}

}  // namespace Vellicor
