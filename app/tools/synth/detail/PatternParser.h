#pragma once
// PatternParser: reads the sequencer's one-line note and drum patterns.
//
// Notes: one token a step, separated by spaces: a note ("E5"), a chord ("C4+E4+G4"), "-" to hold
// the previous note one more step, "." for a rest; "|" bar lines are ignored.
// Drums: one character a step: 'x' a hit, 'o' a soft hit, '.' a rest; spaces and '|' ignored.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace synth::detail {

struct PatternNote {
    int step = 0;    // in pattern tokens from the start of the pattern
    int length = 1;  // in tokens
    int midi = 60;
};

struct PatternHit {
    int step = 0;
    float velocity = 1.0f;
};

class PatternParser {
public:
    // On a bad token, none and `error` names it.
    static std::optional<std::vector<PatternNote>> Notes(std::string_view pattern, std::string* error);
    static std::optional<std::vector<PatternHit>> Hits(std::string_view pattern, std::string* error);
};

}  // namespace synth::detail
