#pragma once
// Decibels: conversions between linear gain and decibels (0 dB = full scale).

#include <cmath>

namespace synth {

inline double DbToGain(double db) { return std::pow(10.0, db / 20.0); }

// Silence maps to a floor far below anything audible instead of minus infinity.
inline double GainToDb(double gain) { return gain > 1e-10 ? 20.0 * std::log10(gain) : -200.0; }

}  // namespace synth
