#pragma once
// AnimationSystem: steps every enabled animator once per frame, after the frame update and the
// routines, on scaled or real time as each animator asks.

#include <vector>

#include "platform/object/EngineSystem.h"

namespace engine {

class Animator;

class AnimationSystem final : public EngineSystem {
public:
    AnimationSystem();
    ~AnimationSystem() override;
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;

    static AnimationSystem* Instance();

    void OnUpdate() override;

    // Animators add themselves when enabled and leave when disabled or destroyed.
    void Add(Animator& animator);
    void Remove(Animator& animator);
    int animatorCount() const;

private:
    std::vector<Animator*> animators_;
    int iterating_ = 0;
    bool holes_ = false;
};

}  // namespace engine
