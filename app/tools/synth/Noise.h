#pragma once
// Noise: a small seeded white-noise generator; the same seed always gives the same sound.

#include <cstdint>

namespace synth {

class Noise {
public:
    explicit Noise(std::uint64_t seed);

    std::uint32_t NextBits();
    // Uniform in [-1, 1).
    float Next();

private:
    std::uint64_t state_ = 0;
};

}  // namespace synth
