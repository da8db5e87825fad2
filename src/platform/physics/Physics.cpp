/*
 * Forwards static queries and settings to the one running PhysicsWorld, which holds the state.
 * Both queries first bring the world up to date with the transforms when autoSyncTransforms is on,
 * then pass their arguments through. With no world they report no hit or an empty list, and the
 * getters fall back to false or the default gravity.
 */
#include "platform/physics/Physics.h"

#include "platform/core/Log.h"

namespace engine {

namespace {

const Vector3 kDefaultGravity{0.0f, -9.81f, 0.0f};

PhysicsWorld* WorldFor(const char* what) {
    PhysicsWorld* world = PhysicsWorld::Instance();
    if (world) return world;
    // The flag is shared by all callers, so only the first call made without a world is named in
    // the log.
    static bool warned = false;
    if (!warned) {
        warned = true;
        Log::Warning("Physics::{} has no PhysicsWorld to ask and finds nothing; add one with "
                     "engine.AddSystem<PhysicsWorld>(SystemOrder::Physics)",
                     what);
    }
    return nullptr;
}

}  // namespace

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, std::uint32_t layerMask,
                      RaycastHit& hit, QueryTriggerInteraction triggers) {
    PhysicsWorld* world = WorldFor("Raycast");
    if (!world) return false;
    // Without this the ray would test volumes where the last sync left them, not where their
    // transforms are now.
    if (world->autoSyncTransforms()) world->SyncTransforms();
    return world->Raycast(origin, direction, maxDistance, layerMask, hit, triggers);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      std::uint32_t layerMask) {
    return Raycast(origin, direction, maxDistance, layerMask, hit, QueryTriggerInteraction::UseGlobal);
}

int Physics::OverlapSphere(const Vector3& center, float radius, std::uint32_t layerMask, std::vector<Collider*>& out,
                           QueryTriggerInteraction triggers) {
    PhysicsWorld* world = WorldFor("OverlapSphere");
    if (!world) {
        // Cleared here too, so that results of an earlier call are not taken for this one's.
        out.clear();
        return 0;
    }
    if (world->autoSyncTransforms()) world->SyncTransforms();
    return world->OverlapSphere(center, radius, layerMask, out, triggers);
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (PhysicsWorld* world = WorldFor("IgnoreLayerCollision")) world->SetLayerCollision(layerA, layerB, !ignore);
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    const PhysicsWorld* world = PhysicsWorld::Instance();
    // While a world runs, an out-of-range layer reads as ignored, because GetLayerCollision
    // answers false for it.
    return world && !world->GetLayerCollision(layerA, layerB);
}

Vector3 Physics::gravity() {
    const PhysicsWorld* world = PhysicsWorld::Instance();
    return world ? world->gravity() : kDefaultGravity;
}

void Physics::SetGravity(const Vector3& gravity) {
    if (PhysicsWorld* world = WorldFor("SetGravity")) world->SetGravity(gravity);
}

void Physics::SyncTransforms() {
    if (PhysicsWorld* world = PhysicsWorld::Instance()) world->SyncTransforms();
}

}  // namespace engine
