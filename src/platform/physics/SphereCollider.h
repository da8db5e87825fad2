#pragma once
// SphereCollider: a ball of `radius` around `center`; the radius scales with the largest axis of
// the object's lossy scale.

#include "platform/physics/Collider.h"

namespace engine {

class SphereCollider final : public Collider {
    LANES_COMPONENT(SphereCollider)
public:
    SphereCollider() = default;

    float radius() const { return radius_; }
    void SetRadius(float radius);

    detail::WorldShape MakeWorldShape(const Matrix4& localToWorld) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace engine
