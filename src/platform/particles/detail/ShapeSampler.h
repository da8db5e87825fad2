#pragma once
// ShapeSampler: where a new particle starts and which way it heads, in the system's local frame.

#include "platform/core/Math.h"
#include "platform/core/RandomStream.h"
#include "platform/particles/ParticleSystemEnums.h"

namespace engine::detail {

struct ShapeSettings {
    ParticleSystemShapeType type = ParticleSystemShapeType::Cone;
    float radius = 1.0f;
    float angleDegrees = 25.0f;
    Vector3 boxSize{1.0f};
};

// `direction` is a unit vector.
void SampleShape(const ShapeSettings& shape, RandomStream& random, Vector3& position, Vector3& direction);

}  // namespace engine::detail
