#pragma once
// Animation: keyframed clips, state-machine controllers, the Animator component that plays them,
// state hooks and the system that steps animators. Include this one header.
//
// Assets: clips "animations/<name>.json", controllers "animations/<name>.controller.json".
// One layer per controller. A cross-fade blends the two states' values linearly (step values
// such as the active flag switch half-way); transitions are not evaluated during a cross-fade,
// and a trigger that arrives meanwhile waits for its end.

#include "platform/animation/AnimatedColor.h"
#include "platform/animation/AnimatedProperties.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/AnimatorStateInfo.h"
#include "platform/animation/StateBehaviourRegistry.h"
#include "platform/animation/StateMachineBehaviour.h"

namespace engine {

// Registers the Animator's fields and methods and the clip and controller loaders. Idempotent.
void RegisterAnimationTypes();

}  // namespace engine
