#pragma once
// AnimatorStateInfo: where an animator is in one of its states.

#include <cstdint>
#include <string_view>

namespace engine {

struct AnimatorStateInfo {
    std::string_view name;       // valid while the animator keeps its controller
    std::uint32_t nameHash = 0;  // Animator::StringToHash(name)
    // Clip time over clip length: 1.0 = the clip has played once; keeps growing past 1 (and
    // counts loops on a looping clip).
    float normalizedTime = 0.0f;
    float length = 0.0f;  // seconds of the state's clip (1 for an empty state)
    float speed = 1.0f;   // the state's speed with its multiplier
    bool loop = false;

    bool IsName(std::string_view stateName) const { return !name.empty() && name == stateName; }
};

}  // namespace engine
