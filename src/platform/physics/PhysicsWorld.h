#pragma once
// PhysicsWorld: the physics service. Keeps the registered volumes, applies body moves and reports
// trigger enter/leave after every fixed step, and answers ray and overlap queries.
//
// Trigger rules, as the common engines have them:
// - a pair is reported when at least one collider is a trigger and at least one of them moves with
//   a Rigidbody (on its object or a parent); two static volumes never report, nor two volumes of
//   the same body; the layer collision matrix must let their layers meet;
// - OnTriggerEnter/OnTriggerExit go to the live components of both colliders' objects (and of the
//   body's object when the collider sits on a child of it), once per collider pair: a body with two
//   volumes in one trigger gets two calls; the Collider& passed is the other side's collider;
// - overlaps are sampled after each fixed step, with no sweep: a body that jumps through a volume
//   within one step reports nothing; no fixed step (time scale 0) means no reports;
// - a collider that goes away while inside (disabled, its object deactivated or destroyed) sends
//   the leave at once to the side that remains; the side that went away is told nothing. A leave
//   into a scene being unloaded is not sent.
//
// Queries see the volumes as they are now (`autoSyncTransforms`, on by default, re-reads moved
// transforms first); a pending MovePosition is seen only after the step applies it.

#include "platform/core/Math.h"
#include "platform/object/EngineSystem.h"
#include "platform/physics/QueryTriggerInteraction.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/detail/AnchorGroup.h"
#include "platform/physics/detail/ColliderProxy.h"
#include "platform/physics/detail/TriggerPair.h"

#include <array>
#include <cstdint>
#include <vector>

namespace engine {

class Collider;
class Rigidbody;
class Transform;

class PhysicsWorld final : public EngineSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    static PhysicsWorld* Instance();

    void OnFixedStep() override;

    // Layer collision matrix (all pairs meet by default); symmetric. Queries ignore it.
    void SetLayerCollision(int layerA, int layerB, bool collide);
    bool GetLayerCollision(int layerA, int layerB) const;

    const Vector3& gravity() const { return gravity_; }
    void SetGravity(const Vector3& g) { gravity_ = g; }
    bool autoSyncTransforms() const { return autoSyncTransforms_; }
    void SetAutoSyncTransforms(bool on) { autoSyncTransforms_ = on; }
    bool queriesHitTriggers() const { return queriesHitTriggers_; }
    void SetQueriesHitTriggers(bool on) { queriesHitTriggers_ = on; }

    // Re-reads the volumes whose transform or shape fields changed since the last sync: a hierarchy
    // that only moved as a whole costs one read of its root (or carrier).
    void SyncTransforms();
    // The queries themselves, on the volumes as last synced (Physics:: syncs first when asked).
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, std::uint32_t layerMask,
                 RaycastHit& hit, QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Clears `out` and fills it; grows it only past its capacity. Returns the count.
    int OverlapSphere(const Vector3& center, float radius, std::uint32_t layerMask, std::vector<Collider*>& out,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    int colliderCount() const { return static_cast<int>(proxies_.size()); }
    int bodyCount() const { return static_cast<int>(bodies_.size()); }
    // Pairs currently inside each other.
    int triggerPairCount() const { return static_cast<int>(active_.size()); }

    // Upkeep, called by the components.
    void Register(Collider& collider);
    void Unregister(Collider& collider);  // sends the leaves of its pairs
    void Forget(Collider& collider);      // drops its pairs silently
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    void ShapeChanged(const Collider& collider);
    void TriggerFlagChanged(const Collider& collider);
    detail::WorldShape ShapeOf(const Collider& collider) const;

private:
    void AdoptExisting();
    void RefreshAttachments();
    Rigidbody* FindBody(const Collider& collider) const;
    void RebuildShape(int index, const Matrix4& m);
    void TranslateShape(int index, const Matrix4& m);
    void RebuildBodyList();
    void Replace(int index);
    void JoinGroup(int index, Transform* anchor);
    void LeaveGroup(int index);
    void Unlink(int index);
    void Renumber(int from, int to);
    void RemoveProxy(Collider& collider);
    void DropPairsOf(Collider& collider, bool sendLeaves);
    void FindPairs();
    // `aShape` is a's shape in b's group frame.
    void TestPair(const detail::ColliderProxy& a, const detail::WorldShape& aShape, const detail::ColliderProxy& b);
    void MergePairs();
    void DispatchLeaves();
    void DispatchEnters();
    bool HitsTriggers(QueryTriggerInteraction q) const;
    int FindActive(std::uint64_t key) const;

    // Both by proxy number: the records and, apart for the sync's sake, their placements.
    std::vector<detail::ColliderProxy> proxies_;
    std::vector<detail::ColliderProxy::Placement> placements_;
    std::vector<Rigidbody*> bodies_;
    std::vector<int> bodyProxies_;  // proxies that move with a body
    std::vector<detail::AnchorGroup> groups_;
    // Sorted by key. `found_` is this step's overlaps; merging makes the next `active_` in `merged_`.
    std::vector<detail::TriggerPair> active_;
    std::vector<detail::TriggerPair> found_;
    std::vector<detail::TriggerPair> merged_;
    std::vector<detail::TriggerPair> leaves_;
    std::vector<std::uint64_t> enters_;
    std::array<std::uint32_t, 32> layerMatrix_{};
    Vector3 gravity_{0.0f, -9.81f, 0.0f};
    bool autoSyncTransforms_ = true;
    bool queriesHitTriggers_ = true;
    bool attachmentsDirty_ = false;
    bool bodyListDirty_ = false;
    bool shapesDirty_ = false;
};

}  // namespace engine
