#pragma once
// AudioMixer: a tree of groups that sources output to, each with a volume in decibels and a pitch
// multiplier, and the named parameters that scripts set on them ("MusicVolume", "MasterPitch").

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class AudioMixer {
    struct Token {};

public:
    static constexpr std::string_view StaticTypeName() { return "AudioMixer"; }
    // At or below this level a group is silent (gain 0), not merely quiet.
    static constexpr float kSilentDecibels = -80.0f;
    static constexpr float kMaxDecibels = 20.0f;
    static constexpr float kMinPitch = 0.01f;
    static constexpr float kMaxPitch = 10.0f;

    enum class Property { Volume, Pitch };

    struct GroupConfig {
        std::string name;
        std::string parent;   // empty: the first group (the root); must be declared earlier
        float volume = 0.0f;  // decibels
        float pitch = 1.0f;
    };
    struct ParameterConfig {
        std::string name;
        std::string group;
        Property property = Property::Volume;
    };

    // Groups "Master" (root), "Music" and "SFX"; parameters "MusicVolume", "SoundVolume" (the two
    // groups' volumes) and "MasterPitch" (the root's pitch).
    static std::shared_ptr<AudioMixer> CreateDefault(std::string name = "Main");
    // None, with each problem logged, when a group or parameter is malformed.
    static std::shared_ptr<AudioMixer> Create(std::string name, const std::vector<GroupConfig>& groups,
                                              const std::vector<ParameterConfig>& parameters);
    // {"groups": [{"name", "parent", "volume", "pitch"}…], "parameters": {"Name": {"group", "property"}}}
    static std::shared_ptr<AudioMixer> FromJson(const nlohmann::json& json, std::string_view name);
    // A fresh mixer from assets/audio/<name>.mixer.json, or the default one when there is no such
    // file (or it is broken, which is logged). Not cached: a mixer holds live parameter values.
    static std::shared_ptr<AudioMixer> LoadOrDefault(std::string_view name);

    AudioMixer(Token, std::string name, std::vector<GroupConfig> groups, std::vector<int> parents,
               std::vector<ParameterConfig> parameters, std::vector<int> parameterGroups);

    const std::string& name() const { return name_; }
    int groupCount() const { return static_cast<int>(groups_.size()); }
    const std::string& groupName(int group) const;
    // -1 when there is no such group.
    int FindGroup(std::string_view name) const;
    // The group for a source's output name: "" is the root; an unknown name is logged once and
    // falls back to the root.
    int ResolveOutput(std::string_view groupName) const;

    // Linear gain and pitch of a group, multiplied down from the root.
    float GroupGain(int group) const;
    float GroupPitch(int group) const;

    // False for a parameter this mixer does not expose (logged once per name). Volumes are in
    // decibels (0 = unity, -80 = silent), pitches plain multipliers (1 = normal).
    bool SetFloat(std::string_view parameter, float value);
    bool GetFloat(std::string_view parameter, float& value) const;
    bool HasParameter(std::string_view parameter) const { return FindParameter(parameter) >= 0; }

    static float DecibelsToGain(float decibels);
    static float GainToDecibels(float gain);

private:
    int FindParameter(std::string_view name) const;
    void Recompute();
    void WarnOnce(std::string_view what, std::string_view name) const;

    std::string name_;
    std::vector<GroupConfig> groups_;
    std::vector<int> parents_;  // -1 for the root
    std::vector<ParameterConfig> parameters_;
    std::vector<int> parameterGroups_;
    std::vector<float> gains_;
    std::vector<float> pitches_;
    mutable std::vector<std::pair<std::string, std::string>> warned_;  // (what, name) already logged
};

}  // namespace engine
