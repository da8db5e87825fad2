#pragma once
// NPCCharacterSpawn: a figure of another playable character standing in the scenery (a vehicle's
// driver, a bystander), chosen once when its object first becomes active.

#include "platform/animation/Animator.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"

#include <string>

class NPCCharacterSpawn : public engine::Component {
    LANES_COMPONENT(NPCCharacterSpawn)
public:
    // Configuration: the state the figure plays.
    std::string _animatorState;
    // Set at start.
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::GameObject> _figure;

    // The figure flinches (the vehicle it drives was hit).
    void Hit();
    // The figure goes back to its pool; the next Start stands a new one.
    void ReleaseFigure();

    void Start() override;

    static void RegisterType();
};
