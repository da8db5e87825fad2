/*
 * Connects a controller's clips to the components of one object hierarchy, then writes sampled
 * values and calls event methods through those connections. Build resolves each distinct animated
 * property into a target owning a run of channels, and each event into a run of receivers. A step
 * calls Begin, then Sample for each playing side, then Apply. Begin has to come first because
 * Sample sets only the channels its own clip animates. Clips that animate the same property share
 * its channels, which is what lets one state fade into another.
 */
#include "platform/animation/detail/AnimatorBindings.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/object/GameObject.h"
#include "platform/object/TypeRegistry.h"

namespace engine::detail {

namespace {

// The component's own name is compared before the registry is asked, so an unregistered type can
// still match exactly. Walking the bases lets a filter that names a base type accept the types
// derived from it.
bool TypeMatches(const Component& c, std::string_view filter) {
    if (filter.empty() || c.TypeName() == filter) return true;
    for (const TypeInfo* t = TypeRegistry::Instance().FindFor(c); t; t = t->base()) {
        if (t->name() == filter) return true;
    }
    return false;
}

std::string ForComponent(std::string_view filter) {
    return filter.empty() ? std::string{} : fmt::format(" (component {})", filter);
}

// The event's argument as the method takes it; an error text when it does not fit.
std::string ConvertArg(const MethodInfo& m, const EventArg& in, GameObject& root, EventArg& out) {
    using Arg = MethodInfo::Arg;
    // An event without an argument is no error: the method gets the zero value of its type, such
    // as 0, false, an empty string or an empty Ref.
    const bool none = std::holds_alternative<std::monostate>(in);
    switch (m.arg) {
        case Arg::None: out = std::monostate{}; return {};
        case Arg::Int:
            // A float passes only when it is whole: 3.0 arrives as 3, while 2.5 is refused rather
            // than rounded.
            if (none)
                out = 0;
            else if (const int* i = std::get_if<int>(&in))
                out = *i;
            else if (const float* f = std::get_if<float>(&in); f && std::floor(*f) == *f)
                out = static_cast<int>(*f);
            else
                return "it takes an integer argument";
            return {};
        case Arg::Float:
            if (none)
                out = 0.0f;
            else if (const float* f = std::get_if<float>(&in))
                out = *f;
            else if (const int* i = std::get_if<int>(&in))
                out = static_cast<float>(*i);
            else
                return "it takes a number argument";
            return {};
        // Numbers are not converted: an event passing 1 to a bool method is reported, not read as
        // true.
        case Arg::Bool:
            if (none)
                out = false;
            else if (const bool* b = std::get_if<bool>(&in))
                out = *b;
            else
                return "it takes true or false";
            return {};
        case Arg::String:
            if (none)
                out = std::string{};
            else if (const std::string* s = std::get_if<std::string>(&in))
                out = *s;
            else
                return "it takes a string argument";
            return {};
        case Arg::Object: {
            if (none) {
                out = Ref<Object>();
                return {};
            }
            const std::string* path = std::get_if<std::string>(&in);
            if (!path) return "it takes the path of an object";
            // The path is resolved while binding, and each firing reuses the Ref found here. An
            // empty path means the animated object itself.
            Transform* t = path->empty() ? &root.transform() : root.transform().Find(*path);
            if (!t) return fmt::format("its argument names no object at path '{}'", *path);
            out = Ref<Object>(&t->gameObject());
            return {};
        }
    }
    return {};
}

}  // namespace

// The recorded defaults go too, so RestoreDefaults has to run before this if the authored values
// are to come back.
void AnimatorBindings::Clear() {
    channels_.clear();
    targets_.clear();
    slots_.clear();
    stateSlot_.clear();
    receivers_.clear();
    controller_ = nullptr;
    built_ = false;
    onlyDrawn_ = false;
}

// Defaults are read from the hierarchy as it stands now. Building over an object that is already
// posed by a clip would record that pose as the authored one.
void AnimatorBindings::Build(const AnimatorController& controller, GameObject& root) {
    Clear();
    // Set before any slot is made, because the binding steps report through it. It is a plain
    // pointer, as are those to clips and curves, so the controller has to outlive these bindings.
    controller_ = &controller;
    std::vector<std::pair<std::string, int>> keys;  // target key -> index, only while building
    stateSlot_.reserve(controller.states().size());
    for (const AnimatorState& state : controller.states()) {
        // One entry per state, in the controller's order, so a state's index works here directly;
        // -1 marks a state without a clip.
        stateSlot_.push_back(state.clip ? SlotFor(*state.clip, root, keys) : -1);
    }
    // all_of is true for an empty list, so a controller that bound no target also counts as only
    // drawn.
    onlyDrawn_ = std::all_of(targets_.begin(), targets_.end(), [](const Target& t) { return t.drawOnly; });
    built_ = true;
}

bool AnimatorBindings::OnlyDrawingReads(GameObject& go) {
    // NOTE: decided when bound; what the parts carry later does not change it.
    bool drawn = false;
    // A single part that steers settles the answer as no. Transforms are passed over, and at least
    // one drawn part is needed, so a hierarchy of bare transforms does not qualify.
    const bool onlyRenderers = go.Visit(
        [&drawn](GameObject& part) {
            for (const auto& c : part.components()) {
                if (ComponentCast<Transform>(c.get())) continue;
                const Component::PlayRole role = c->playRole();
                if (role == Component::PlayRole::Steers) return false;
                drawn = drawn || role == Component::PlayRole::Drawn;
            }
            return true;
        },
        true);
    return onlyRenderers && drawn;
}

int AnimatorBindings::SlotFor(const AnimationClip& clip, GameObject& root,
                              std::vector<std::pair<std::string, int>>& keys) {
    // States that play the same clip object share one slot. Clips are told apart by address, so
    // two clips with equal names keep separate slots.
    for (size_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].clip == &clip) return static_cast<int>(i);
    }
    Slot slot;
    slot.clip = &clip;
    for (const ClipCurve& curve : clip.curves()) {
        const int target = TargetFor(curve, clip, root, keys);
        // Only this curve is dropped; the clip's other curves still play.
        if (target < 0) continue;
        // For a position whose channels start at 6, the curve for y (channel 1) lands in channel
        // 7.
        const int channel = targets_[static_cast<size_t>(target)].firstChannel + curve.channel;
        // Channels no curve reaches stay unbound, which tells Write to leave that part of the
        // value alone.
        channels_[static_cast<size_t>(channel)].bound = true;
        slot.curves.push_back({&curve.curve, channel});
    }
    for (const AnimationEvent& event : clip.events()) BindEvent(event, clip, root, slot);
    slots_.push_back(std::move(slot));
    return static_cast<int>(slots_.size()) - 1;
}

