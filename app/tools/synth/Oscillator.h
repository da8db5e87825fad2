#pragma once
// Oscillator: one band-limited tone generator (sine, square, saw, triangle) or white noise.

#include "synth/Noise.h"

#include <cstdint>

namespace synth {

enum class Waveform { Sine, Square, Saw, Triangle, Noise };

class Oscillator {
public:
    explicit Oscillator(Waveform waveform, std::uint64_t seed = 1);

    // Square only: the share of each cycle spent high, clamped to [0.05, 0.95].
    void SetPulseWidth(double width);

    // The next sample at `frequencyHz`, in [-1, 1]. Every waveform but noise starts its cycle at 0
    // or at a rising edge, so two oscillators started together stay in phase.
    float Next(double frequencyHz);

private:
    Waveform waveform_ = Waveform::Sine;
    double phase_ = 0.0;
    double pulseWidth_ = 0.5;
    Noise noise_;
};

}  // namespace synth
