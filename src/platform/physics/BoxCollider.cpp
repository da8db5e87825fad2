/*
 * Stores the box's size, signals a shape change when it is set, and builds the world-space box on
 * request.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/physics/detail/Geometry.h"

namespace engine {

void BoxCollider::SetSize(const Vector3& size) {
    size_ = size;
    ShapeChanged();
}

detail::WorldShape BoxCollider::MakeWorldShape(const Matrix4& localToWorld) const {
    return detail::MakeBox(localToWorld, center(), size_);
}

}  // namespace engine