int AnimatorBindings::TargetFor(const ClipCurve& curve, const AnimationClip& clip, GameObject& root,
                                std::vector<std::pair<std::string, int>>& keys) {
    // The channel is left out of the key, so the x, y and z curves of one position meet in one
    // target, as do curves of different clips for the same property.
    const std::string key =
        fmt::format("{}|{}|{}|{}", curve.path, static_cast<int>(curve.property), curve.component, curve.floatName);
    for (const auto& [k, index] : keys) {
        if (k == key) return index;
    }
    Transform* t = curve.path.empty() ? &root.transform() : root.transform().Find(curve.path);
    // Failures are not added to keys: each further curve on this path searches again, and
    // ReportOnce silences the repeated message.
    if (!t) {
        controller_->ReportOnce(fmt::format(
            "clip '{}' animates child '{}', which the animated object does not have; fix the path or the hierarchy",
            clip.name(), curve.path));
        return -1;
    }
    Target target;
    float defaults[4] = {};
    if (!ResolveTarget(curve, clip, t->gameObject(), target, defaults)) return -1;
    target.clip = clip.name();
    // Taken before the channels are appended, so that the target's run starts at its own first
    // channel.
    target.firstChannel = static_cast<int>(channels_.size());
    // Active flags and float properties can steer the game (a collider, a button); poses and
    // colours of parts that carry only renderers are read by drawing alone.
    target.drawOnly = target.kind != Kind::Active && target.kind != Kind::Float && OnlyDrawingReads(t->gameObject());
    for (int c = 0; c < target.channelCount; ++c)
        channels_.push_back({defaults[c], defaults[c], 0.0f, 0.0f, false, target.drawOnly});
    targets_.push_back(std::move(target));
    keys.emplace_back(key, static_cast<int>(targets_.size()) - 1);
    return static_cast<int>(targets_.size()) - 1;
}

