/*
 * Makes the animation types known to the engine: Animator's fields and methods by name in the
 * TypeRegistry, and the two asset loaders in Resources.
 */
#include "platform/animation/Animation.h"
#include "platform/object/TypeRegistry.h"
#include "platform/resources/Resources.h"

namespace engine {

void RegisterAnimationTypes() {
    // The names are what data refers to. The ByName variants stand in for methods that take a
    // string_view.
    TypeRegistry::Instance()
        .Register<Animator>()
        .Field("controller", &Animator::controller)
        .Field("speed", &Animator::speed)
        .Field("updateMode", &Animator::updateMode)
        .Field("keepStateOnDisable", &Animator::keepStateOnDisable)
        .Method("SetTrigger", &Animator::SetTriggerByName)
        .Method("ResetTrigger", &Animator::ResetTriggerByName)
        .Method("Play", &Animator::PlayByName)
        .Method("Rebind", &Animator::Rebind);
    Resources::RegisterLoader<AnimationClip>(&AnimationClip::Load);
    Resources::RegisterLoader<AnimatorController>(&AnimatorController::Load);
}

}  // namespace engine
