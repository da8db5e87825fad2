/*
 * Builds an AnimatorController from its JSON. ReadController creates the controller and lets a
 * Reader fill it in a fixed order: parameters, states with their transitions, Any State
 * transitions, default state. The order matters because later stages look up by name what earlier
 * ones added, and store the index they find. Methods that read a single item return an error text,
 * empty on success; those that walk a list report it through the controller and go on with the
 * next item.
 */
#include "platform/animation/detail/ControllerReader.h"

#include <charconv>

#include "platform/animation/detail/JsonFields.h"
#include "platform/core/Log.h"
#include "platform/object/FieldTraits.h"
#include "platform/resources/Resources.h"

namespace engine::detail {

namespace {

using Json = nlohmann::json;

// Strips spaces and tabs, not line breaks. The result is a view into the same characters, so it
// lives no longer than the text passed in; blank text gives an empty view.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Fills a controller it merely refers to, so that controller must outlive it. The public methods
// run in the order they are declared, since conditions need the parameters and transitions need
// the states. A returned error means the item is unusable, while a direct call to Error reports a
// problem the item survives.
class Reader {
public:
    Reader(AnimatorController& c) : c_(c) {}

    void Parameters(const Json& list);
    void States(const Json& list);
    void Transitions(const Json& list, std::string_view from, std::vector<AnimatorTransition>& out);
    void DefaultState(const Json& json);

private:
    void Error(std::string_view message) { c_.ReportOnce(message); }
    std::string Parameter(const Json& p);
    std::string State(const Json& s, AnimatorState& out);
    std::string Clip(const Json& clip, std::string_view state, std::shared_ptr<AnimationClip>& out);
    std::string Transition(const Json& t, AnimatorTransition& out);
    std::string Condition(const Json& c, AnimatorCondition& out);
    std::string CompactCondition(std::string_view text, AnimatorCondition& out);
    std::string CheckCondition(const AnimatorCondition& c, std::string_view name);
    std::string FloatParameter(const Json& s, std::string_view key, int& out);

