#pragma once
// StateMachineBehaviour: a hook that a controller attaches to a state by type name; every
// animator gets its own instance and calls it while that state plays.

namespace engine {

class Animator;
struct AnimatorStateInfo;

class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;

    // `animator.gameObject()` is the animated object. Enter comes when the state starts (also as
    // the destination of a cross-fade), Update after every step the state is part of, Exit when
    // it has been left (at the end of a cross-fade away from it).
    // NOTE: a state left at once (no cross-fade) gets no Update in the step that leaves it; a
    // hook waiting for normalized time 1 needs a state that stays or fades out.
    virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*state*/) {}
    virtual void OnStateUpdate(Animator& /*animator*/, const AnimatorStateInfo& /*state*/) {}
    virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*state*/) {}
};

}  // namespace engine
