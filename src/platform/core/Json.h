#pragma once
// Json: reading JSON text without exceptions; a syntax error is logged with its place and gives nothing.

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// `sourceName` (an asset or file name) is named in the error line, with the line, column and byte.
std::optional<nlohmann::json> ParseJson(std::string_view text, std::string_view sourceName);

// The whole file as bytes; nullopt when it is missing or cannot be read. Logs nothing: callers decide.
std::optional<std::string> ReadTextFile(const std::filesystem::path& path);

}  // namespace engine
