/*
 * Text helpers that split, trim, join, replace, parse and quote. They take views and return
 * strings of their own, so results do not depend on the input staying alive. Case and space
 * handling covers ASCII only and ignores the C locale. Bad input is answered with a fallback
 * value: a pattern that cannot be used leaves the text whole, and a malformed number gives
 * nullopt.
 */
#include "platform/core/Strings.h"

#include "platform/core/Log.h"

#include <charconv>
#include <regex>

namespace engine {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

template <class Part>
std::string JoinParts(std::span<const Part> parts, std::string_view separator) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        // Goes by index, not by whether `out` is empty, so empty parts keep their separators and
        // Join can undo Split.
        if (i > 0) out += separator;
        out += parts[i];
    }
    return out;
}

}  // namespace

std::vector<std::string> RegexSplit(std::string_view text, std::string_view pattern) {
    std::vector<std::string> pieces;
    try {
        const std::regex re(pattern.begin(), pattern.end(), std::regex::ECMAScript);
        // An empty view may carry a null pointer, which the regex iterators must not see.
        const char* const begin = text.empty() ? "" : text.data();
        size_t pieceStart = 0;
        for (auto it = std::cregex_iterator(begin, begin + text.size(), re); it != std::cregex_iterator(); ++it) {
            // Positions count from the start of the text, not from the last match, so they index
            // `text` directly. Only the whole match is used; capture groups add no pieces.
            // "a1b22c" split by "[0-9]+" gives "a", "b", "c".
            const auto matchStart = static_cast<size_t>(it->position(0));
            pieces.emplace_back(text.substr(pieceStart, matchStart - pieceStart));
            pieceStart = matchStart + static_cast<size_t>(it->length(0));
        }
        pieces.emplace_back(text.substr(pieceStart));
    } catch (const std::regex_error& e) {
        Log::Error("RegexSplit: the pattern \"{}\" cannot be used ({}); fix the regular expression. "
                   "The text is kept whole.",
                   pattern, e.what());
        // Matching can throw as well as building the expression, so assign also discards pieces
        // already collected.
        pieces.assign(1, std::string(text));
    }
    return pieces;
}

// Gives one piece more than there are separators: "a,,b" gives "a", "" and "b", and an empty text
// gives one empty piece.
std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(separator, start);
        if (at == std::string_view::npos) break;
        pieces.emplace_back(text.substr(start, at - start));
        start = at + 1;
    }
    // After a trailing separator `start` equals the size, which substr accepts, giving a last
    // empty piece.
    pieces.emplace_back(text.substr(start));
    return pieces;
}

std::string Trim(std::string_view text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && IsSpace(text[begin])) ++begin;
    while (end > begin && IsSpace(text[end - 1])) --end;
    return std::string(text.substr(begin, end - begin));
}

bool StartsWith(std::string_view text, std::string_view prefix) { return text.starts_with(prefix); }

bool EndsWith(std::string_view text, std::string_view suffix) { return text.ends_with(suffix); }

std::string ToLower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        // Bytes outside A-Z pass through, so UTF-8 sequences stay intact.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    // An empty `from` would be found at `start` each time without moving it on, and the loop would
    // not end.
    if (from.empty()) {
        Log::Warning("ReplaceAll: asked to replace an empty string in \"{}\"; nothing is replaced. "
                     "Pass the text to look for.",
                     text);
        return std::string(text);
    }
    std::string out;
    out.reserve(text.size());
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(from, start);
        if (at == std::string_view::npos) break;
        out += text.substr(start, at - start);
        out += to;
        // Skips past the match in the source, so inserted text is not searched again: "aa" to "a"
        // turns "aaa" into "aa".
        start = at + from.size();
    }
    out += text.substr(start);
    return out;
}

std::string Join(std::span<const std::string> parts, std::string_view separator) {
    return JoinParts(parts, separator);
}

std::string Join(std::span<const std::string_view> parts, std::string_view separator) {
    return JoinParts(parts, separator);
}

std::optional<std::int32_t> ParseInt32(std::string_view text) {
    // from_chars does not skip leading spaces itself.
    const std::string trimmed = Trim(text);
    std::int32_t value = 0;
    const char* end = trimmed.data() + trimmed.size();
    const auto [ptr, ec] = std::from_chars(trimmed.data(), end, value);
    // The whole text must be the number: "12px" stops before `end`, and "2147483648" sets `ec` for
    // being out of range. A leading '+' is refused too.
    if (trimmed.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

std::string Excerpt(std::string_view text, std::size_t maxBytes) {
    // The limit counts input bytes; an escaped byte takes up to four characters in the result.
    const std::string_view shown = text.substr(0, maxBytes);
    std::string out;
    out.reserve(shown.size() + 24);
    for (const char c : shown) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\') {
            // Doubled so that a backslash in the text cannot be mistaken for an escape added here,
            // such as \x0a for a newline.
            out += "\\\\";
        } else if (byte >= 0x20 && byte < 0x7f) {
            out += c;
        } else {
            out += fmt::format("\\x{:02x}", byte);
        }
    }
    if (shown.size() < text.size()) out += fmt::format("... ({} bytes)", text.size());
    return out;
}

}  // namespace engine
