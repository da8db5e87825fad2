/*
 * Keeps the list of enabled animators and advances them once per update. The list may change while
 * it is being walked, because an animator's events can enable or disable others. Additions
 * therefore go to the end, beyond the count taken at the start, and removals leave a null that is
 * swept out after the pass.
 */
#include "platform/animation/AnimationSystem.h"

#include <algorithm>

#include "platform/animation/Animator.h"
#include "platform/object/Time.h"

namespace engine {

namespace {
AnimationSystem* g_instance = nullptr;
constexpr size_t kExpectedAnimators = 128;
}  // namespace

AnimationSystem::AnimationSystem() {
    animators_.reserve(kExpectedAnimators);
    g_instance = this;
}

AnimationSystem::~AnimationSystem() {
    // A system created later has taken over the pointer and must keep it.
    if (g_instance == this) g_instance = nullptr;
}

AnimationSystem* AnimationSystem::Instance() { return g_instance; }

void AnimationSystem::OnUpdate() {
    const float scaled = Time::deltaTime();
    const float real = Time::unscaledDeltaTime();
    ++iterating_;
    // Animators enabled during the pass (by an event) wait for the next frame.
    const size_t n = animators_.size();
    // Walks by index, since an Add during the pass may reallocate the vector.
    for (size_t i = 0; i < n; ++i) {
        Animator* a = animators_[i];
        if (a) a->Advance(a->updateMode == AnimatorUpdateMode::UnscaledTime ? real : scaled);
    }
    // The depth count makes only the outermost pass compact the list.
    if (--iterating_ == 0 && holes_) {
        std::erase(animators_, nullptr);
        holes_ = false;
    }
}

void AnimationSystem::Add(Animator& animator) { animators_.push_back(&animator); }

void AnimationSystem::Remove(Animator& animator) {
    const auto it = std::find(animators_.begin(), animators_.end(), &animator);
    if (it == animators_.end()) return;
    if (iterating_ > 0) {
        *it = nullptr;  // the pass goes on by index
        holes_ = true;
    } else {
        animators_.erase(it);
    }
}

int AnimationSystem::animatorCount() const {
    return static_cast<int>(std::count_if(animators_.begin(), animators_.end(), [](Animator* a) { return a; }));
}

}  // namespace engine
