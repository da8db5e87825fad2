#pragma once
// Reads an AnimatorController from its JSON asset text.

#include <memory>
#include <nlohmann/json.hpp>
#include <string_view>

#include "platform/animation/AnimatorController.h"

namespace engine::detail {

// {"parameters": [{"name", "type", "default"}], "defaultState": name,
//  "states": [{"name", "clip", "speed", "speedParameter", "cycleOffset", "cycleOffsetParameter",
//              "writeDefaults", "behaviours": [...], "transitions": [...]}],
//  "anyState": [transitions]}
// A transition: {"to", "conditions": [...], "hasExitTime", "exitTime", "duration", "offset",
// "canTransitionToSelf"}; a condition: {"parameter", "mode", "threshold"} or a string:
// "Jump" (If), "!IsMidAir" (IfNot), "RunSpeed > 0.5", "Lane < 1", "Blend == 2", "Blend != 2".
std::shared_ptr<AnimatorController> ReadController(const nlohmann::json& json, std::string_view assetName);

}  // namespace engine::detail
