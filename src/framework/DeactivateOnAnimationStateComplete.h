#pragma once
// DeactivateOnAnimationStateComplete: a hook that deactivates a one-shot animated object (not a
// screen) once its state's animation has played.

#include "platform/animation/StateMachineBehaviour.h"

namespace Vellicor {

class DeactivateOnAnimationStateComplete final : public engine::StateMachineBehaviour {
public:
    void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& state) override;
};

}  // namespace Vellicor
