#include "synth/Oscillator.h"

#include "synth/Buffer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace synth {

namespace {

// Smooths the jump of a naive square or saw over one sample either side, which removes most of
// the aliasing that would otherwise fold high harmonics back down at 22 kHz.
double PolyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

}  // namespace

Oscillator::Oscillator(Waveform waveform, std::uint64_t seed) : waveform_(waveform), noise_(seed) {}

void Oscillator::SetPulseWidth(double width) { pulseWidth_ = std::clamp(width, 0.05, 0.95); }

float Oscillator::Next(double frequencyHz) {
    const double dt = std::clamp(frequencyHz / kSampleRate, 0.0, 0.5);
    const double t = phase_;
    double value = 0.0;
    switch (waveform_) {
        case Waveform::Sine:
            value = std::sin(2.0 * std::numbers::pi * t);
            break;
        case Waveform::Square: {
            value = t < pulseWidth_ ? 1.0 : -1.0;
            value += PolyBlep(t, dt);
            value -= PolyBlep(std::fmod(t + 1.0 - pulseWidth_, 1.0), dt);
            break;
        }
        case Waveform::Saw:
            // Shifted half a cycle so it starts at 0 instead of at its drop.
            value = 2.0 * std::fmod(t + 0.5, 1.0) - 1.0;
            value -= PolyBlep(std::fmod(t + 0.5, 1.0), dt);
            break;
        case Waveform::Triangle:
            value = 1.0 - 4.0 * std::fabs(std::fmod(t + 0.25, 1.0) - 0.5);
            break;
        case Waveform::Noise:
            value = noise_.Next();
            break;
    }
    phase_ += dt;
    if (phase_ >= 1.0) phase_ -= 1.0;
    return static_cast<float>(value);
}

}  // namespace synth
