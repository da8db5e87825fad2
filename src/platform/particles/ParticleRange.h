#pragma once
// ParticleRange: a start value, constant or drawn between two constants for each new particle.
// In assets a number (constant) or [min, max].

#include "platform/core/RandomStream.h"
#include "platform/object/FieldTraits.h"

namespace engine {

struct ParticleRange {
    float min = 0.0f;
    float max = 0.0f;

    constexpr ParticleRange() = default;
    constexpr ParticleRange(float value) : min(value), max(value) {}  // a constant
    constexpr ParticleRange(float lo, float hi) : min(lo), max(hi) {}

    bool constant() const { return min == max; }
    // A constant draws nothing, so it does not move the random sequence.
    float Sample(RandomStream& random) const { return constant() ? min : min + (max - min) * random.Value(); }
};

template <>
struct FieldTraits<ParticleRange> {
    static std::string Name() { return "number or [min, max]"; }
    static std::string Read(const Json& v, FieldContext&, ParticleRange& out) {
        if (v.is_number()) {
            out = ParticleRange(v.get<float>());
            return {};
        }
        if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number()) {
            out = ParticleRange(v[0].get<float>(), v[1].get<float>());
            return {};
        }
        return "expected a number or [min, max], got " + detail::Describe(v);
    }
};

}  // namespace engine
