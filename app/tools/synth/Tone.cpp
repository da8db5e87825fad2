/*
 * Renders one layer sample by sample: the pitch sweep and vibrato set the frequency, the
 * oscillators make the wave, the filters shape it, and the envelope and gain scale the result.
 * Oscillators and filters are carried from one sample to the next, so the loop has to run in time
 * order.
 */
#include "synth/Tone.h"

#include "synth/OnePoleFilter.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace synth {

namespace {

// A chain of identical one-pole stages whose cutoff may follow a sweep.
class FilterChain {
public:
    FilterChain(FilterMode mode, const std::optional<Sweep>& sweep, int stages) : sweep_(sweep) {
        // Without a sweep the chain stays empty, and Process hands samples through unchanged.
        if (!sweep_) return;
        const int count = std::clamp(stages, 1, 4);
        for (int i = 0; i < count; ++i) stages_.emplace_back(mode, sweep_->At(0.0));
    }

    float Process(float x, double t) {
        if (!sweep_) return x;
        const double cutoff = sweep_->At(t);
        for (OnePoleFilter& f : stages_) {
            f.SetCutoff(cutoff);
            x = f.Process(x);
        }
        return x;
    }

private:
    std::optional<Sweep> sweep_;
    std::vector<OnePoleFilter> stages_;
};

}  // namespace

Buffer Tone::Render() const {
    const Envelope env(envelope, gateSeconds);
    Buffer out = Buffer::OfSeconds(env.Length());
    Oscillator main(waveform, seed);
    Oscillator second(waveform, seed + 0x5EEDu);
    main.SetPulseWidth(pulseWidth);
    second.SetPulseWidth(pulseWidth);
    // 1200 cents make an octave: 1200 gives a ratio of 2, and 10 gives about 1.0058.
    const double detuneRatio = std::pow(2.0, detuneCents / 1200.0);
    FilterChain low(FilterMode::LowPass, lowPass, filterStages);
    FilterChain high(FilterMode::HighPass, highPass, filterStages);

    for (std::size_t i = 0; i < out.Size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        double hz = pitch.At(t);
        if (vibratoSemitones != 0.0 && vibratoHz > 0.0) {
            const double wobble = vibratoSemitones * std::sin(2.0 * std::numbers::pi * vibratoHz * t);
            // Twelve semitones double the frequency; a wobble of 1 lifts 440 Hz to about 466 Hz.
            hz *= std::pow(2.0, wobble / 12.0);
        }
        float s = main.Next(hz);
        // Halving the sum keeps two full-scale waves within the range of one.
        if (detuneCents != 0.0) s = 0.5f * (s + second.Next(hz * detuneRatio));
        s = high.Process(low.Process(s, t), t);
        out[i] = s * static_cast<float>(env.Level(t)) * gain;
    }
    return out;
}

}  // namespace synth
