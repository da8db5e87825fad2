#pragma once
// WorldShape: a collider's volume placed in the world, as the overlap and ray tests read it.

#include "platform/core/Math.h"

namespace engine::detail {

struct Aabb {
    Vector3 min{0.0f};
    Vector3 max{0.0f};

    bool Overlaps(const Aabb& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y && min.z <= o.max.z &&
               o.min.z <= max.z;
    }
};

enum class ShapeKind : unsigned char { Box, Sphere };

// A box is an oriented box (unit axes, half extents along them); a sphere uses centre and radius.
struct WorldShape {
    ShapeKind kind = ShapeKind::Box;
    Vector3 center{0.0f};
    Vector3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    Vector3 halfExtents{0.0f};
    float radius = 0.0f;
    Aabb bounds;
};

}  // namespace engine::detail
