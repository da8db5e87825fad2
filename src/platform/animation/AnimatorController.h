#pragma once
// AnimatorController: a state machine asset — parameters, states with clips, transitions with
// conditions, and "Any State" transitions. One layer. Loaded from
// "animations/<name>.controller.json".

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/animation/AnimatorParameter.h"
#include "platform/animation/AnimatorState.h"

namespace engine {

class AnimatorController {
public:
    static constexpr std::string_view StaticTypeName() { return "AnimatorController"; }

    explicit AnimatorController(std::string name) : name_(std::move(name)) {}

    // Reads a controller; what is wrong is logged naming `assetName` and left out.
    static std::shared_ptr<AnimatorController> FromJson(const nlohmann::json& json, std::string_view assetName);
    static std::shared_ptr<AnimatorController> FromText(std::string_view text, std::string_view assetName);
    // The Resources loader: "animations/<name>.controller.json"; nullptr (logged) when absent.
    static std::shared_ptr<AnimatorController> Load(std::string_view name);

    const std::string& name() const { return name_; }
    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
    const std::vector<AnimatorState>& states() const { return states_; }
    const std::vector<AnimatorTransition>& anyStateTransitions() const { return anyState_; }
    int defaultState() const { return defaultState_; }

    int FindParameter(std::string_view name) const;  // -1 when absent
    int FindState(std::string_view name) const;      // -1 when absent

    // Building in code (and by the reader).
    int AddParameter(AnimatorParameter parameter);
    int AddState(AnimatorState state);
    AnimatorState& state(int index) { return states_[static_cast<size_t>(index)]; }
    void AddAnyStateTransition(AnimatorTransition transition) { anyState_.push_back(std::move(transition)); }
    void SetDefaultState(int index) { defaultState_ = index; }

    // Logs an error about this controller the first time `message` is reported; later reports of
    // the same message (from every animator that uses the controller) stay silent.
    void ReportOnce(std::string_view message) const;

private:
    std::string name_;
    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimatorState> states_;
    std::vector<AnimatorTransition> anyState_;
    int defaultState_ = 0;
    mutable std::unordered_set<std::string> reported_;
};

}  // namespace engine
