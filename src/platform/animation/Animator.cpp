/*
 * Plays a controller's state machine on one object: it moves state time on, fires clip events,
 * picks transitions, blends poses and calls state hooks. AnimationSystem calls Advance, which
 * prepares the runtime data and runs one Step. Parameters live in values_, indexed like the
 * controller's parameter list, and hooks_ is indexed like its states. While stepping_ is set,
 * events and hooks may call back into the animator, so Play, Restart and Rebind merely record
 * their request then, and ApplyDeferred carries it out once the step is over.
 */
#include "platform/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/AnimationSystem.h"
#include "platform/animation/StateBehaviourRegistry.h"
#include "platform/animation/detail/NameHash.h"
#include "platform/core/Log.h"
#include "platform/object/Engine.h"
#include "platform/object/GameObject.h"

namespace engine {

namespace {

// A frame that jumps over more loops than this fires the events of the last ones only.
constexpr double kMaxEventPasses = 1000.0;

}  // namespace

// AnimationSystem holds a raw pointer to this animator, so it must leave the list before its
// memory goes.
Animator::~Animator() { Unregister(); }

std::uint32_t Animator::StringToHash(std::string_view name) { return detail::NameHash(name); }

// --- runtime -------------------------------------------------------------------------------

bool Animator::EnsureRuntime() {
    // NOTE: never rebuilt in the middle of a step: events and hooks iterate what it owns.
    if (!stepping_ && runtimeController_ != controller) {
        // Set before the rest, because BuildHooks and ResetState read the runtime controller. The
        // cleared bindings are built again by the next Prepare or Advance.
        runtimeController_ = controller;
        bindings_.Clear();
        values_.clear();
        hooks_.clear();
        if (runtimeController_) {
            values_.resize(runtimeController_->parameters().size());
            BuildHooks();
            ResetState();
        }
    }
    if (!runtimeController_ && !warnedNoController_) {
        warnedNoController_ = true;
        Log::Warning("Animator on '{}' has no controller and does nothing; set its \"controller\" field", name());
    }
    return runtimeController_ != nullptr;
}

// Makes one hook list per state, at the state's own index. An unregistered type is reported and
// skipped, and the state keeps its other hooks.
void Animator::BuildHooks() {
    const auto& states = runtimeController_->states();
    hooks_.resize(states.size());
    for (size_t s = 0; s < states.size(); ++s) {
        for (const std::string& type : states[s].behaviours) {
            if (auto hook = StateBehaviourRegistry::Create(type)) {
                hooks_[s].push_back(std::move(hook));
            } else {
                runtimeController_->ReportOnce(
                    fmt::format("state '{}' names hook type '{}', which is not registered; register it with "
                                "StateBehaviourRegistry::Register<T>(\"{}\") at start-up",
                                states[s].name, type, type));
            }
        }
    }
}

// Puts parameters back to their defaults, drops any fade and starts the default state. The Enter
// hook is not called here but left to the next Step through enterPending_.
void Animator::ResetState() {
    const auto& params = runtimeController_->parameters();
    for (size_t i = 0; i < params.size(); ++i)
        values_[i] = {params[i].defaultFloat, params[i].defaultInt, params[i].defaultBool};
    // A trigger starts unset whatever default the controller gives it.
    for (size_t i = 0; i < params.size(); ++i) {
        if (params[i].type == AnimatorParameterType::Trigger) values_[i].b = false;
    }
    inTransition_ = false;
    fadeElapsed_ = fadeDuration_ = 0.0;
    next_ = {};
    current_ = {};
    if (runtimeController_->states().empty()) return;
    // A default state outside the list is pulled to the nearest valid one: index 7 among three
    // states becomes 2.
    const int first =
        std::clamp(runtimeController_->defaultState(), 0, static_cast<int>(runtimeController_->states().size()) - 1);
    current_ = Start(first, 0.0f);
    enterPending_ = true;
}

const AnimatorState& Animator::State(int index) const {
    return runtimeController_->states()[static_cast<size_t>(index)];
}

// Never returns zero or less, so callers can divide by it; a state without a clip, or with an
// empty one, counts as one second.
float Animator::StateLength(int state) const {
    const AnimatorState& s = State(state);
    return s.clip && s.clip->length() > 0.0f ? s.clip->length() : 1.0f;
}

// The parameter multiplies the state's own speed: 1.5 times a parameter of 2 gives 3. A negative
// product becomes 0, so state time never runs backwards, which the event cursor relies on.
float Animator::StateSpeed(int state) const {
    const AnimatorState& s = State(state);
    const float multiplier = s.speedParameter >= 0 ? values_[static_cast<size_t>(s.speedParameter)].f : 1.0f;
    return std::max(0.0f, s.speed * multiplier);
}

float Animator::NormalizedTime(const Playback& p) const { return static_cast<float>(p.time / StateLength(p.state)); }

// Turns normalized time into seconds: 0.5 in a 2 s state starts at 1.0 s. Events before that point
// are passed over, while one exactly on it still fires because the cursor starts inclusive.
Animator::Playback Animator::Start(int state, float normalizedTime) const {
    Playback p;
    p.state = state;
    p.time = static_cast<double>(std::max(0.0f, normalizedTime)) * StateLength(state);
    p.eventCursor = p.time;
    p.cursorInclusive = true;
    return p;
}

AnimatorStateInfo Animator::InfoFor(const Playback& p) const {
    if (!runtimeController_ || p.state < 0) return {};
    const AnimatorState& s = State(p.state);
    return {s.name, s.nameHash, NormalizedTime(p), StateLength(p.state), StateSpeed(p.state), s.clip && s.clip->loop()};
}

// --- parameters ----------------------------------------------------------------------------

int Animator::Parameter(std::string_view name, AnimatorParameterType wanted, bool allowTrigger) const {
    const AnimatorController* c = ParameterSource();
    if (!c) return -1;
    const int index = c->FindParameter(name);
    // An unknown name and a wrong type both give -1, on which setters do nothing and getters
    // return zero or false.
    if (index < 0) {
        c->ReportOnce(fmt::format("parameter '{}' is used by code but not declared; add it to \"parameters\"", name));
        return -1;
    }
    const AnimatorParameterType type = c->parameters()[static_cast<size_t>(index)].type;
    // GetBool alone allows triggers, so code can see whether one is still waiting.
    if (type == wanted || (allowTrigger && type == AnimatorParameterType::Trigger)) return index;
    c->ReportOnce(fmt::format("parameter '{}' is a {}, not a {}; call Set{}/Get{} or change its type", name,
                              EnumName(type), EnumName(wanted), EnumName(type), EnumName(type)));
    return -1;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (!EnsureRuntime()) return;
    if (const int i = Parameter(name, AnimatorParameterType::Float, false); i >= 0)
        values_[static_cast<size_t>(i)].f = value;
}

void Animator::SetInteger(std::string_view name, int value) {
    if (!EnsureRuntime()) return;
    if (const int i = Parameter(name, AnimatorParameterType::Int, false); i >= 0)
        values_[static_cast<size_t>(i)].i = value;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (!EnsureRuntime()) return;
    if (const int i = Parameter(name, AnimatorParameterType::Bool, false); i >= 0)
        values_[static_cast<size_t>(i)].b = value;
}

void Animator::SetTrigger(std::string_view name) {
    if (!EnsureRuntime()) return;
    if (const int i = Parameter(name, AnimatorParameterType::Trigger, false); i >= 0)
        values_[static_cast<size_t>(i)].b = true;
}

void Animator::ResetTrigger(std::string_view name) {
    if (!EnsureRuntime()) return;
    if (const int i = Parameter(name, AnimatorParameterType::Trigger, false); i >= 0)
        values_[static_cast<size_t>(i)].b = false;
}

const AnimatorController* Animator::ParameterSource() const {
    // Mid-step the runtime answers; otherwise the controller assigned now (its defaults until used).
    return stepping_ ? runtimeController_.get() : controller.get();
}

float Animator::GetFloat(std::string_view name) const {
    const int i = Parameter(name, AnimatorParameterType::Float, false);
    if (i < 0) return 0.0f;
    // The index belongs to the controller that answered. values_ is laid out for the runtime
    // controller, so if another one is assigned but not yet in use, its declared default is
    // returned instead.
    if (ParameterSource() == runtimeController_.get()) return values_[static_cast<size_t>(i)].f;
    return ParameterSource()->parameters()[static_cast<size_t>(i)].defaultFloat;
}

int Animator::GetInteger(std::string_view name) const {
    const int i = Parameter(name, AnimatorParameterType::Int, false);
    if (i < 0) return 0;
    if (ParameterSource() == runtimeController_.get()) return values_[static_cast<size_t>(i)].i;
    return ParameterSource()->parameters()[static_cast<size_t>(i)].defaultInt;
}

bool Animator::GetBool(std::string_view name) const {
    const int i = Parameter(name, AnimatorParameterType::Bool, true);
    if (i < 0) return false;
    if (ParameterSource() == runtimeController_.get()) return values_[static_cast<size_t>(i)].b;
    const AnimatorParameter& p = ParameterSource()->parameters()[static_cast<size_t>(i)];
    // A trigger of a controller not yet in use reads false, as it would after ResetState.
    return p.type == AnimatorParameterType::Bool && p.defaultBool;
}

bool Animator::HasParameter(std::string_view name) const {
    const AnimatorController* c = ParameterSource();
    return c && c->FindParameter(name) >= 0;
}

// --- playing -------------------------------------------------------------------------------

void Animator::Play(std::string_view state, float normalizedTime) {
    if (!EnsureRuntime()) return;
    const int index = runtimeController_->FindState(state);
    if (index < 0) {
        runtimeController_->ReportOnce(fmt::format("Play asks for state '{}', which does not exist", state));
        return;
    }
    // One request is kept, so the last Play made during a step wins.
    if (stepping_) {
        playDeferred_ = index;
        playDeferredTime_ = normalizedTime;
        return;
    }
    PlayNow(index, normalizedTime);
}

void Animator::PlayNow(int state, float normalizedTime) {
    // Negative infinity means "do not restart": nothing happens if the state is already playing
    // without a fade, otherwise it starts from the beginning.
    if (std::isinf(normalizedTime) && normalizedTime < 0.0f) {
        if (current_.state == state && !inTransition_) return;
        normalizedTime = 0.0f;
    }
    // Marks the hook calls below as part of a step, so a Play made by a hook is deferred instead
    // of recursing into this switch.
    stepping_ = true;
    // A state whose Enter is still pending never told its hooks it began, so they get no Exit
    // either. During a fade both states have been entered and both are left.
    if (!enterPending_) {
        CallHooks(current_, Hook::Exit);
        if (inTransition_) CallHooks(next_, Hook::Exit);
    }
    enterPending_ = false;
    inTransition_ = false;
    next_ = {};
    current_ = Start(state, normalizedTime);
    CallHooks(current_, Hook::Enter);
    stepping_ = false;
    ApplyDeferred();
}

// Goes back to the default state but keeps the bindings; Rebind also drops them, so that they are
// built afresh from the object's hierarchy.
void Animator::Restart() {
    if (stepping_) {
        rebindDeferred_ = true;  // from an event: the whole rebind, when the step ends
        return;
    }
    if (!EnsureRuntime()) return;
    if (bindings_.built()) bindings_.RestoreDefaults();
    ResetState();
}

void Animator::Rebind() {
    if (stepping_) {
        rebindDeferred_ = true;
        return;
    }
    if (!EnsureRuntime()) return;
    if (bindings_.built()) {
        // The defaults are written back first, while the bindings are still there to do it.
        bindings_.RestoreDefaults();
        bindings_.Clear();
    }
    ResetState();
}

// Runs the requests a step left behind. Play comes last because a rebind or reset goes to the
// default state and would undo it.
void Animator::ApplyDeferred() {
    if (rebindDeferred_) {
        rebindDeferred_ = false;
        Rebind();
    }
    if (resetOnEnable_ && isActiveAndEnabled()) {
        resetOnEnable_ = false;
        if (runtimeController_) ResetState();
    }
    if (playDeferred_ >= 0) {
        // Cleared before the call, since PlayNow ends in ApplyDeferred and would otherwise find
        // the same request again.
        const int state = std::exchange(playDeferred_, -1);
        PlayNow(state, playDeferredTime_);
    }
}

AnimatorStateInfo Animator::GetCurrentStateInfo() const {
    if (Ready() || stepping_) return InfoFor(current_);
    // Before the runtime is in use, the answer describes the assigned controller's default state
    // at time zero, with its plain speed and no parameter applied.
    if (!controller || controller->states().empty()) return {};
    const AnimatorState& s = controller->states()[static_cast<size_t>(
        std::clamp(controller->defaultState(), 0, static_cast<int>(controller->states().size()) - 1))];
    return {s.name,  s.nameHash,
            0.0f,    s.clip && s.clip->length() > 0.0f ? s.clip->length() : 1.0f,
            s.speed, s.clip && s.clip->loop()};
}

AnimatorStateInfo Animator::GetNextStateInfo() const { return IsInTransition() ? InfoFor(next_) : AnimatorStateInfo{}; }

// --- stepping ------------------------------------------------------------------------------

void Animator::Prepare() {
    if (stepping_ || !EnsureRuntime() || runtimeController_->states().empty()) return;
    if (!bindings_.built()) bindings_.Build(*runtimeController_, gameObject());
}

void Animator::Advance(float deltaSeconds) {
    if (stepping_) return;  // an event or hook of this animator stepping it again
    if (!EnsureRuntime() || runtimeController_->states().empty()) return;
    if (!bindings_.built()) bindings_.Build(*runtimeController_, gameObject());
    stepping_ = true;
    // With speed 2, a 0.1 s frame advances 0.2 s; a negative speed stands still.
    Step(std::max(0.0, static_cast<double>(deltaSeconds) * std::max(0.0f, speed)));
    stepping_ = false;
    ApplyDeferred();
}

// The order matters: time moves, events fire, transitions are tested, and the pose is written
// last. A parameter set by an event can thus start a transition in the same step, and the pose
// belongs to the state that results.
void Animator::Step(double delta) {
    if (enterPending_) {
        enterPending_ = false;
        CallHooks(current_, Hook::Enter);
    }
    // Taken before time moves, because exit times are tested against the stretch this step covers.
    const double prevNt = NormalizedTime(current_);
    AdvancePlayback(current_, delta);
    if (inTransition_) {
        AdvancePlayback(next_, delta);
        fadeElapsed_ += delta;
    }
    FireEvents(current_);
    if (inTransition_) FireEvents(next_);
    if (!inTransition_) TryTransitions(prevNt, delta);
    // Also ends a fade begun just above if the leftover time already covers its whole duration.
    if (inTransition_ && fadeElapsed_ >= fadeDuration_) FinishTransition();
    WriteValues();
    CallHooks(current_, Hook::Update);
    if (inTransition_) CallHooks(next_, Hook::Update);
}

// Each state uses its own speed, so the two sides of a fade can run at different rates.
void Animator::AdvancePlayback(Playback& p, double delta) const { p.time += delta * StateSpeed(p.state); }

void Animator::FireEvents(Playback& p) {
    const int count = bindings_.EventCount(p.state);
    const double from = p.eventCursor;
    const bool inclusive = p.cursorInclusive;
    // The cursor moves on before any event is called, so this stretch is not fired again by the
    // next step.
    p.eventCursor = p.time;
    p.cursorInclusive = false;
    if (count == 0 || p.time < from) return;
    const AnimatorState& s = State(p.state);
    const double length = StateLength(p.state);
    const bool loop = s.clip->loop();
    // The cycle offset is a fraction of the length: 0.25 of a 2 s clip shifts the window by 0.5 s,
    // as WriteValues shifts the pose.
    const double offset =
        (s.cycleOffsetParameter >= 0 ? values_[static_cast<size_t>(s.cycleOffsetParameter)].f : s.cycleOffset) * length;
    const double lo = from + offset;
    const double hi = p.time + offset;
    const double lastPass = loop ? std::floor(hi / length) : 0.0;
    const double firstPass = loop ? std::max(std::floor(lo / length), lastPass - kMaxEventPasses) : 0.0;
    for (double pass = firstPass; pass <= lastPass; pass += 1.0) {
        for (int i = 0; i < count; ++i) {
            const double at = bindings_.EventTime(p.state, i) + pass * length;
            if (at < lo || (at == lo && !inclusive) || at > hi) continue;
            bindings_.FireEvent(p.state, i);
            if (!isActiveAndEnabled()) {  // stopped by its own event: the rest fire when it goes on
                // The offset is taken off again because the next call adds it to the cursor.
                p.eventCursor = at - offset;
                return;
            }
        }
    }
}

// All conditions must hold, so a transition without conditions passes. Integers are compared as
// floats with the threshold, while If and IfNot read the bool that triggers share.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    const auto& params = runtimeController_->parameters();
    for (const AnimatorCondition& c : t.conditions) {
        const Value& v = values_[static_cast<size_t>(c.parameter)];
        const float number =
            params[static_cast<size_t>(c.parameter)].type == AnimatorParameterType::Int ? static_cast<float>(v.i) : v.f;
        bool holds = false;
        switch (c.mode) {
            case AnimatorConditionMode::If: holds = v.b; break;
            case AnimatorConditionMode::IfNot: holds = !v.b; break;
            case AnimatorConditionMode::Greater: holds = number > c.threshold; break;
            case AnimatorConditionMode::Less: holds = number < c.threshold; break;
            case AnimatorConditionMode::Equals: holds = number == c.threshold; break;
            case AnimatorConditionMode::NotEqual: holds = number != c.threshold; break;
        }
        if (!holds) return false;
    }
    return true;
}

