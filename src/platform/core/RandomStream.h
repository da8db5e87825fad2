#pragma once
// RandomStream: one deterministic xoshiro128** sequence; a seed gives the same draws on every platform.

#include "platform/core/Math.h"

#include <array>
#include <cstdint>

namespace engine {

class RandomStream {
public:
    // The generator's whole state; saving and restoring it replays the same draws.
    struct State {
        std::array<std::uint32_t, 4> words{};
        friend bool operator==(const State&, const State&) = default;
    };

    RandomStream();
    explicit RandomStream(std::uint32_t seed);

    void InitState(std::uint32_t seed);
    State GetState() const { return state_; }
    // NOTE: an all-zero state would yield zeros forever; it is refused with an error and reseeded.
    void SetState(const State& state);

    std::uint32_t NextUInt();
    // Uniform in [minInclusive, maxExclusive), without modulo bias; minInclusive when max <= min.
    int Range(int minInclusive, int maxExclusive);
    // Uniform between min and max, both ends included (either order).
    float Range(float min, float max);
    // Uniform in [0, 1], both ends included.
    float Value();
    Vector3 InsideUnitSphere();
    Vector3 OnUnitSphere();
    Vector2 InsideUnitCircle();

    // Maps 32 raw bits to [0, 1]: all zeros give exactly 0, all ones exactly 1.
    static float UnitFromBits(std::uint32_t bits);

private:
    State state_;
};

}  // namespace engine
