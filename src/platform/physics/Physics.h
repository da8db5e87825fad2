#pragma once
// Physics: the physics module's public face. Trigger volumes (BoxCollider, SphereCollider) on
// layers, bodies moved in the fixed step (Rigidbody), enter/leave reports (PhysicsWorld), and the
// scene queries below. Include this one header.

#include "platform/core/Math.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/QueryTriggerInteraction.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace engine {

// Registers the collider and body components with their asset fields. Idempotent.
void RegisterPhysicsTypes();

// Scene queries and settings of the running PhysicsWorld. Without one, queries find nothing (and
// say so once in the log).
class Physics {
public:
    static constexpr std::uint32_t kAllLayers = ~0u;
    static constexpr std::uint32_t kIgnoreRaycastLayer = 2;
    // Every layer but "Ignore Raycast".
    static constexpr std::uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // The nearest volume on `layerMask` along the ray within `maxDistance`. A ray that starts inside
    // a volume does not hit that volume.
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, std::uint32_t layerMask,
                        RaycastHit& hit, QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = kInfinity, std::uint32_t layerMask = kDefaultRaycastLayers);

    // Every volume on `layerMask` that meets the ball. `out` is the caller's buffer: it is cleared,
    // filled, and grows only past its capacity (reserve it once). Returns the count.
    static int OverlapSphere(const Vector3& center, float radius, std::uint32_t layerMask,
                             std::vector<Collider*>& out,
                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);

    static Vector3 gravity();
    static void SetGravity(const Vector3& gravity);
    static void SyncTransforms();
};

}  // namespace engine