    AnimatorController& c_;
};

// Adds the parameter as its last step, so a refused one does not exist for the rest of the file:
// conditions that name it are then refused as well. Without a "type" it is a Float.
std::string Reader::Parameter(const Json& p) {
    std::string name;
    std::string type = "Float";
    if (std::string e = OptionalString(p, "name", name); !e.empty()) return e;
    if (name.empty()) return "a parameter needs a \"name\"";
    if (std::string e = OptionalString(p, "type", type); !e.empty()) return e;
    AnimatorParameter param{name};
    if (!EnumFromName(type, param.type)) {
        return fmt::format("parameter '{}' has unknown type '{}'; use Float, Int, Bool or Trigger", name, type);
    }
    if (c_.FindParameter(name) >= 0)
        return fmt::format("parameter '{}' is declared twice; the first one is kept", name);
    if (const Json* d = Member(p, "default")) {
        // An Int takes whole JSON numbers, so 2.0 is refused, while a Float takes 2 as well as
        // 2.5. A Trigger accepts any default, and none of the lines below stores it.
        const bool ok = (param.type == AnimatorParameterType::Float && d->is_number()) ||
                        (param.type == AnimatorParameterType::Int && d->is_number_integer()) ||
                        (param.type == AnimatorParameterType::Bool && d->is_boolean()) ||
                        param.type == AnimatorParameterType::Trigger;
        if (!ok) return fmt::format("parameter '{}': default {} does not fit type {}", name, Describe(*d), type);
        if (param.type == AnimatorParameterType::Float) param.defaultFloat = d->get<float>();
        if (param.type == AnimatorParameterType::Int) param.defaultInt = d->get<int>();
        if (param.type == AnimatorParameterType::Bool) param.defaultBool = d->get<bool>();
    }
    c_.AddParameter(std::move(param));
    return {};
}

void Reader::Parameters(const Json& list) {
    for (size_t i = 0; i < list.size(); ++i) {
        if (std::string e = Parameter(list[i]); !e.empty()) Error(fmt::format("parameters[{}]: {}", i, e));
    }
}

// Null leaves the state without a clip and is no error. When a named clip cannot be loaded, `out`
// is null and the error goes back to State, which reports it and keeps the state.
std::string Reader::Clip(const Json& clip, std::string_view state, std::shared_ptr<AnimationClip>& out) {
    if (clip.is_null()) return {};
    if (clip.is_object()) {  // a clip written inside the controller
        // The inline clip is named after its owner, so messages can point to it: state "Run" of
        // controller "Hero" gives "Hero#Run".
        out = AnimationClip::FromJson(clip, fmt::format("{}#{}", c_.name(), state));
        return {};
    }
    if (!clip.is_string()) return "\"clip\" is a clip name or a clip object, got " + Describe(clip);
    const std::string name = clip.get<std::string>();
    out = Resources::Load<AnimationClip>(name);
    if (!out) {
        return fmt::format(
            "state '{}' plays clip '{}', which does not exist; add animations/{}.json or fix the "
            "name (the state plays empty)",
            state, name, name);
    }
    return {};
}

// Looks up the parameter that `key` names. A missing or empty name is no error, and then, as after
// an error, `out` keeps the value it came with.
std::string Reader::FloatParameter(const Json& s, std::string_view key, int& out) {
    std::string name;
    if (std::string e = OptionalString(s, key, name); !e.empty()) return e;
    if (name.empty()) return {};
    const int index = c_.FindParameter(name);
    // The sign test must come first, as it keeps -1 from being used as an index.
    if (index < 0 || c_.parameters()[static_cast<size_t>(index)].type != AnimatorParameterType::Float) {
        return fmt::format("\"{}\" names '{}', which is not a Float parameter of this controller; declare it", key,
                           name);
    }
    out = index;
    return {};
}

// Only a missing, unreadable or repeated name makes the state unusable and is returned. Other
// problems are reported here and the state is kept, so transitions that lead to it still resolve.
// Its own transitions are not read here but in the second pass of States.
std::string Reader::State(const Json& s, AnimatorState& out) {
    if (std::string e = OptionalString(s, "name", out.name); !e.empty()) return e;
    if (out.name.empty()) return "a state needs a \"name\"";
    if (c_.FindState(out.name) >= 0)
        return fmt::format("state '{}' is declared twice; the first one is kept", out.name);
    for (const char* key : {"speed", "cycleOffset"}) {
        float& field = std::string_view(key) == "speed" ? out.speed : out.cycleOffset;
        if (std::string e = OptionalNumber(s, key, field); !e.empty())
            Error(fmt::format("state '{}': {}", out.name, e));
    }
    if (std::string e = OptionalBool(s, "writeDefaults", out.writeDefaults); !e.empty()) {
        Error(fmt::format("state '{}': {}", out.name, e));
    }
    if (std::string e = FloatParameter(s, "speedParameter", out.speedParameter); !e.empty()) {
        Error(fmt::format("state '{}': {}", out.name, e));
    }
    if (std::string e = FloatParameter(s, "cycleOffsetParameter", out.cycleOffsetParameter); !e.empty()) {
        Error(fmt::format("state '{}': {}", out.name, e));
    }
    if (const Json* clip = Member(s, "clip")) {
        if (std::string e = Clip(*clip, out.name, out.clip); !e.empty()) Error(e);
    }
    if (const Json* hooks = Member(s, "behaviours", "behaviors")) {
        // Anything but a list is walked as an empty list, and the check after the loop reports it.
        // The conditional makes a temporary, which the range-for keeps alive until the loop ends.
        for (const Json& h : hooks->is_array() ? *hooks : Json::array()) {
            if (h.is_string()) out.behaviours.push_back(h.get<std::string>());
        }
        // Comparing sizes reveals entries that are not strings: ["A", 3] yields one name out of
        // two, so the state keeps "A" and one error is reported.
        if (!hooks->is_array() || out.behaviours.size() != hooks->size()) {
            Error(fmt::format("state '{}': \"behaviours\" is a list of hook type names", out.name));
        }
    }
    return {};
}

void Reader::States(const Json& list) {
    // Two passes: transitions may name states declared after them.
    std::vector<int> indexOf(list.size(), -1);
    for (size_t i = 0; i < list.size(); ++i) {
        AnimatorState state;
        if (std::string e = State(list[i], state); !e.empty()) {
            Error(fmt::format("states[{}]: {}; left out", i, e));
            continue;
        }
        indexOf[i] = c_.AddState(std::move(state));
    }
    // List positions and controller indices part ways once an entry is refused, so this pass goes
    // through `indexOf`. Refused entries still hold -1 there, and their transitions are skipped
    // with them.
    for (size_t i = 0; i < list.size(); ++i) {
        const Json* transitions = Member(list[i], "transitions");
        if (indexOf[i] < 0 || !transitions) continue;
        // The first pass has added all states, so this reference is not held across an AddState.
        AnimatorState& state = c_.state(indexOf[i]);
        Transitions(*transitions, "state '" + state.name + "'", state.transitions);
    }
}

// Needs c.parameter to be a valid index, so both callers look the name up first. Bool and Trigger
// go with If and IfNot, Float and Int with the comparisons. The text "speed" alone means If, so on
// a Float it is refused, while "speed > 1" passes.
std::string Reader::CheckCondition(const AnimatorCondition& c, std::string_view name) {
    const AnimatorParameterType type = c_.parameters()[static_cast<size_t>(c.parameter)].type;
    const bool logical = type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
    const bool wantsLogical = c.mode == AnimatorConditionMode::If || c.mode == AnimatorConditionMode::IfNot;
    if (logical == wantsLogical) return {};
    return fmt::format("condition {} on '{}' does not fit its type {}; use {}", EnumName(c.mode), name, EnumName(type),
                       logical ? "If or IfNot" : "Greater, Less, Equals or NotEqual");
}

// Reads the short form: "speed > 0.5" gives Greater with threshold 0.5, "grounded" gives If and
// "!grounded" gives IfNot. `name` starts as the whole text and is cut down to the parameter's name
// on the way.
std::string Reader::CompactCondition(std::string_view text, AnimatorCondition& out) {
    struct Op {
        std::string_view token;
        AnimatorConditionMode mode;
    };
    // Tried in this order, and the first token found anywhere in the text decides. There is no
    // ">=": in "speed >= 1" the ">" matches, "= 1" is left as the number, and the condition is
    // refused.
    static constexpr Op ops[] = {{"==", AnimatorConditionMode::Equals},
                                 {"!=", AnimatorConditionMode::NotEqual},
                                 {">", AnimatorConditionMode::Greater},
                                 {"<", AnimatorConditionMode::Less}};
    std::string_view name = Trim(text);
    out.mode = AnimatorConditionMode::If;
    for (const Op& op : ops) {
        const size_t at = name.find(op.token);
        if (at == std::string_view::npos) continue;
        // Must be taken before the next line shortens `name`, which still holds the operator and
        // the number here.
        const std::string_view number = Trim(name.substr(at + op.token.size()));
        name = Trim(name.substr(0, at));
        out.mode = op.mode;
        const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), out.threshold);
        // from_chars stops at the first character it cannot use and calls that success, so the end
        // is compared too; otherwise "0.5s" would pass as 0.5. It skips no leading blanks, which
        // is why the text was trimmed.
        if (ec != std::errc{} || end != number.data() + number.size()) {
            return fmt::format("condition '{}' needs a number after '{}'", text, op.token);
        }
        break;
    }
    // Applies when no operator was found. With one, the "!" stays part of the name, so "!speed >
    // 1" looks for a parameter called "!speed".
    if (out.mode == AnimatorConditionMode::If && !name.empty() && name.front() == '!') {
        out.mode = AnimatorConditionMode::IfNot;
        name = Trim(name.substr(1));
    }
    out.parameter = c_.FindParameter(name);
    if (out.parameter < 0) return fmt::format("condition '{}' names unknown parameter '{}'; declare it", text, name);
    return CheckCondition(out, name);
}

