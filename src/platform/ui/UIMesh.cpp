/*
 * Adds up triangle areas as half the absolute cross product of two edges, so winding does not
 * matter and overlapping triangles count twice.
 */
#include "platform/ui/UIMesh.h"

#include <cmath>

namespace engine {

float UIMesh::Area() const {
    float area = 0.0f;
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const Vector2 a = vertices[indices[i]].position;
        const Vector2 b = vertices[indices[i + 1]].position;
        const Vector2 c = vertices[indices[i + 2]].position;
        area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

}  // namespace engine
