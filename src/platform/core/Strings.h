#pragma once
// Strings: the text helpers the game's data handling needs (split, trim, case, replace, join).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Pieces between the matches of an ECMAScript regular expression, empty leading and trailing pieces kept;
// no match gives the whole text. An invalid pattern logs an error and gives the whole text.
std::vector<std::string> RegexSplit(std::string_view text, std::string_view pattern);
// Pieces between every `separator`; an empty text gives one empty piece.
std::vector<std::string> Split(std::string_view text, char separator);

// White space is ASCII: space, tab, line feed, carriage return, vertical tab, form feed.
std::string Trim(std::string_view text);
bool StartsWith(std::string_view text, std::string_view prefix);
bool EndsWith(std::string_view text, std::string_view suffix);
// ASCII letters only; other bytes (UTF-8 included) are kept.
std::string ToLower(std::string_view text);
// Every non-overlapping `from`, left to right; an empty `from` logs a warning and changes nothing.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);
std::string Join(std::span<const std::string> parts, std::string_view separator);
std::string Join(std::span<const std::string_view> parts, std::string_view separator);

// A whole 32-bit number written as text, white space around it allowed ("3", " -12 "); nullopt
// for anything else (a fraction, a word, a number beyond 32 bits).
std::optional<std::int32_t> ParseInt32(std::string_view text);

// A stored or authored value made safe for one log line: at most `maxBytes` bytes of `text`, every
// byte outside printable ASCII (a NUL, a line break, UTF-8) as \xNN and a backslash doubled, and a
// longer text cut with "... (N bytes)".
std::string Excerpt(std::string_view text, std::size_t maxBytes = 80);

}  // namespace engine
