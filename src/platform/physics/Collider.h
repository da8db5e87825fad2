#pragma once
// Collider: a volume on its object's layer that meets other volumes and answers ray and overlap
// queries; the shape comes from BoxCollider or SphereCollider.
//
// Placement follows the object's Transform: position, rotation and lossy scale. A collider takes
// part while it is enabled on an active object; a trigger collider reports enter/leave (this engine
// never resolves contacts, so a solid collider only matters to queries and to trigger pairs).

#include "platform/core/Math.h"
#include "platform/object/Component.h"
#include "platform/physics/detail/WorldShape.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;

class Collider : public Component {
    LANES_COMPONENT(Collider)
public:
    ~Collider() override;
    bool ReceivesUpdates() const override { return false; }

    // NOTE: shape fields are set through setters so that the physics world re-reads only the
    // volumes that changed.
    const Vector3& center() const { return center_; }  // in the object's local space
    void SetCenter(const Vector3& center);
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);

    int layer() const;
    // The body this volume moves with: a live Rigidbody on its object or the nearest parent. Looked
    // up when the collider or a body is enabled or disabled: a collider re-parented under another
    // body while enabled keeps its old one until it is enabled again (pooled objects are).
    Rigidbody* attachedRigidbody() const { return attachedBody_; }
    // World-space bounds (as of the last physics sync while registered).
    Vector3 boundsMin() const;
    Vector3 boundsMax() const;
    // The point of the volume nearest to `point`, from the current transform.
    Vector3 ClosestPoint(const Vector3& point) const;

    // The shape placed by `localToWorld`, for the physics world.
    virtual detail::WorldShape MakeWorldShape(const Matrix4& localToWorld) const = 0;

    void OnEnable() override;
    void OnDisable() override;

protected:
    Collider() = default;
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    Vector3 center_{0.0f, 0.0f, 0.0f};
    bool isTrigger_ = false;
    int proxyIndex_ = -1;  // slot in the physics world while registered
    Rigidbody* attachedBody_ = nullptr;
};

}  // namespace engine
