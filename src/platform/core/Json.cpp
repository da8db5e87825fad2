#include "platform/core/Json.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace engine {

namespace {

struct TextPlace {
    size_t line = 1;
    size_t column = 1;
};

// nlohmann counts `byte` from 1 as the last character it read.
TextPlace PlaceOf(std::string_view text, size_t byte) {
    const size_t offset = std::min(byte > 0 ? byte - 1 : 0, text.size());
    const std::string_view before = text.substr(0, offset);
    TextPlace place;
    place.line = 1 + static_cast<size_t>(std::count(before.begin(), before.end(), '\n'));
    const size_t lineStart = before.rfind('\n');
    place.column = 1 + offset - (lineStart == std::string_view::npos ? 0 : lineStart + 1);
    return place;
}

}  // namespace

std::optional<nlohmann::json> ParseJson(std::string_view text, std::string_view sourceName) {
    try {
        return nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::parse_error& e) {
        const TextPlace place = PlaceOf(text, e.byte);
        Log::Error("Json: '{}' is not valid JSON at line {}, column {} (byte {}): {}. Fix the text there.",
                   sourceName, place.line, place.column, e.byte, e.what());
    } catch (const nlohmann::json::exception& e) {
        Log::Error("Json: '{}' could not be read: {}. Fix the value it names.", sourceName, e.what());
    }
    return std::nullopt;
}

std::optional<std::string> ReadTextFile(const std::filesystem::path& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return std::nullopt;
    std::string text;
    std::array<char, 16384> chunk{};
    for (;;) {
        const size_t n = std::fread(chunk.data(), 1, chunk.size(), file);
        text.append(chunk.data(), n);
        if (n < chunk.size()) break;
    }
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) return std::nullopt;
    return text;
}

}  // namespace engine
