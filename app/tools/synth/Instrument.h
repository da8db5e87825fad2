#pragma once
// Instrument: how one sequencer voice sounds; each note becomes a Tone built from it.

#include "synth/Envelope.h"
#include "synth/Oscillator.h"

namespace synth {

struct Instrument {
    Waveform waveform = Waveform::Triangle;
    Adsr envelope{0.005, 0.15, 0.6, 0.08};
    float gain = 0.3f;
    double pulseWidth = 0.5;
    double detuneCents = 0.0;
    double vibratoHz = 0.0;
    double vibratoSemitones = 0.0;
    double lowPassHz = 0.0;     // 0 leaves the tone unfiltered
    double highPassHz = 0.0;
    double gateFraction = 0.9;  // how much of its written length a note is held; < 1 detaches notes
};

}  // namespace synth
