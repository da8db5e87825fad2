/*
 * Draws a start point and a unit direction for one particle, according to the shape; the caller
 * applies speed and any move to world space.
 */
#include "platform/particles/detail/ShapeSampler.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {

void SampleShape(const ShapeSettings& shape, RandomStream& random, Vector3& position, Vector3& direction) {
    switch (shape.type) {
        case ParticleSystemShapeType::Sphere: {
            position = random.InsideUnitSphere() * shape.radius;
            const float len = glm::length(position);
            // A point almost at the centre has no usable outward direction, so a random one
            // replaces a division by nearly zero.
            direction = len > 1e-6f ? position / len : random.OnUnitSphere();
            return;
        }
        case ParticleSystemShapeType::Cone: {
            // The spread grows with the distance from the disc's centre: the rim leaves at the full angle.
            const Vector2 u = random.InsideUnitCircle();
            // Stopping at 89 degrees keeps the z part positive. At 30 degrees a rim point leaves
            // along (0.5, 0, 0.866), and one halfway out at about 16 degrees.
            const float a = std::clamp(shape.angleDegrees, 0.0f, 89.0f) * kDeg2Rad;
            position = Vector3(u.x * shape.radius, u.y * shape.radius, 0.0f);
            direction = glm::normalize(Vector3(u.x * std::sin(a), u.y * std::sin(a), std::cos(a)));
            return;
        }
        case ParticleSystemShapeType::Box: {
            position = Vector3((random.Value() - 0.5f) * shape.boxSize.x, (random.Value() - 0.5f) * shape.boxSize.y,
                               (random.Value() - 0.5f) * shape.boxSize.z);
            direction = Vector3(0.0f, 0.0f, 1.0f);
            return;
        }
    }
    // Reached only by a type value that matches no case; both outputs are still set.
    position = Vector3(0.0f);
    direction = Vector3(0.0f, 0.0f, 1.0f);
}

}  // namespace engine::detail