bool AnimatorBindings::ResolveTarget(const ClipCurve& curve, const AnimationClip& clip, GameObject& go, Target& target,
                                     float* defaults) {
    Transform& tr = go.transform();
    auto copy3 = [defaults](const Vector3& v) {
        for (int i = 0; i < 3; ++i) defaults[i] = v[i];
    };
    // The transform serves poses directly and leads to the object for the active flag. Colour and
    // float targets replace it with the component they find.
    target.component = Ref<Component>(&tr);
    switch (curve.property) {
        case ClipProperty::LocalPosition:
            target.kind = Kind::Position;
            target.channelCount = 3;
            copy3(tr.localPosition());
            return true;
        case ClipProperty::LocalRotation:
            target.kind = Kind::Rotation;
            target.channelCount = 3;
            // Rotations are kept as three Euler angles in degrees and become a quaternion only in
            // Write.
            copy3(tr.localEulerAngles());
            return true;
        case ClipProperty::LocalScale:
            target.kind = Kind::Scale;
            target.channelCount = 3;
            copy3(tr.localScale());
            return true;
        case ClipProperty::Active:
            target.kind = Kind::Active;
            defaults[0] = go.activeSelf() ? 1.0f : 0.0f;
            return true;
        case ClipProperty::Color:
            target.kind = Kind::Color;
            target.channelCount = 4;
            for (const auto& owned : go.components()) {
                auto* color = dynamic_cast<AnimatedColor*>(owned.get());
                if (!color || !TypeMatches(*owned, curve.component)) continue;
                // The Ref tells Write whether the component is still there; the interface pointer
                // beside it is what the call goes through.
                target.component = Ref<Component>(owned.get());
                target.color = color;
                const Color c = color->GetColor();
                defaults[0] = c.r;
                defaults[1] = c.g;
                defaults[2] = c.b;
                defaults[3] = c.a;
                return true;
            }
            controller_->ReportOnce(
                fmt::format("clip '{}' animates the colour of '{}', but no component there{} "
                            "implements AnimatedColor",
                            clip.name(), curve.path, ForComponent(curve.component)));
            return false;
        case ClipProperty::Float: break;
    }
    target.kind = Kind::Float;
    target.property = curve.floatName;
    // Stands as the default only if no component can report the property's present value.
    defaults[0] = curve.curve.firstValue();
    // One that answers for the property wins; otherwise the first that takes animated floats.
    for (const auto& owned : go.components()) {
        auto* props = dynamic_cast<AnimatedProperties*>(owned.get());
        if (!props || !TypeMatches(*owned, curve.component)) continue;
        float value = 0.0f;
        const bool answers = props->GetAnimatedFloat(curve.floatName, value);
        // Suppose A takes animated floats but does not know this property, and B reports 0.8 for
        // it. A is chosen first, then B replaces it, the default becomes 0.8 and the search ends.
        // Without B, A stays with the curve's first value as default.
        if (!target.properties || answers) {
            target.component = Ref<Component>(owned.get());
            target.properties = props;
            if (answers) {
                defaults[0] = value;
                break;
            }
        }
    }
    if (target.properties) return true;
    controller_->ReportOnce(
        fmt::format("clip '{}' animates '{}' of '{}', but no component there{} implements "
                    "AnimatedProperties",
                    clip.name(), curve.floatName, curve.path, ForComponent(curve.component)));
    return false;
}

