#pragma once
// AnimatorParameter: a named value of a controller that code sets and transitions test.

#include <string>

#include "platform/object/EnumTraits.h"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;  // bools; triggers always start unset
};

}  // namespace engine

LANES_ENUM_NAMES(engine::AnimatorParameterType, {"Float", engine::AnimatorParameterType::Float},
                 {"Int", engine::AnimatorParameterType::Int}, {"Bool", engine::AnimatorParameterType::Bool},
                 {"Trigger", engine::AnimatorParameterType::Trigger});
