/*
 * Passes the radius and the base's centre to MakeSphere, and reports each radius change through
 * ShapeChanged.
 */
#include "platform/physics/SphereCollider.h"

#include "platform/physics/detail/Geometry.h"

namespace engine {

void SphereCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

detail::WorldShape SphereCollider::MakeWorldShape(const Matrix4& localToWorld) const {
    return detail::MakeSphere(localToWorld, center(), radius_);
}

}  // namespace engine
