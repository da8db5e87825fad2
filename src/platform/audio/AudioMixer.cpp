/*
 * Holds a tree of mixer groups and works out the gain and pitch each group has once its ancestors
 * are applied. A definition comes from JSON or from the built-in default, and both end in Create,
 * which checks it and turns names into indices. Parents are stored before their children, which
 * Recompute depends on. SetFloat changes a group's own setting through a named parameter and
 * recomputes at once, so reading a group's gain or pitch is a plain look-up. A bad definition
 * gives no mixer, except in LoadOrDefault, which falls back to the default one.
 */
#include "platform/audio/AudioMixer.h"

#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/resources/Resources.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

using Json = nlohmann::json;

// A missing key counts as success and leaves `out` as it was, so the caller's initial value is the
// default. Only a value of the wrong type fails, with `error` filled in.
bool ReadString(const Json& obj, const char* key, std::string& out, std::string& error, std::string_view where) {
    if (!obj.contains(key)) return true;
    if (!obj[key].is_string()) {
        error = fmt::format("{}.{} must be a string", where, key);
        return false;
    }
    out = obj[key].get<std::string>();
    return true;
}

bool ReadNumber(const Json& obj, const char* key, float& out, std::string& error, std::string_view where) {
    if (!obj.contains(key)) return true;
    if (!obj[key].is_number()) {
        error = fmt::format("{}.{} must be a number", where, key);
        return false;
    }
    out = obj[key].get<float>();
    return true;
}

// Returns the text of the first fault, or an empty string on success. Only the JSON types are
// checked here; names, parents and ranges are left to Create. A wrong volume in the third group
// reads "groups[2].volume must be a number".
std::string ReadGroups(const Json& json, std::vector<AudioMixer::GroupConfig>& groups) {
    if (!json.contains("groups") || !json["groups"].is_array() || json["groups"].empty()) {
        return "'groups' must be a non-empty list of {\"name\", \"parent\", \"volume\", \"pitch\"}";
    }
    std::string error;
    for (std::size_t i = 0; i < json["groups"].size(); ++i) {
        const Json& g = json["groups"][i];
        const std::string where = fmt::format("groups[{}]", i);
        if (!g.is_object()) return where + " must be an object";
        AudioMixer::GroupConfig config;
        if (!ReadString(g, "name", config.name, error, where) || !ReadString(g, "parent", config.parent, error, where) ||
            !ReadNumber(g, "volume", config.volume, error, where) || !ReadNumber(g, "pitch", config.pitch, error, where)) {
            return error;
        }
        groups.push_back(std::move(config));
    }
    return {};
}

std::string ReadParameters(const Json& json, std::vector<AudioMixer::ParameterConfig>& parameters) {
    // Parameters are optional, unlike groups: a mixer without them works, but SetFloat has nothing
    // to address.
    if (!json.contains("parameters")) return {};
    if (!json["parameters"].is_object()) return "'parameters' must be an object of name → {\"group\", \"property\"}";
    std::string error;
    for (const auto& [name, p] : json["parameters"].items()) {
        const std::string where = "parameters." + name;
        if (!p.is_object()) return where + " must be an object";
        AudioMixer::ParameterConfig config;
        config.name = name;
        // Stays in force when the entry has no "property", so naming a group alone exposes its
        // volume.
        std::string property = "volume";
        if (!ReadString(p, "group", config.group, error, where) || !ReadString(p, "property", property, error, where)) {
            return error;
        }
        if (property == "volume") {
            config.property = AudioMixer::Property::Volume;
        } else if (property == "pitch") {
            config.property = AudioMixer::Property::Pitch;
        } else {
            return fmt::format("{}.property '{}' is not known; use \"volume\" or \"pitch\"", where, property);
        }
        parameters.push_back(std::move(config));
    }
    return {};
}

}  // namespace