void AnimatorBindings::BindEvent(const AnimationEvent& event, const AnimationClip& clip, GameObject& root, Slot& slot) {
    // Receivers of one event lie side by side. With 5 already stored and two components matching,
    // first is 5 and count 2, so FireEvent calls 5 and 6. Only the root's own components are
    // searched, not its children's.
    BoundEvent bound{event.time, static_cast<int>(receivers_.size()), 0};
    for (const auto& owned : root.components()) {
        if (!TypeMatches(*owned, event.component)) continue;
        const TypeInfo* type = TypeRegistry::Instance().FindFor(*owned);
        const MethodInfo* method = type ? type->FindMethod(event.method) : nullptr;
        if (!method) continue;
        EventArg arg;
        if (std::string error = ConvertArg(*method, event.arg, root, arg); !error.empty()) {
            controller_->ReportOnce(fmt::format("clip '{}' calls {}.{} at {} s, but {}; fix the event's argument",
                                                clip.name(), owned->TypeName(), event.method, event.time, error));
            // Another component with the same method may take the argument, so the search goes on.
            continue;
        }
        receivers_.push_back({Ref<Component>(owned.get()), method, std::move(arg)});
        ++bound.count;
    }
    if (bound.count == 0) {
        controller_->ReportOnce(
            fmt::format("clip '{}' calls '{}' at {} s, but no component of the animated object{} "
                        "has that method; add it to a component's method table",
                        clip.name(), event.method, event.time, ForComponent(event.component)));
    }
    // Kept even without receivers, so indices follow the clip's event list; firing such an event
    // calls nothing.
    slot.events.push_back(bound);
}

void AnimatorBindings::RestoreDefaults() {
    // With both sides at their defaults and nothing sampled, weight 0 writes the defaults. Write
    // also records them as the last values, so later steps start from them.
    Begin(true, true);
    for (Target& t : targets_) Write(t, 0.0f);
}

// Sets what each side holds for channels its clip does not animate: the bound default, or the last
// value written. In a fade towards a side using defaults, such a channel therefore glides back to
// its default.
void AnimatorBindings::Begin(bool defaultsA, bool defaultsB) {
    for (Channel& c : channels_) {
        c.a = defaultsA ? c.defaultValue : c.last;
        c.b = defaultsB ? c.defaultValue : c.last;
    }
}

void AnimatorBindings::Sample(int state, float clipTime, int side, bool drawn) {
    // A state out of range or without a clip leaves the side exactly as Begin set it.
    if (state < 0 || state >= static_cast<int>(stateSlot_.size())) return;
    const int slot = stateSlot_[static_cast<size_t>(state)];
    if (slot < 0) return;
    for (const BoundCurve& bc : slots_[static_cast<size_t>(slot)].curves) {
        Channel& c = channels_[static_cast<size_t>(bc.channel)];
        // Apply needs the same `drawn` value: with false here and true there, channels skipped
        // here would be written with Begin's values.
        if (!drawn && c.drawOnly) continue;
        (side == 0 ? c.a : c.b) = bc.curve->Evaluate(clipTime);
    }
}

void AnimatorBindings::Apply(float weightB, bool drawn) {
    for (Target& t : targets_) {
        if (drawn || !t.drawOnly) Write(t, weightB);
    }
}

float AnimatorBindings::Mix(const Channel& c, float weightB, bool step) const {
    // On/off values cannot be blended, so they switch sides at half the fade.
    if (step) return weightB < 0.5f ? c.a : c.b;
    // The ends return the sampled value itself, free of rounding. In between, a = 2, b = 6 and
    // weight 0.25 give 3.
    if (weightB <= 0.0f) return c.a;
    if (weightB >= 1.0f) return c.b;
    return c.a + (c.b - c.a) * weightB;
}