// Takes the short text or an object. The temporary string lasts until CompactCondition returns,
// which is enough because `out` receives an index, a mode and a number, not views. In an object
// the mode defaults to If, so {"parameter": "jump"} is complete for a Trigger.
std::string Reader::Condition(const Json& c, AnimatorCondition& out) {
    if (c.is_string()) return CompactCondition(c.get<std::string>(), out);
    std::string name;
    std::string mode = "If";
    if (std::string e = OptionalString(c, "parameter", name); !e.empty()) return e;
    if (std::string e = OptionalString(c, "mode", mode); !e.empty()) return e;
    if (std::string e = OptionalNumber(c, "threshold", out.threshold); !e.empty()) return e;
    if (!EnumFromName(mode, out.mode)) {
        return fmt::format("unknown condition mode '{}'; use If, IfNot, Greater, Less, Equals or NotEqual", mode);
    }
    out.parameter = c_.FindParameter(name);
    if (out.parameter < 0) return fmt::format("a condition names unknown parameter '{}'; declare it", name);
    return CheckCondition(out, name);
}

std::string Reader::Transition(const Json& t, AnimatorTransition& out) {
    std::string to;
    if (std::string e = OptionalString(t, "to", to); !e.empty()) return e;
    // A missing "to" ends here as well: it leaves the name empty, and State lets no nameless state
    // in.
    out.destination = c_.FindState(to);
    if (out.destination < 0) return fmt::format("it leads to unknown state '{}'", to);
    if (const Json* list = Member(t, "conditions")) {
        if (!list->is_array()) return "\"conditions\" must be a list";
        for (const Json& c : *list) {
            AnimatorCondition condition;
            // One bad condition refuses the whole transition. Dropping just the condition would
            // let the transition fire more readily than written.
            if (std::string e = Condition(c, condition); !e.empty()) return e;
            out.conditions.push_back(condition);
        }
    }
    // The default when "hasExitTime" is not given: conditions alone give false, conditions with an
    // "exitTime" give true, no conditions give true. It must be set before the OptionalBool call
    // below, which lets the JSON override it.
    out.hasExitTime = out.conditions.empty() || Member(t, "exitTime") != nullptr;
    for (auto [key, field] : {std::pair{"exitTime", &out.exitTime}, std::pair{"duration", &out.duration},
                              std::pair{"offset", &out.offset}}) {
        if (std::string e = OptionalNumber(t, key, *field); !e.empty()) return e;
    }
    if (std::string e = OptionalBool(t, "hasExitTime", out.hasExitTime); !e.empty()) return e;
    if (std::string e = OptionalBool(t, "canTransitionToSelf", out.canTransitionToSelf); !e.empty()) return e;
    // Reached when the JSON sets "hasExitTime" to false and lists no conditions, as the default is
    // true without conditions.
    if (!out.hasExitTime && out.conditions.empty()) {
        return "it has neither conditions nor an exit time and would fire every frame; add one";
    }
    return {};
}

