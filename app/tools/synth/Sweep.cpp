/*
 * Computes a glide's value at a moment; halfway from 200 to 800 it gives 400 exponentially, 500
 * linearly.
 */
#include "synth/Sweep.h"

#include <cmath>

namespace synth {

double Sweep::At(double t) const {
    if (seconds <= 0.0 || t >= seconds) return to;
    if (t <= 0.0) return from;
    const double u = t / seconds;
    if (curve == Curve::Exponential && from > 0.0 && to > 0.0) return from * std::pow(to / from, u);
    return from + (to - from) * u;
}

}  // namespace synth
