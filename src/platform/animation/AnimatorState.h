#pragma once
// AnimatorState: one state of a controller: the clip it plays, how fast, its hooks and its
// transitions out.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimatorTransition.h"

namespace engine {

struct AnimatorState {
    std::string name;
    std::uint32_t nameHash = 0;
    std::shared_ptr<AnimationClip> clip;  // none: an empty state, one second long
    float speed = 1.0f;
    int speedParameter = -1;        // a Float parameter multiplying the speed, or -1
    float cycleOffset = 0.0f;       // normalized offset of where the clip is sampled
    int cycleOffsetParameter = -1;  // a Float parameter giving the offset instead, or -1
    // Properties this state's clip does not animate go back to the values they had when the
    // animator bound them; otherwise they keep the last value written.
    bool writeDefaults = true;
    std::vector<std::string> behaviours;  // hook type names (StateBehaviourRegistry)
    std::vector<AnimatorTransition> transitions;
};

}  // namespace engine
