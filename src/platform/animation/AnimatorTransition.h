#pragma once
// AnimatorTransition: a way out of a state (or out of any state) once its conditions hold.

#include <vector>

#include "platform/object/EnumTraits.h"

namespace engine {

// If/IfNot test bools and triggers; Greater/Less/Equals/NotEqual test floats and ints.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    int parameter = -1;  // index into the controller's parameters
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.0f;
};

struct AnimatorTransition {
    int destination = -1;  // index into the controller's states
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    // Normalized time of the source state. Below 1 on a looping clip: at that point of every
    // loop; otherwise: from that point on.
    float exitTime = 1.0f;
    float duration = 0.0f;  // cross-fade in seconds; 0 switches at once
    float offset = 0.0f;    // normalized start time in the destination
    // Any-State transitions only: may it restart the state that is already playing?
    bool canTransitionToSelf = false;
};

}  // namespace engine

LANES_ENUM_NAMES(engine::AnimatorConditionMode, {"If", engine::AnimatorConditionMode::If},
                 {"IfNot", engine::AnimatorConditionMode::IfNot}, {"Greater", engine::AnimatorConditionMode::Greater},
                 {"Less", engine::AnimatorConditionMode::Less}, {"Equals", engine::AnimatorConditionMode::Equals},
                 {"NotEqual", engine::AnimatorConditionMode::NotEqual});
