/*
 * Holds requested moves and writes them to the transform when the physics step applies them, or at
 * once if the body is not registered. MovePosition and MoveRotation each store a target and raise
 * a flag, and ApplyPendingMove consumes both. Enabling and disabling enter the body in the world
 * and take it out again.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/core/Log.h"
#include "platform/object/GameObject.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {

namespace {
// The flag is shared by all bodies, so only the first one to get here is named in the log.
void WarnNoWorld(const Rigidbody& body) {
    static bool warned = false;
    if (warned) return;
    warned = true;
    Log::Warning("Rigidbody on '{}' is moved at once: there is no PhysicsWorld to move it in the physics step; "
                 "add one with engine.AddSystem<PhysicsWorld>(SystemOrder::Physics)",
                 body.name());
}
}  // namespace

// The world lists bodies by raw pointer, so one that is still registered must leave before it
// dies.
Rigidbody::~Rigidbody() {
    if (registered_) {
        if (PhysicsWorld* world = PhysicsWorld::Instance()) world->RemoveBody(*this);
    }
}

void Rigidbody::MovePosition(const Vector3& position) {
    targetPosition_ = position;
    movePending_ = true;
    if (!registered_) {
        // Without a world (or while inactive) nothing would ever apply it.
        if (!PhysicsWorld::Instance()) WarnNoWorld(*this);
        ApplyPendingMove();
    }
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
    targetRotation_ = rotation;
    rotatePending_ = true;
    if (!registered_) {
        if (!PhysicsWorld::Instance()) WarnNoWorld(*this);
        ApplyPendingMove();
    }
}

Vector3 Rigidbody::position() const { return transform().position(); }

Quaternion Rigidbody::rotation() const { return transform().rotation(); }

void Rigidbody::ApplyPendingMove() {
    // With both pending, one call sets the whole pose; with neither, the transform is left
    // untouched.
    if (movePending_ && rotatePending_) {
        transform().SetPositionAndRotation(targetPosition_, targetRotation_);
    } else if (movePending_) {
        transform().SetPosition(targetPosition_);
    } else if (rotatePending_) {
        transform().SetRotation(targetRotation_);
    }
    movePending_ = false;
    rotatePending_ = false;
}

void Rigidbody::OnEnable() {
    if (PhysicsWorld* world = PhysicsWorld::Instance()) world->AddBody(*this);
}

void Rigidbody::OnDisable() {
    // An inactive body does not move: a move still pending is dropped.
    movePending_ = false;
    rotatePending_ = false;
    if (registered_) {
        if (PhysicsWorld* world = PhysicsWorld::Instance()) world->RemoveBody(*this);
    }
}

}  // namespace engine