void AnimatorBindings::Write(Target& t, float weightB) {
    Component* component = t.component.Get();
    // Guards the color and properties pointers used below, which point into this same component.
    if (t.failed || !component) return;
    Channel* ch = &channels_[static_cast<size_t>(t.firstChannel)];
    // Bound channels take the mix; the others keep the object's value (rotation: the bound one).
    auto value = [&](int i, float current) {
        if (!ch[i].bound) return current;
        // The mixed result is recorded, not either side's sample, so a side that keeps last values
        // goes on from what was actually written.
        ch[i].last = Mix(ch[i], weightB, t.kind == Kind::Active);
        return ch[i].last;
    };
    switch (t.kind) {
        case Kind::Position:
        case Kind::Scale: {
            auto& tr = static_cast<Transform&>(*component);
            const Vector3 now = t.kind == Kind::Position ? tr.localPosition() : tr.localScale();
            const Vector3 v(value(0, now.x), value(1, now.y), value(2, now.z));
            // Compared with the object's present value rather than the last one written, so a
            // bound axis moved by other code is set again.
            if (v == now) return;
            if (t.kind == Kind::Position)
                tr.SetLocalPosition(v);
            else
                tr.SetLocalScale(v);
            return;
        }
        case Kind::Rotation: {
            auto& tr = static_cast<Transform&>(*component);
            // Unbound axes use the bound angle because one orientation can be read back as several
            // Euler triples, and a current reading could jump. Angles mix as plain numbers:
            // halfway between 350 and 10 is 180.
            const Vector3 euler(value(0, ch[0].defaultValue), value(1, ch[1].defaultValue),
                                value(2, ch[2].defaultValue));
            const Quaternion q = EulerDegrees(euler);
            if (q != tr.localRotation()) tr.SetLocalRotation(q);
            return;
        }
        case Kind::Active: {
            // Undoes the 1 and 0 encoding of the default; a curve value of exactly 0.5 counts as
            // active.
            const bool active = value(0, 0.0f) >= 0.5f;
            GameObject& go = component->gameObject();
            if (go.activeSelf() != active) go.SetActive(active);
            return;
        }
        case Kind::Color: {
            const Color now = t.color->GetColor();
            const Color c(value(0, now.r), value(1, now.g), value(2, now.b), value(3, now.a));
            if (!(c == now)) t.color->SetColor(c);
            return;
        }
        case Kind::Float:
            if (!t.properties->SetAnimatedFloat(t.property, value(0, 0.0f))) {
                // The target is skipped from now on, until Build makes it anew.
                t.failed = true;
                controller_->ReportOnce(
                    fmt::format("clip '{}' animates '{}', which {} on '{}' does not take; fix the "
                                "property name",
                                t.clip, t.property, component->TypeName(), component->name()));
            }
            return;
    }
}

int AnimatorBindings::EventCount(int state) const {
    if (state < 0 || state >= static_cast<int>(stateSlot_.size())) return 0;
    const int slot = stateSlot_[static_cast<size_t>(state)];
    return slot < 0 ? 0 : static_cast<int>(slots_[static_cast<size_t>(slot)].events.size());
}

// Unlike EventCount, this checks nothing: the state needs a clip and the index must be below
// EventCount(state), or the -1 slot would become a huge index. FireEvent has the same
// precondition.
float AnimatorBindings::EventTime(int state, int index) const {
    const Slot& slot = slots_[static_cast<size_t>(stateSlot_[static_cast<size_t>(state)])];
    return slot.events[static_cast<size_t>(index)].time;
}

void AnimatorBindings::FireEvent(int state, int index) const {
    const Slot& slot = slots_[static_cast<size_t>(stateSlot_[static_cast<size_t>(state)])];
    const BoundEvent& e = slot.events[static_cast<size_t>(index)];
    // NOTE: receivers_ does not change while events fire: rebinding waits for the step to end.
    for (int i = e.first; i < e.first + e.count; ++i) {
        const Receiver& r = receivers_[static_cast<size_t>(i)];
        // Looked up right before its own call, because an earlier receiver's method may have
        // removed this component. The pointer passes as a void* made from Component*, so the
        // callee has to cast back to Component* first.
        if (Component* c = r.target.Get()) r.method->call(static_cast<void*>(c), r.arg);
    }
}

}  // namespace engine::detail