// The gain and pitch lists take their size from the member groups_, because the parameter of that
// name has been moved from by then. groups_ must therefore be declared before them.
AudioMixer::AudioMixer(Token, std::string name, std::vector<GroupConfig> groups, std::vector<int> parents,
                       std::vector<ParameterConfig> parameters, std::vector<int> parameterGroups)
    : name_(std::move(name)),
      groups_(std::move(groups)),
      parents_(std::move(parents)),
      parameters_(std::move(parameters)),
      parameterGroups_(std::move(parameterGroups)),
      gains_(groups_.size(), 1.0f),
      pitches_(groups_.size(), 1.0f) {
    Recompute();
}

// Every group starts at 0 dB and pitch 1, which is gain 1 throughout, so the default mixer leaves
// sounds unchanged until a parameter is set.
std::shared_ptr<AudioMixer> AudioMixer::CreateDefault(std::string name) {
    return Create(std::move(name),
                  {{"Master", "", 0.0f, 1.0f}, {"Music", "Master", 0.0f, 1.0f}, {"SFX", "Master", 0.0f, 1.0f}},
                  {{"MusicVolume", "Music", Property::Volume},
                   {"SoundVolume", "SFX", Property::Volume},
                   {"MasterPitch", "Master", Property::Pitch}});
}

std::shared_ptr<AudioMixer> AudioMixer::Create(std::string name, const std::vector<GroupConfig>& groups,
                                               const std::vector<ParameterConfig>& parameters) {
    // Captures `name` by reference, so the name may be moved away only in the final return, after
    // the last possible failure.
    auto fail = [&](const std::string& why) {
        Log::Error("audio mixer '{}': {}", name, why);
        return std::shared_ptr<AudioMixer>{};
    };
    if (groups.empty()) return fail("it has no groups; declare at least the root group");
    std::vector<GroupConfig> kept;
    std::vector<int> parents;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        GroupConfig g = groups[i];
        if (g.name.empty()) return fail(fmt::format("group {} has no name", i));
        // Searches only the groups accepted so far. The same look-up thus finds duplicates and
        // rejects a parent that is declared later or is the group itself, which also rules out
        // cycles.
        auto declared = [&](std::string_view n) {
            return std::find_if(kept.begin(), kept.end(), [&](const GroupConfig& k) { return k.name == n; });
        };
        if (declared(g.name) != kept.end()) return fail(fmt::format("group '{}' is declared twice", g.name));
        // -1 marks the root, the one group without a parent.
        int parent = -1;
        if (i == 0 && !g.parent.empty()) {
            return fail(fmt::format("the first group '{}' is the root and cannot have a parent", g.name));
        }
        if (i > 0) {
            // A later group that names no parent hangs under the root, so the tree has a single
            // root and index 0 reaches every group.
            auto p = g.parent.empty() ? kept.begin() : declared(g.parent);
            if (p == kept.end()) {
                return fail(
                    fmt::format("group '{}' names parent '{}', which is not declared before it", g.name, g.parent));
            }
            parent = static_cast<int>(p - kept.begin());
        }
        // Infinite or NaN settings and pitches of 0 or below are refused, while finite values
        // outside the limits are only clamped below.
        if (!std::isfinite(g.volume) || !std::isfinite(g.pitch) || g.pitch <= 0.0f) {
            return fail(fmt::format("group '{}' needs a finite volume in dB and a pitch above 0", g.name));
        }
        g.volume = std::clamp(g.volume, kSilentDecibels, kMaxDecibels);
        g.pitch = std::clamp(g.pitch, kMinPitch, kMaxPitch);
        kept.push_back(std::move(g));
        parents.push_back(parent);
    }
    std::vector<ParameterConfig> params;
    std::vector<int> paramGroups;
    for (const ParameterConfig& p : parameters) {
        if (p.name.empty()) return fail("a parameter has no name");
        for (const ParameterConfig& q : params) {
            if (q.name == p.name) return fail(fmt::format("parameter '{}' is declared twice", p.name));
        }
        auto g = std::find_if(kept.begin(), kept.end(), [&](const GroupConfig& k) { return k.name == p.group; });
        if (g == kept.end()) {
            return fail(fmt::format("parameter '{}' names group '{}', which does not exist", p.name, p.group));
        }
        params.push_back(p);
        // Kept in step with `params`: entry i holds the group index of parameter i, so setting a
        // value needs no search by group name.
        paramGroups.push_back(static_cast<int>(g - kept.begin()));
    }
    return std::make_shared<AudioMixer>(Token{}, std::move(name), std::move(kept), std::move(parents),
                                        std::move(params), std::move(paramGroups));
}