// Besides the verdict, reports in `overshoot` how far, in normalized time, the state has run past
// the exit point. Without an exit time it stays 0.
bool Animator::Eligible(const AnimatorTransition& t, double prevNt, double nowNt, double& overshoot) const {
    overshoot = 0.0;
    if (!ConditionsHold(t)) return false;
    if (!t.hasExitTime) return true;
    const double exit = t.exitTime;
    const AnimatorState& s = State(current_.state);
    if (s.clip && s.clip->loop() && exit < 1.0) {
        // The exit point of the latest loop reached; it counts in the step that crosses it.
        const double crossing = std::floor(nowNt - exit) + exit;
        // The equal case lets an exit time of 0 count in the first step, which starts exactly on
        // it.
        const bool crossed = crossing > prevNt || (crossing == prevNt && prevNt == 0.0);
        if (!crossed || crossing < 0.0) return false;
        overshoot = nowNt - crossing;
        return true;
    }
    if (nowNt < exit) return false;
    // If the conditions came true long after the exit point, just this step's share counts: from
    // 1.5 to 1.6 with exit 1.0 gives 0.1, not 0.6.
    overshoot = nowNt - std::max(exit, prevNt);
    return true;
}

// Starts at most one transition per step, the first eligible in list order, with any-state
// transitions ahead of the state's own.
bool Animator::TryTransitions(double prevNt, double delta) {
    const double nowNt = NormalizedTime(current_);
    const double speed = StateSpeed(current_.state);
    const double length = StateLength(current_.state);
    // Converts the overshoot to seconds for the destination: 0.15 of a 2 s state at speed 1 is 0.3
    // s, capped at the step's delta. A stopped state leaves nothing over, which also avoids
    // dividing by zero.
    auto leftover = [&](double overshoot) { return speed > 0.0 ? std::min(delta, overshoot * length / speed) : 0.0; };
    double overshoot = 0.0;
    for (const AnimatorTransition& t : runtimeController_->anyStateTransitions()) {
        // Without this, a condition that stays true would restart the state at every step.
        if (t.destination == current_.state && !t.canTransitionToSelf) continue;
        if (Eligible(t, prevNt, nowNt, overshoot)) {
            BeginTransition(t, leftover(overshoot));
            return true;
        }
    }
    for (const AnimatorTransition& t : State(current_.state).transitions) {
        if (Eligible(t, prevNt, nowNt, overshoot)) {
            BeginTransition(t, leftover(overshoot));
            return true;
        }
    }
    return false;
}

