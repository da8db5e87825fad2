/*
 * Forwards every draw to one stream, built on first use with the default seed, so a draw by one
 * caller shifts what all later callers get.
 */
#include "platform/core/Random.h"

#include <random>

namespace engine {

RandomStream& Random::Shared() {
    static RandomStream stream;
    return stream;
}

void Random::InitState(std::uint32_t seed) { Shared().InitState(seed); }

// Leaves the shared stream alone; pass the result to InitState to make the draws differ between
// launches.
std::uint32_t Random::EntropySeed() {
    std::random_device device;
    return device();
}
RandomStream::State Random::GetState() { return Shared().GetState(); }
void Random::SetState(const RandomStream::State& state) { Shared().SetState(state); }

int Random::Range(int minInclusive, int maxExclusive) { return Shared().Range(minInclusive, maxExclusive); }
float Random::Range(float min, float max) { return Shared().Range(min, max); }
float Random::Value() { return Shared().Value(); }
Vector3 Random::InsideUnitSphere() { return Shared().InsideUnitSphere(); }
Vector3 Random::OnUnitSphere() { return Shared().OnUnitSphere(); }
Vector2 Random::InsideUnitCircle() { return Shared().InsideUnitCircle(); }

}  // namespace engine