std::shared_ptr<AudioMixer> AudioMixer::FromJson(const nlohmann::json& json, std::string_view name) {
    std::vector<GroupConfig> groups;
    std::vector<ParameterConfig> parameters;
    std::string error = json.is_object() ? ReadGroups(json, groups) : "the file must hold one JSON object";
    // Runs only when the groups were read without a fault, so the first error is the one reported.
    if (error.empty()) error = ReadParameters(json, parameters);
    if (!error.empty()) {
        Log::Error("audio mixer '{}': {}", name, error);
        return nullptr;
    }
    return Create(std::string(name), groups, parameters);
}

// A missing file is normal and gives the default mixer silently; a file that cannot be read,
// parsed or accepted gives the same mixer after an error. The caller gets a mixer in either case.
std::shared_ptr<AudioMixer> AudioMixer::LoadOrDefault(std::string_view name) {
    const auto path = Resources::Locate("audio", name, ".mixer.json");
    if (!path) return CreateDefault(std::string(name));
    const std::string source = "audio/" + std::string(name) + ".mixer.json";
    std::shared_ptr<AudioMixer> mixer;
    if (auto text = ReadTextFile(*path)) {
        if (auto json = ParseJson(*text, source)) mixer = FromJson(*json, name);
    }
    if (!mixer) {
        Log::Error("audio mixer file {} could not be used; fix it (see the line above). Using the default mixer",
                   source);
        return CreateDefault(std::string(name));
    }
    return mixer;
}

const std::string& AudioMixer::groupName(int group) const {
    // The function returns a reference, so an index out of range needs an empty string that
    // outlives the call.
    static const std::string none;
    return group >= 0 && group < groupCount() ? groups_[static_cast<std::size_t>(group)].name : none;
}

