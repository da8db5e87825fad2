#include "synth/Envelope.h"

#include <algorithm>

namespace synth {

namespace {

// Quadratic fall: sounds close to an exponential decay yet reaches zero in finite time.
double Fall(double u) {
    const double r = 1.0 - std::clamp(u, 0.0, 1.0);
    return r * r;
}

}  // namespace

Envelope::Envelope(const Adsr& adsr, double gateSeconds) : adsr_(adsr), gate_(std::max(0.0, gateSeconds)) {
    adsr_.attack = std::max(0.0, adsr_.attack);
    adsr_.decay = std::max(0.0, adsr_.decay);
    adsr_.release = std::max(0.0, adsr_.release);
    adsr_.sustain = std::clamp(adsr_.sustain, 0.0, 1.0);
}

double Envelope::HeldLevel(double t) const {
    if (t < adsr_.attack) return t / adsr_.attack;
    const double intoDecay = t - adsr_.attack;
    if (intoDecay < adsr_.decay) {
        return adsr_.sustain + (1.0 - adsr_.sustain) * Fall(intoDecay / adsr_.decay);
    }
    return adsr_.sustain;
}

double Envelope::Level(double t) const {
    if (t < 0.0 || t >= Length()) return 0.0;
    if (t < gate_) return HeldLevel(t);
    // Release from wherever the note was when the gate closed, even mid-attack.
    return HeldLevel(gate_) * Fall((t - gate_) / adsr_.release);
}

}  // namespace synth
