#pragma once
// Sweep: a value gliding from one figure to another over a time (pitch, filter cutoff).

namespace synth {

enum class Curve {
    Linear,
    Exponential,  // equal ratios in equal times: what the ear hears as an even pitch glide
};

struct Sweep {
    double from = 440.0;
    double to = 440.0;
    double seconds = 0.0;
    Curve curve = Curve::Exponential;

    static Sweep Hold(double value) { return Sweep{value, value, 0.0, Curve::Linear}; }

    // The value `t` seconds in; `to` from the end of the sweep on. An exponential sweep needs
    // both ends positive and falls back to linear otherwise.
    double At(double t) const;
};

}  // namespace synth
