#pragma once
// OnePoleFilter: a gentle 6 dB/octave low-pass or high-pass; cascade two for a steeper slope.

namespace synth {

enum class FilterMode { LowPass, HighPass };

class OnePoleFilter {
public:
    OnePoleFilter(FilterMode mode, double cutoffHz);

    // Clamped to [1 Hz, Nyquist]; cheap to call when the cutoff has not moved.
    void SetCutoff(double cutoffHz);
    float Process(float input);

private:
    FilterMode mode_ = FilterMode::LowPass;
    double cutoff_ = 0.0;
    double coefficient_ = 1.0;
    double state_ = 0.0;
};

}  // namespace synth
