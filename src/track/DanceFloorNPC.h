#pragma once
// DanceFloorNPC: two other playable characters dancing on a dance floor, chosen once when the
// floor first becomes active.

#include "platform/animation/Animator.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/object/Transform.h"

#include <string>

class DanceFloorNPC : public engine::Component {
    LANES_COMPONENT(DanceFloorNPC)
public:
    // Set at start.
    engine::Ref<engine::Animator> _anim1;
    engine::Ref<engine::Animator> _anim2;
    engine::Ref<engine::GameObject> _figure1;
    engine::Ref<engine::GameObject> _figure2;
    // Configuration: where the dancers stand, and the state both play.
    engine::Ref<engine::Transform> npc1;
    engine::Ref<engine::Transform> npc2;
    std::string _animatorState;

    // The dancers go back to their pool; the next Start stands new ones.
    void ReleaseFigures();
    void Start() override;

    static void RegisterType();
};
