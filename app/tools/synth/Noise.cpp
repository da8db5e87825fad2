#include "synth/Noise.h"

namespace synth {

namespace {

// NOTE: the generator is written out here, not taken from <random>: the standard library's
// distributions differ between vendors, and the committed assets must regenerate byte for byte.
std::uint64_t SplitMix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

}  // namespace

// xorshift64* needs a non-zero state; SplitMix spreads small seeds over the whole word.
Noise::Noise(std::uint64_t seed) : state_(SplitMix(seed) | 1u) {}

std::uint32_t Noise::NextBits() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return static_cast<std::uint32_t>((state_ * 0x2545F4914F6CDD1Dull) >> 32);
}

float Noise::Next() {
    constexpr float kScale = 1.0f / 8388608.0f;  // 2^23: 24 bits mapped onto [-1, 1)
    return static_cast<float>(NextBits() >> 8) * kScale - 1.0f;
}

}  // namespace synth
