#pragma once
// Reads an AnimationClip from its JSON asset text.

#include <memory>
#include <nlohmann/json.hpp>
#include <string_view>

#include "platform/animation/AnimationClip.h"

namespace engine::detail {

// {"length": s, "loop": b, "curves": [{"path", "component", "property", "keys": [...]}],
//  "events": [{"time", "method", "component", "arg"}]}. Bad parts are logged and left out.
std::shared_ptr<AnimationClip> ReadClip(const nlohmann::json& json, std::string_view assetName);

}  // namespace engine::detail
