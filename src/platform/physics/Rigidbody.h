#pragma once
// Rigidbody: makes its object (and the colliders under it) a moving body, so its volumes report
// trigger enter/leave against the volumes they meet.
//
// Bodies are moved, never simulated: there are no forces, gravity or contact responses, so a
// non-kinematic body behaves as a kinematic one. `isKinematic` is kept for the assets' sake.

#include "platform/core/Math.h"
#include "platform/object/Component.h"

namespace engine {

class PhysicsWorld;

class Rigidbody final : public Component {
    LANES_COMPONENT(Rigidbody)
public:
    Rigidbody() = default;
    ~Rigidbody() override;
    bool ReceivesUpdates() const override { return false; }

    bool isKinematic = false;

    // The move happens in the next physics step (before its trigger pass), as in the usual engines;
    // until then position() still reads the old place. A later call in the same step wins.
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);
    Vector3 position() const;
    Quaternion rotation() const;
    bool hasPendingMove() const { return movePending_ || rotatePending_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    void ApplyPendingMove();

    Vector3 targetPosition_{0.0f};
    Quaternion targetRotation_{1, 0, 0, 0};
    bool movePending_ = false;
    bool rotatePending_ = false;
    bool registered_ = false;
};

}  // namespace engine