// Clears just the triggers named by the transition taken; others stay set for a later one.
void Animator::ConsumeTriggers(const AnimatorTransition& t) {
    const auto& params = runtimeController_->parameters();
    for (const AnimatorCondition& c : t.conditions) {
        if (params[static_cast<size_t>(c.parameter)].type == AnimatorParameterType::Trigger) {
            values_[static_cast<size_t>(c.parameter)].b = false;
        }
    }
}

void Animator::BeginTransition(const AnimatorTransition& t, double leftover) {
    ConsumeTriggers(t);
    Playback dest = Start(t.destination, t.offset);
    // Without a duration the switch is immediate, Exit before Enter. With one, the old state keeps
    // playing and gets its Exit from FinishTransition.
    if (t.duration <= 0.0f) {
        CallHooks(current_, Hook::Exit);
        current_ = dest;
        CallHooks(current_, Hook::Enter);
        AdvancePlayback(current_, leftover);
        FireEvents(current_);
        return;
    }
    next_ = dest;
    inTransition_ = true;
    fadeDuration_ = t.duration;
    // The fade starts with the leftover time already spent, so its timing does not depend on where
    // the frame fell.
    fadeElapsed_ = leftover;
    CallHooks(next_, Hook::Enter);
    AdvancePlayback(next_, leftover);
    FireEvents(next_);
}

