/*
 * Links a collider component to the running PhysicsWorld. Enabling registers it and disabling
 * unregisters it; in between, proxyIndex_ is its slot there, and while that is negative the
 * setters change only the component's own fields. Bounds come from the world's stored shape while
 * registered, otherwise from a shape made on the spot.
 */
#include "platform/physics/Collider.h"

#include "platform/core/Log.h"
#include "platform/object/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/detail/Geometry.h"

namespace engine {

Collider::~Collider() {
    // Normally OnDisable has left the world already; this covers an engine torn down oddly.
    if (proxyIndex_ >= 0) {
        // Forget drops the pairs without sending leave messages: the derived part of this object
        // is already destroyed here, so no callback may be handed it.
        if (PhysicsWorld* world = PhysicsWorld::Instance()) world->Forget(*this);
    }
}

int Collider::layer() const { return gameObject().layer(); }

void Collider::SetCenter(const Vector3& center) {
    center_ = center;
    ShapeChanged();
}

void Collider::SetIsTrigger(bool trigger) {
    isTrigger_ = trigger;
    if (proxyIndex_ < 0) return;
    if (PhysicsWorld* world = PhysicsWorld::Instance()) world->TriggerFlagChanged(*this);
}

void Collider::ShapeChanged() {
    if (proxyIndex_ < 0) return;
    // Only marks the stored shape as stale; the rebuild waits for the next sync, so several setter
    // calls in a row cost one rebuild.
    if (PhysicsWorld* world = PhysicsWorld::Instance()) world->ShapeChanged(*this);
}

void Collider::OnEnable() {
    if (PhysicsWorld* world = PhysicsWorld::Instance()) {
        world->Register(*this);
        return;
    }
    static bool warned = false;
    // One warning for the whole process, however many colliders are enabled.
    if (!warned) {
        warned = true;
        Log::Warning("collider on '{}' takes no part in physics: there is no PhysicsWorld; add one with "
                     "engine.AddSystem<PhysicsWorld>(SystemOrder::Physics)",
                     name());
    }
}

void Collider::OnDisable() {
    if (proxyIndex_ < 0) return;
    if (PhysicsWorld* world = PhysicsWorld::Instance()) world->Unregister(*this);
}

Vector3 Collider::boundsMin() const {
    const PhysicsWorld* world = PhysicsWorld::Instance();
    if (world && proxyIndex_ >= 0) return world->ShapeOf(*this).bounds.min;
    return MakeWorldShape(transform().localToWorldMatrix()).bounds.min;
}

Vector3 Collider::boundsMax() const {
    const PhysicsWorld* world = PhysicsWorld::Instance();
    if (world && proxyIndex_ >= 0) return world->ShapeOf(*this).bounds.max;
    return MakeWorldShape(transform().localToWorldMatrix()).bounds.max;
}

Vector3 Collider::ClosestPoint(const Vector3& point) const {
    return detail::ClosestPoint(MakeWorldShape(transform().localToWorldMatrix()), point);
}

}  // namespace engine
