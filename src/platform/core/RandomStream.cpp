#include "platform/core/RandomStream.h"

#include "platform/core/Log.h"

#include <cmath>

// Fused multiply-adds round differently from separate operations; keep draws identical across compilers.
#if defined(__clang__)
#pragma clang fp contract(off)
#endif

namespace engine {

namespace {

constexpr std::uint32_t kDefaultSeed = 0;

std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

std::uint64_t SplitMix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

bool IsZero(const RandomStream::State& s) {
    return s.words[0] == 0 && s.words[1] == 0 && s.words[2] == 0 && s.words[3] == 0;
}

}  // namespace

RandomStream::RandomStream() { InitState(kDefaultSeed); }

RandomStream::RandomStream(std::uint32_t seed) { InitState(seed); }

void RandomStream::InitState(std::uint32_t seed) {
    // SplitMix64 spreads even neighbouring seeds over the whole state space.
    std::uint64_t x = seed;
    const std::uint64_t a = SplitMix64(x);
    const std::uint64_t b = SplitMix64(x);
    state_.words = {static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(a >> 32),
                    static_cast<std::uint32_t>(b), static_cast<std::uint32_t>(b >> 32)};
    if (IsZero(state_)) state_.words[0] = 1;
}

void RandomStream::SetState(const State& state) {
    if (IsZero(state)) {
        Log::Error("RandomStream: an all-zero state cannot generate numbers; reseeding with {} instead. "
                   "Restore a state obtained from GetState().",
                   kDefaultSeed);
        InitState(kDefaultSeed);
        return;
    }
    state_ = state;
}

std::uint32_t RandomStream::NextUInt() {
    auto& s = state_.words;
    const std::uint32_t result = Rotl(s[1] * 5u, 7) * 9u;
    const std::uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
}

int RandomStream::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Lemire's multiply-shift with rejection of the short first slice: exactly uniform.
    std::uint64_t m = static_cast<std::uint64_t>(NextUInt()) * span;
    auto low = static_cast<std::uint32_t>(m);
    if (low < span) {
        const std::uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            m = static_cast<std::uint64_t>(NextUInt()) * span;
            low = static_cast<std::uint32_t>(m);
        }
    }
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + static_cast<std::int64_t>(m >> 32));
}

float RandomStream::Range(float min, float max) {
    const float t = Value();
    // This blend hits min at t = 0 and max at t = 1 exactly, which min + (max - min) * t does not.
    const float v = min * (1.0f - t) + max * t;
    const float lo = min < max ? min : max;
    const float hi = min < max ? max : min;
    return v < lo ? lo : (v > hi ? hi : v);
}

float RandomStream::Value() { return UnitFromBits(NextUInt()); }

float RandomStream::UnitFromBits(std::uint32_t bits) {
    // 24 bits fit a float's mantissa exactly; a correctly rounded division keeps the top at 1.
    constexpr float kTop = 16777215.0f;
    return static_cast<float>(bits >> 8) / kTop;
}

Vector3 RandomStream::InsideUnitSphere() {
    // Rejection from the cube uses only IEEE-exact operations, unlike sin/cos from a platform libm.
    for (;;) {
        const Vector3 v(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (v.x * v.x + v.y * v.y + v.z * v.z <= 1.0f) return v;
    }
}

Vector3 RandomStream::OnUnitSphere() {
    for (;;) {
        const Vector3 v = InsideUnitSphere();
        const float lengthSq = v.x * v.x + v.y * v.y + v.z * v.z;
        if (lengthSq > 1e-8f) return v / std::sqrt(lengthSq);
    }
}

Vector2 RandomStream::InsideUnitCircle() {
    for (;;) {
        const Vector2 v(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (v.x * v.x + v.y * v.y <= 1.0f) return v;
    }
}

}  // namespace engine