void Animator::FinishTransition() {
    CallHooks(current_, Hook::Exit);
    // The incoming state keeps the time and event cursor it reached during the fade. Its Enter was
    // called when the fade began, so it is not repeated.
    current_ = next_;
    next_ = {};
    inTransition_ = false;
}

void Animator::WriteValues() {
    // Headless, a pose no one draws is not worth computing; time, events and hooks go on as drawn.
    const bool drawn = Engine::Current().renderingEnabled();
    if (!drawn && bindings_.onlyDrawn()) return;
    auto sampleTime = [this](const Playback& p) {
        const AnimatorState& s = State(p.state);
        if (!s.clip) return 0.0f;
        const double length = StateLength(p.state);
        const double offset =
            s.cycleOffsetParameter >= 0 ? values_[static_cast<size_t>(s.cycleOffsetParameter)].f : s.cycleOffset;
        const double t = p.time + offset * length;
        // At 2.5 s in a 1 s clip, a loop samples 0.5 and a clip that does not loop holds its end
        // at 1.
        return static_cast<float>(s.clip->loop() ? std::fmod(t, length) : std::min(t, length));
    };
    const bool fading = inTransition_;
    bindings_.Begin(State(current_.state).writeDefaults, !fading || State(next_.state).writeDefaults);
    bindings_.Sample(current_.state, sampleTime(current_), 0, drawn);
    if (fading) bindings_.Sample(next_.state, sampleTime(next_), 1, drawn);
    // 0 is wholly the current state, 1 wholly the next: 0.05 s into a 0.2 s fade gives 0.25.
    const double weight = fading && fadeDuration_ > 0.0 ? std::clamp(fadeElapsed_ / fadeDuration_, 0.0, 1.0) : 0.0;
    bindings_.Apply(static_cast<float>(weight), drawn);
}

