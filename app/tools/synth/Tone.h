#pragma once
// Tone: the recipe of one synthesized layer (oscillator, pitch glide, vibrato, filters, envelope).

#include "synth/Buffer.h"
#include "synth/Envelope.h"
#include "synth/Oscillator.h"
#include "synth/Sweep.h"

#include <cstdint>
#include <optional>

namespace synth {

struct Tone {
    Waveform waveform = Waveform::Sine;
    Sweep pitch = Sweep::Hold(440.0);  // Hz; ignored by noise
    double pulseWidth = 0.5;           // square only
    double vibratoHz = 0.0;
    double vibratoSemitones = 0.0;     // depth either side of the pitch
    double detuneCents = 0.0;          // non-zero adds a second oscillator this far sharp
    Adsr envelope;
    double gateSeconds = 0.1;
    std::optional<Sweep> lowPass;      // cutoff in Hz over time
    std::optional<Sweep> highPass;
    int filterStages = 1;              // 2 cascades each filter for a 12 dB/octave slope
    float gain = 1.0f;
    std::uint64_t seed = 1;            // noise only

    // The layer on its own, as long as its envelope (gate plus release).
    Buffer Render() const;
};

}  // namespace synth
