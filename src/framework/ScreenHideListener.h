#pragma once
// ScreenHideListener: a hook on a screen's close state; once the close animation has played it
// finishes the screen's hide (or, on an object that is not a screen, deactivates it).

#include "platform/animation/StateMachineBehaviour.h"

namespace Vellicor {

class ScreenHideListener final : public engine::StateMachineBehaviour {
public:
    void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& state) override;
};

}  // namespace Vellicor
