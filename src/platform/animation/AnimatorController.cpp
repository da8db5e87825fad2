/*
 * Turns controller assets into AnimatorController objects and gives their parts the indices that
 * refer to them. Load, FromText and FromJson form a chain ending in detail::ReadController, and a
 * stage that yields nothing ends it with nullptr. Transitions, conditions and animators refer to
 * states and parameters by index, so the adding methods only append, and earlier indices stay
 * valid.
 */
#include "platform/animation/AnimatorController.h"

#include "platform/animation/detail/ControllerReader.h"
#include "platform/animation/detail/NameHash.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/resources/Resources.h"

namespace engine {

std::shared_ptr<AnimatorController> AnimatorController::FromJson(const nlohmann::json& json,
                                                                 std::string_view assetName) {
    return detail::ReadController(json, assetName);
}

std::shared_ptr<AnimatorController> AnimatorController::FromText(std::string_view text, std::string_view assetName) {
    const auto json = ParseJson(text, assetName);
    return json ? FromJson(*json, assetName) : nullptr;
}

std::shared_ptr<AnimatorController> AnimatorController::Load(std::string_view name) {
    // Looked up before loading so that an absent file gets an error naming the expected path.
    if (!Resources::Locate("animations", name, ".controller.json")) {
        Log::Error("animator controller '{}' not found: expected animations/{}.controller.json under the asset folder",
                   name, name);
        return nullptr;
    }
    const auto asset = Resources::LoadJson("animations", name, ".controller.json");
    return asset ? FromJson(asset->json, name) : nullptr;
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters_.size(); ++i) {
        // Exact match; of two parameters with the same name, the first added is found.
        if (parameters_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i) {
        if (states_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::AddParameter(AnimatorParameter parameter) {
    parameters_.push_back(std::move(parameter));
    return static_cast<int>(parameters_.size()) - 1;
}

int AnimatorController::AddState(AnimatorState state) {
    // Hashed only here, so renaming a state later through state() leaves the old hash in place.
    state.nameHash = detail::NameHash(state.name);
    states_.push_back(std::move(state));
    return static_cast<int>(states_.size()) - 1;
}

void AnimatorController::ReportOnce(std::string_view message) const {
    // emplace reports false for a text already in the set. The whole message is the key, so the
    // same problem in two clips is logged twice.
    if (!reported_.emplace(message).second) return;
    Log::Error("animator controller '{}': {}", name_, message);
}

}  // namespace engine