int AudioMixer::FindGroup(std::string_view name) const {
    for (std::size_t i = 0; i < groups_.size(); ++i) {
        if (groups_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

// An empty name means the root group, without a warning. An unknown name also plays through the
// root, so a misspelt output is still heard.
int AudioMixer::ResolveOutput(std::string_view groupName) const {
    if (groupName.empty()) return 0;
    const int group = FindGroup(groupName);
    if (group >= 0) return group;
    WarnOnce("group", groupName);
    return 0;
}

float AudioMixer::GroupGain(int group) const {
    // An index out of range, such as the -1 from FindGroup, gives the neutral factor 1 rather than
    // silence.
    return group >= 0 && group < groupCount() ? gains_[static_cast<std::size_t>(group)] : 1.0f;
}

float AudioMixer::GroupPitch(int group) const {
    return group >= 0 && group < groupCount() ? pitches_[static_cast<std::size_t>(group)] : 1.0f;
}

int AudioMixer::FindParameter(std::string_view name) const {
    for (std::size_t i = 0; i < parameters_.size(); ++i) {
        if (parameters_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

bool AudioMixer::SetFloat(std::string_view parameter, float value) {
    const int p = FindParameter(parameter);
    if (p < 0) {
        WarnOnce("parameter", parameter);
        return false;
    }
    // Checked before clamping because std::clamp lets NaN through, and a NaN here would spread to
    // every group below this one.
    if (!std::isfinite(value)) {
        Log::Warning("audio mixer '{}': parameter '{}' was given {}; keeping its value", name_, parameter, value);
        return false;
    }
    // Goes from parameter index to group index. In the default mixer "MusicVolume" is parameter 0,
    // whose entry is 1, the Music group.
    GroupConfig& g = groups_[static_cast<std::size_t>(parameterGroups_[static_cast<std::size_t>(p)])];
    if (parameters_[static_cast<std::size_t>(p)].property == Property::Volume) {
        g.volume = std::clamp(value, kSilentDecibels, kMaxDecibels);
    } else {
        g.pitch = std::clamp(value, kMinPitch, kMaxPitch);
    }
    Recompute();
    return true;
}

// Gives the group's own setting as stored after clamping, not the product with its ancestors that
// GroupGain returns. `value` is left untouched when the parameter is unknown.
bool AudioMixer::GetFloat(std::string_view parameter, float& value) const {
    const int p = FindParameter(parameter);
    if (p < 0) {
        WarnOnce("parameter", parameter);
        return false;
    }
    const GroupConfig& g = groups_[static_cast<std::size_t>(parameterGroups_[static_cast<std::size_t>(p)])];
    value = parameters_[static_cast<std::size_t>(p)].property == Property::Volume ? g.volume : g.pitch;
    return true;
}

float AudioMixer::DecibelsToGain(float decibels) {
    // Written as a negated test so that NaN also gives 0. At the floor the gain is exactly 0
    // rather than a tiny remainder. Above it, 0 dB gives 1, and each 20 dB less divides the gain
    // by ten.
    if (!(decibels > kSilentDecibels)) return 0.0f;
    return std::pow(10.0f, std::min(decibels, kMaxDecibels) / 20.0f);
}

float AudioMixer::GainToDecibels(float gain) {
    // Zero, negative and NaN gains go to the floor before log10, which has no finite result for
    // them. A gain of 0.5 comes to about -6 dB.
    if (!(gain > 0.0f)) return kSilentDecibels;
    return std::clamp(20.0f * std::log10(gain), kSilentDecibels, kMaxDecibels);
}

void AudioMixer::Recompute() {
    // NOTE: parents are declared before their children, so one forward pass sees every parent done.
    for (std::size_t i = 0; i < groups_.size(); ++i) {
        const int parent = parents_[i];
        const float parentGain = parent < 0 ? 1.0f : gains_[static_cast<std::size_t>(parent)];
        const float parentPitch = parent < 0 ? 1.0f : pitches_[static_cast<std::size_t>(parent)];
        // Factors multiply down the tree: a parent at gain 0.5 and a child whose own gain is 0.5
        // give the child 0.25. A silent parent therefore silences its whole subtree. Only each
        // group's own setting is clamped, not the product.
        gains_[i] = parentGain * DecibelsToGain(groups_[i].volume);
        pitches_[i] = parentPitch * groups_[i].pitch;
    }
}

// Warns once per mixer for each pair of kind and name, remembered in warned_ even though the
// callers are const. `what` is both the word shown in the message and the choice of list:
// "parameter" lists the parameters, anything else the groups.
void AudioMixer::WarnOnce(std::string_view what, std::string_view name) const {
    // NOTE: compared without building a key, so asking again for a bad name every frame stays free.
    for (const auto& [w, n] : warned_) {
        if (w == what && n == name) return;
    }
    warned_.emplace_back(std::string(what), std::string(name));
    std::string known;
    if (what == "parameter") {
        for (const auto& p : parameters_) known += (known.empty() ? "" : ", ") + p.name;
    } else {
        for (const auto& g : groups_) known += (known.empty() ? "" : ", ") + g.name;
    }
    Log::Warning("audio mixer '{}' has no {} '{}'; use one of: {}", name_, what, name, known.empty() ? "none" : known);
}

}  // namespace engine
