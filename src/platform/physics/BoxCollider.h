#pragma once
// BoxCollider: a box volume of `size` around `center`, turned and scaled with its object (an
// oriented box, not the axis-aligned box around it).

#include "platform/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
    LANES_COMPONENT(BoxCollider)
public:
    BoxCollider() = default;

    const Vector3& size() const { return size_; }
    void SetSize(const Vector3& size);

    detail::WorldShape MakeWorldShape(const Matrix4& localToWorld) const override;

private:
    Vector3 size_{1.0f, 1.0f, 1.0f};
};

}  // namespace engine
