#pragma once
// Random: the engine's one seeded generator, shared by every system that does not own a RandomStream.

#include "platform/core/RandomStream.h"

namespace engine {

class Random {
public:
    static void InitState(std::uint32_t seed);
    static RandomStream::State GetState();
    static void SetState(const RandomStream::State& state);

    static int Range(int minInclusive, int maxExclusive);
    static float Range(float min, float max);
    static float Value();
    static Vector3 InsideUnitSphere();
    static Vector3 OnUnitSphere();
    static Vector2 InsideUnitCircle();

    // The shared stream itself, for code written against a RandomStream.
    static RandomStream& Shared();

    // A seed from the system's entropy source, different on every call and every launch.
    static std::uint32_t EntropySeed();
};

}  // namespace engine
