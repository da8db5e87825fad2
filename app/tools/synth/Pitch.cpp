/*
 * Turns note names into MIDI numbers and those into frequencies, with Hz chaining the two steps
 * and logging a name that does not parse.
 */
#include "synth/Pitch.h"

#include "platform/core/Log.h"

#include <cmath>

namespace synth {

std::optional<int> Pitch::MidiFromName(std::string_view name) {
    if (name.size() < 2 || name.size() > 3) return std::nullopt;
    static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    const char letter = name[0];
    if (letter < 'A' || letter > 'G') return std::nullopt;
    int semitone = kSemitone[letter - 'A'];
    std::size_t at = 1;
    if (name.size() == 3) {
        if (name[1] == '#') {
            ++semitone;
        } else if (name[1] == 'b') {
            // May drop to -1, which the octave sum absorbs: Cb4 gives 60 - 1 = 59, the same as B3.
            --semitone;
        } else {
            return std::nullopt;
        }
        at = 2;
    }
    const char octave = name[at];
    if (octave < '0' || octave > '9') return std::nullopt;
    // MIDI octaves start at C, one octave below C0, hence the + 1: A4 is 5 * 12 + 9 = 69.
    return (octave - '0' + 1) * 12 + semitone;
}

double Pitch::Frequency(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

double Pitch::Hz(std::string_view name) {
    const std::optional<int> midi = MidiFromName(name);
    if (!midi) {
        engine::Log::Error("synth: note name '{}' is not a note; write a letter A-G, an optional # or b "
                           "and an octave 0-9, like C#5",
                           name);
        return 0.0;
    }
    return Frequency(*midi);
}

}  // namespace synth
