#pragma once
// ProjectSettings: the project's tags and layers, read from "ProjectSettings.json" at the asset root:
//   {"tags": ["Player", ...], "layers": {"8": "Platform", ...}}
// Layer 0 is always "Default"; the built-in tags and layers stay defined.

#include <nlohmann/json_fwd.hpp>

#include <string_view>

namespace engine {

// Resets tags and layers to the built-in ones, then adds the file's. False when the file is missing
// or unreadable (the built-in ones are then all there is).
bool LoadProjectSettings();
// The same from JSON in hand; `source` names it in messages. Returns the number of faults.
int ApplyProjectSettings(const nlohmann::json& settings, std::string_view source);

}  // namespace engine
