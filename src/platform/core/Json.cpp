/*
 * Parses JSON text with nlohmann, shortens values for messages and reads whole files. ParseJson
 * has TooDeepAt check the nesting on the raw text before the library builds any value; that scan
 * and the parser's errors both give a byte counted from 1, which PlaceOf turns into a line and
 * column for the log. JsonExcerpt lets AppendExcerpt collect slightly too much and then trims it.
 * ParseJson logs its failures, while ReadTextFile only returns std::nullopt and leaves the message
 * to its caller.
 */
#include "platform/core/Json.h"

#include "platform/core/Log.h"
#include "platform/core/Strings.h"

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

// The byte (counted from 1) where nesting first goes past kMaxJsonDepth, or 0. Brackets inside
// strings do not count.
size_t TooDeepAt(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                // Skips the escaped character, so that \" does not end the string.
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // Depth equal to kMaxJsonDepth is still accepted; only the bracket that goes beyond it
            // is reported.
            if (++depth > kMaxJsonDepth) return i + 1;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return 0;
}

constexpr int kExcerptDepth = 3;

void AppendExcerpt(const nlohmann::json& value, int depth, std::string& out, std::size_t limit) {
    // A soft limit: it stops large values from being walked in full, but the text may run past it,
    // so JsonExcerpt has to trim.
    if (out.size() > limit) return;
    if (value.is_string()) {
        out += '"' + Excerpt(value.get_ref<const std::string&>(), limit) + '"';
        return;
    }
    if (!value.is_structured()) {
        out += value.dump();  // a scalar: nothing to recurse into
        return;
    }
    const bool object = value.is_object();
    // Depth starts at 0, so three levels are opened and the fourth is shortened: [[[[1]]]] becomes
    // [[[[...]]]].
    if (value.empty() || depth >= kExcerptDepth) {
        out += object ? (value.empty() ? "{}" : "{...}") : (value.empty() ? "[]" : "[...]");
        return;
    }
    out += object ? '{' : '[';
    bool first = true;
    for (auto it = value.begin(); it != value.end(); ++it) {
        if (out.size() > limit) break;
        if (!first) out += ", ";
        first = false;
        if (object) out += '"' + Excerpt(it.key(), limit) + "\": ";
        AppendExcerpt(*it, depth + 1, out, limit);
    }
    out += object ? '}' : ']';
}

}  // namespace

std::string JsonExcerpt(const nlohmann::json& value, std::size_t maxBytes) {
    std::string out;
    AppendExcerpt(value, 0, out, maxBytes);
    if (out.size() > maxBytes) {
        // Leaves room for the dots: a limit of 20 keeps 17 bytes. With a limit of 3 or less only
        // the dots remain.
        out.resize(maxBytes > 3 ? maxBytes - 3 : 0);
        out += "...";
    }
    return out;
}

std::optional<nlohmann::json> ParseJson(std::string_view text, std::string_view sourceName) {
    if (const size_t byte = TooDeepAt(text); byte > 0) {
        const TextPlace place = PlaceOf(text, byte);
        Log::Error("Json: '{}' nests objects and arrays more than {} levels deep at line {}, column {} (byte {}); "
                   "that is the limit, flatten the data there.",
                   sourceName, kMaxJsonDepth, place.line, place.column, byte);
        return std::nullopt;
    }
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
        // A short read means either the end or an error, and ferror tells them apart; it must be
        // asked before fclose. An empty file gives an empty string, not std::nullopt.
        if (n < chunk.size()) break;
    }
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) return std::nullopt;
    return text;
}

}  // namespace engine