void Animator::CallHooks(const Playback& p, Hook which) {
    if (p.state < 0 || static_cast<size_t>(p.state) >= hooks_.size() || hooks_[static_cast<size_t>(p.state)].empty()) {
        return;
    }
    // Taken once, so all hooks of this call get the same state info even if one of them changes a
    // parameter.
    const AnimatorStateInfo info = InfoFor(p);
    // NOTE: hooks_ stays as it is during the calls: rebuilding waits for the step to end.
    for (const auto& hook : hooks_[static_cast<size_t>(p.state)]) {
        switch (which) {
            case Hook::Enter: hook->OnStateEnter(*this, info); break;
            case Hook::Update: hook->OnStateUpdate(*this, info); break;
            case Hook::Exit: hook->OnStateExit(*this, info); break;
        }
    }
}

// --- lifecycle -----------------------------------------------------------------------------

void Animator::OnEnable() {
    // If enabled again from within its own step, the reset is left to ApplyDeferred, since the
    // step is still using the current state.
    if (resetOnEnable_ && !stepping_) {
        resetOnEnable_ = false;
        if (runtimeController_) ResetState();
    }
    Register();
}

void Animator::OnDisable() {
    Unregister();
    // Still enabled itself: its object went inactive. Coming back starts it afresh.
    if (enabled() && !keepStateOnDisable) resetOnEnable_ = true;
}

void Animator::OnDestroy() { Unregister(); }

void Animator::Register() {
    // A second entry in the system's list would advance this animator twice per frame.
    if (registered_) return;
    if (AnimationSystem* system = AnimationSystem::Instance()) {
        system->Add(*this);
        registered_ = true;
        return;
    }
    // Shared by all animators, so the warning is logged once per run. registered_ stays false
    // here, and the next enabling tries again.
    static bool warned = false;
    if (!warned) {
        warned = true;
        Log::Warning(
            "Animator on '{}' is not stepped: there is no AnimationSystem; add one with "
            "engine.AddSystem<AnimationSystem>(SystemOrder::Animation)",
            name());
    }
}

void Animator::Unregister() {
    if (!registered_) return;
    registered_ = false;
    // The system may have been destroyed first; then there is no list left to leave.
    if (AnimationSystem* system = AnimationSystem::Instance()) system->Remove(*this);
}

}  // namespace engine
