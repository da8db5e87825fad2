/*
 * Turns pattern text into notes and hits placed by step, reading left to right with a running step
 * count. Notes splits on spaces and then splits each chord on '+', while Hits walks single
 * characters. Bar lines leave the count alone, and the first bad token ends the parse, dropping
 * what was read so far.
 */
#include "synth/detail/PatternParser.h"

#include "synth/Pitch.h"

#include <fmt/format.h>

namespace synth::detail {

namespace {

// Empty parts are dropped, so a double space adds no step. When no separator is left, find returns
// npos, which min turns into the end of the text; start then passes the size and the loop ends.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find(separator, start), text.size());
        if (end > start) parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

}  // namespace

std::optional<std::vector<PatternNote>> PatternParser::Notes(std::string_view pattern, std::string* error) {
    std::vector<PatternNote> notes;
    std::size_t chordStart = 0;  // first note of the chord a "-" extends
    bool holding = false;        // false at the start and after a rest: nothing to extend
    int step = 0;
    for (const std::string_view token : Split(pattern, ' ')) {
        if (token == "|") continue;
        if (token == "-") {
            if (!holding) {
                if (error) *error = fmt::format("'-' at step {} has no note before it to hold", step);
                return std::nullopt;
            }
            // Lengthens the whole chord together: "C4+E4 - -" gives two notes at step 0, both of
            // length 3.
            for (std::size_t i = chordStart; i < notes.size(); ++i) ++notes[i].length;
        } else if (token == ".") {
            holding = false;
        } else {
            chordStart = notes.size();
            for (const std::string_view name : Split(token, '+')) {
                const std::optional<int> midi = Pitch::MidiFromName(name);
                if (!midi) {
                    if (error) *error = fmt::format("'{}' at step {} is not a note", name, step);
                    return std::nullopt;
                }
                notes.push_back(PatternNote{step, 1, *midi});
            }
            holding = true;
        }
        ++step;
    }
    return notes;
}

std::optional<std::vector<PatternHit>> PatternParser::Hits(std::string_view pattern, std::string* error) {
    std::vector<PatternHit> hits;
    int step = 0;
    for (const char c : pattern) {
        if (c == ' ' || c == '|') continue;
        if (c == 'x' || c == 'o') {
            hits.push_back(PatternHit{step, c == 'x' ? 1.0f : 0.5f});
        } else if (c != '.') {
            if (error) *error = fmt::format("'{}' at step {} is not x, o or .", c, step);
            return std::nullopt;
        }
        ++step;
    }
    return hits;
}

}  // namespace synth::detail
