#pragma once
// Animator: plays an AnimatorController on its object: parameters set by code pick the states,
// states play clips on the object and its children, clips' events call methods by name, and
// states' hooks see the normalized time. Stepped by the AnimationSystem after the frame update.

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimatorController.h"
#include "platform/animation/AnimatorStateInfo.h"
#include "platform/animation/StateMachineBehaviour.h"
#include "platform/animation/detail/AnimatorBindings.h"
#include "platform/object/Component.h"

namespace engine {

// Normal steps on scaled game time; UnscaledTime on real time (plays while the game is paused).
enum class AnimatorUpdateMode { Normal, UnscaledTime };

class Animator final : public Component {
    LANES_COMPONENT(Animator)
public:
    Animator() = default;
    ~Animator() override;
    bool ReceivesUpdates() const override { return false; }  // the AnimationSystem steps it

    // Asset fields.
    std::shared_ptr<AnimatorController> controller;  // may be swapped; takes effect at the next use
    float speed = 1.0f;                              // multiplies every state's speed (below 0: 0)
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    // Deactivating the object restarts the animator from its default state with default
    // parameters when it comes back, unless this is set. Disabling only the component holds it.
    bool keepStateOnDisable = false;

    // Parameters. An unknown name or a wrong type is logged once per controller and ignored.
    void SetFloat(std::string_view name, float value);
    void SetInteger(std::string_view name, int value);
    void SetBool(std::string_view name, bool value);
    // Stays set until a transition that tests it fires (which consumes it) or ResetTrigger.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    float GetFloat(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    bool GetBool(std::string_view name) const;  // also a trigger's state
    bool HasParameter(std::string_view name) const;

    static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();
    // Jumps to `state` (no cross-fade) at `normalizedTime`; with kKeepTime a state that is
    // already playing goes on and another starts at 0. Called from an event or a hook, it takes
    // effect when the step ends.
    void Play(std::string_view state, float normalizedTime = kKeepTime);
    // Back to the default state with default parameters, the animated values restored to their
    // authored ones and the hierarchy bound anew (for a changed hierarchy). The default state's
    // OnStateEnter comes with the next step.
    void Rebind();
    // As Rebind, but keeps the bindings it has: a restart for an unchanged hierarchy, with no heap
    // call once the animator has stepped.
    void Restart();

    AnimatorStateInfo GetCurrentStateInfo() const;
    AnimatorStateInfo GetNextStateInfo() const;  // the cross-fade's destination, else empty
    bool IsInTransition() const { return Ready() && inTransition_; }

    // Builds what the first step would (the runtime and the bindings to the hierarchy) without
    // stepping: for a copy made ahead of play, whose first step then makes no heap call.
    void Prepare();

    // One step of `deltaSeconds` (the AnimationSystem passes the frame's scaled or real delta).
    void Advance(float deltaSeconds);

    static std::uint32_t StringToHash(std::string_view name);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Event-list entry points (string arguments as event lists pass them).
    void SetTriggerByName(const std::string& name) { SetTrigger(name); }
    void ResetTriggerByName(const std::string& name) { ResetTrigger(name); }
    void PlayByName(const std::string& state) { Play(state); }

private:
    struct Value {
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };
    struct Playback {
        int state = -1;
        double time = 0.0;            // clip seconds since the state started
        double eventCursor = 0.0;     // clip time up to which events have fired
        bool cursorInclusive = true;  // an event exactly at the cursor still fires
    };

    bool Ready() const { return runtimeController_ && runtimeController_ == controller; }
    const AnimatorController* ParameterSource() const;
    bool EnsureRuntime();
    void BuildHooks();
    void ResetState();
    int Parameter(std::string_view name, AnimatorParameterType wanted, bool allowTrigger) const;
    const AnimatorState& State(int index) const;
    float StateLength(int state) const;
    float StateSpeed(int state) const;
    float NormalizedTime(const Playback& p) const;
    AnimatorStateInfo InfoFor(const Playback& p) const;
    Playback Start(int state, float normalizedTime) const;

    void Step(double delta);
    void AdvancePlayback(Playback& p, double delta) const;
    void FireEvents(Playback& p);
    bool TryTransitions(double prevNormalized, double delta);
    bool Eligible(const AnimatorTransition& t, double prevNt, double nowNt, double& overshoot) const;
    bool ConditionsHold(const AnimatorTransition& t) const;
    void ConsumeTriggers(const AnimatorTransition& t);
    void BeginTransition(const AnimatorTransition& t, double leftover);
    void FinishTransition();
    void WriteValues();
    enum class Hook { Enter, Update, Exit };
    void CallHooks(const Playback& p, Hook which);
    void PlayNow(int state, float normalizedTime);
    void ApplyDeferred();
    void Register();
    void Unregister();

    std::shared_ptr<AnimatorController> runtimeController_;  // what the runtime below was built for
    std::vector<Value> values_;
    std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>> hooks_;  // per state
    detail::AnimatorBindings bindings_;
    Playback current_;
    Playback next_;
    bool inTransition_ = false;
    double fadeElapsed_ = 0.0;
    double fadeDuration_ = 0.0;
    bool enterPending_ = false;  // the current state's OnStateEnter waits for the next step
    bool stepping_ = false;
    bool rebindDeferred_ = false;
    int playDeferred_ = -1;
    float playDeferredTime_ = 0.0f;
    bool resetOnEnable_ = false;
    bool registered_ = false;
    bool warnedNoController_ = false;
};

}  // namespace engine

LANES_ENUM_NAMES(engine::AnimatorUpdateMode, {"Normal", engine::AnimatorUpdateMode::Normal},
                 {"UnscaledTime", engine::AnimatorUpdateMode::UnscaledTime});