// Appends the usable transitions to `out` in list order. `from` serves the messages alone, which
// is why Any State can share this method with the states.
void Reader::Transitions(const Json& list, std::string_view from, std::vector<AnimatorTransition>& out) {
    if (!list.is_array()) {
        Error(fmt::format("transitions of {} must be a list", from));
        return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        AnimatorTransition t;
        if (std::string e = Transition(list[i], t); !e.empty()) {
            Error(fmt::format("transition {} from {}: {}; left out", i, from, e));
            continue;
        }
        out.push_back(std::move(t));
    }
}

// Must run after States, or no name would be found. When the name is missing or unknown,
// SetDefaultState is not called and the controller keeps the default it has.
void Reader::DefaultState(const Json& json) {
    std::string name;
    if (std::string e = OptionalString(json, "defaultState", name); !e.empty()) Error(e);
    if (name.empty()) return;  // the first state
    const int index = c_.FindState(name);
    if (index < 0) {
        Error(fmt::format("default state '{}' does not exist; the first state is the default", name));
        return;
    }
    c_.SetDefaultState(index);
}

}  // namespace

// Returns null just when the JSON is not an object, and logs that directly because there is no
// controller yet to report through. Otherwise the caller gets a controller, even one without
// states.
std::shared_ptr<AnimatorController> ReadController(const Json& json, std::string_view assetName) {
    if (!json.is_object()) {
        Log::Error("animator controller '{}' must be a JSON object with \"parameters\" and \"states\"", assetName);
        return nullptr;
    }
    auto controller = std::make_shared<AnimatorController>(std::string(assetName));
    Reader reader(*controller);
    // This loop merely reports a wrong type. The is_array tests below do the skipping, and
    // Parameters and States rely on them, as neither checks for a list itself.
    for (const char* key : {"parameters", "states"}) {
        const Json* list = Member(json, key);
        if (list && !list->is_array()) controller->ReportOnce(fmt::format("\"{}\" must be a list; ignored", key));
    }
    const Json* parameters = Member(json, "parameters");
    if (parameters && parameters->is_array()) reader.Parameters(*parameters);
    const Json* states = Member(json, "states");
    if (states && states->is_array()) reader.States(*states);
    if (controller->states().empty()) controller->ReportOnce("it has no states; the animator will hold still");
    if (const Json* any = Member(json, "anyState")) {
        // Transitions fills a vector, while the controller takes Any State transitions one at a
        // time, hence the detour. All states exist by now, so any of them can be a destination.
        std::vector<AnimatorTransition> transitions;
        reader.Transitions(*any, "Any State", transitions);
        for (auto& t : transitions) controller->AddAnyStateTransition(std::move(t));
    }
    reader.DefaultState(json);
    return controller;
}

}  // namespace engine::detail
