#pragma once
// Json: reading JSON text without exceptions; a syntax error is logged with its place and gives nothing.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Objects and arrays may nest this deep; the shipped assets need a tenth of it. Deeper text is
// refused before it is parsed, so nothing that walks a value recursively can run out of stack.
inline constexpr int kMaxJsonDepth = 128;

// `sourceName` (an asset or file name) is named in the error line, with the line, column and byte.
std::optional<nlohmann::json> ParseJson(std::string_view text, std::string_view sourceName);

// A value for an error line: at most `maxBytes` bytes, a few levels deep, strings escaped. Never
// walks more of the value than it shows.
std::string JsonExcerpt(const nlohmann::json& value, std::size_t maxBytes = 60);

// The whole file as bytes; nullopt when it is missing or cannot be read. Logs nothing: callers decide.
std::optional<std::string> ReadTextFile(const std::filesystem::path& path);

}  // namespace engine
