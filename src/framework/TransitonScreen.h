#pragma once
// TransitonScreen: the curtain of the "Transition" scene. Its animation covers the view, the game
// scene is swapped for a fresh copy behind it, the curtain uncovers and the scene unloads itself.
// (The class name is spelled so in the scene files.)

#include "platform/core/Signal.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"

namespace engine {
class Animator;
}

namespace Vellicor {

class TransitonScreen : public engine::Component {
    LANES_COMPONENT(TransitonScreen)
public:
    TransitonScreen() = default;

    // Animation event: the curtain covers the view; swap the game scene.
    void TransitionRevealComplete();
    // Animation event: the curtain has uncovered the view; unload the "Transition" scene.
    void TransitionHideComplete();

    void Start() override;

    // Raised when the curtain covers the view, before the game scene goes: the game returns its
    // live pooled objects (the track) then. Listeners keep the Connection.
    static engine::Signal<>& WillSwapGameScene();

    static void RegisterType();

private:
    engine::Routine SwapGameScene();
    engine::Routine UnloadSelf();

    engine::Ref<engine::Animator> _animator;
};

}  // namespace Vellicor
