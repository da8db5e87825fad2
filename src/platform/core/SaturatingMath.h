#pragma once
// Saturating arithmetic for 32-bit counters: a result past the range stops at its limit instead
// of wrapping round to the other sign.

#include <cmath>
#include <cstdint>
#include <limits>

namespace engine {

// `a` + `b`, held to the 32-bit signed range.
constexpr int32_t SaturatingAdd(int32_t a, int64_t b) {
    constexpr int64_t lo = std::numeric_limits<int32_t>::min();
    constexpr int64_t hi = std::numeric_limits<int32_t>::max();
    // NOTE: |b| is held first so that the 64-bit sum itself cannot overflow.
    const int64_t step = b < lo - hi ? lo - hi : (b > hi - lo ? hi - lo : b);
    const int64_t sum = static_cast<int64_t>(a) + step;
    return static_cast<int32_t>(sum < lo ? lo : (sum > hi ? hi : sum));
}

// `v` cut to a whole number (toward zero) and held to the 32-bit signed range; not-a-number gives 0.
inline int32_t SaturatingTruncate(double v) {
    if (std::isnan(v)) return 0;
    constexpr double lo = std::numeric_limits<int32_t>::min();
    constexpr double hi = std::numeric_limits<int32_t>::max();
    const double t = std::trunc(v);
    return static_cast<int32_t>(t < lo ? lo : (t > hi ? hi : t));
}

}  // namespace engine
