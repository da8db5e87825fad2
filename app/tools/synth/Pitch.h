#pragma once
// Pitch: note names ("A4", "C#5", "Bb3") and MIDI numbers to frequencies, equal temperament.

#include <optional>
#include <string_view>

namespace synth {

class Pitch {
public:
    // "C4" is middle C (MIDI 60); accidentals '#' and 'b'; octaves 0 to 9. None when malformed.
    static std::optional<int> MidiFromName(std::string_view name);
    // A4 = MIDI 69 = 440 Hz.
    static double Frequency(int midi);
    // The frequency of a note name the caller knows to be well formed; 0 (silence) otherwise.
    static double Hz(std::string_view name);
};

}  // namespace synth
