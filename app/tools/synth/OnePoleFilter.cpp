#include "synth/OnePoleFilter.h"

#include "synth/Buffer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace synth {

OnePoleFilter::OnePoleFilter(FilterMode mode, double cutoffHz) : mode_(mode) { SetCutoff(cutoffHz); }

void OnePoleFilter::SetCutoff(double cutoffHz) {
    const double clamped = std::clamp(cutoffHz, 1.0, kSampleRate / 2.0);
    if (clamped == cutoff_) return;
    cutoff_ = clamped;
    coefficient_ = 1.0 - std::exp(-2.0 * std::numbers::pi * cutoff_ / kSampleRate);
}

float OnePoleFilter::Process(float input) {
    // The low-pass state is kept in both modes; the high-pass is what the low-pass takes away.
    state_ += coefficient_ * (input - state_);
    const double out = mode_ == FilterMode::LowPass ? state_ : input - state_;
    return static_cast<float>(out);
}

}  // namespace synth
