#include "synth/Limiter.h"

#include "synth/Decibels.h"

#include <algorithm>
#include <cmath>

namespace synth {

namespace {

constexpr double kKnee = 0.5;

// Straight up to the knee, then a tanh shoulder that approaches 1 but never reaches it.
double SoftClip(double x) {
    const double a = std::fabs(x);
    if (a <= kKnee) return x;
    const double shaped = kKnee + (1.0 - kKnee) * std::tanh((a - kKnee) / (1.0 - kKnee));
    return std::copysign(shaped, x);
}

}  // namespace

Limiter::Limiter(double ceilingDb, double driveDb)
    : ceiling_(DbToGain(std::min(ceilingDb, -0.1))), drive_(DbToGain(std::max(driveDb, 0.0))) {}

void Limiter::Process(Buffer& buffer) const {
    const float peak = buffer.Peak();
    if (peak <= 0.0f) return;
    const double toKnee = kKnee * drive_ / peak;
    for (float& s : buffer.Samples()) s = static_cast<float>(SoftClip(s * toKnee));
    buffer.Scale(static_cast<float>(ceiling_ / buffer.Peak()));
}

}  // namespace synth
