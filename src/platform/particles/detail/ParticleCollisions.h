#pragma once
// ParticleCollisions: which particles of one system are inside which colliders, so that a particle
// reports a collider once when it gets in (not every frame it stays), and the reports themselves.

#include "platform/object/Ref.h"
#include "platform/particles/Particle.h"

#include <cstdint>
#include <vector>

namespace engine {
class Collider;
class GameObject;
class PhysicsWorld;
}  // namespace engine

namespace engine::detail {

class ParticleCollisions {
public:
    ParticleCollisions();

    struct Settings {
        std::uint32_t layerMask = ~0u;
        float radiusScale = 1.0f;
        bool killOnCollision = false;
    };
    // Tests every particle (a ball of half its size) against the world's volumes. `toWorld` maps
    // the particles' space to the world. New contacts are queued; killed particles are removed.
    void Detect(std::vector<Particle>& particles, const Matrix4& toWorld, const GameObject& self,
                PhysicsWorld& world, const Settings& settings);
    // Sends the queued contacts to both objects. Returns false if `self` was destroyed meanwhile.
    bool Dispatch(GameObject& self);
    void Clear();

private:
    // Whether a volume other than `self`'s meets the ball around all the particles.
    bool AnyVolumeNear(const std::vector<Particle>& particles, const Matrix4& toWorld, float scale,
                       const GameObject& self, PhysicsWorld& world, const Settings& s);

    struct Contact {
        std::uint32_t particle = 0;
        std::uint32_t collider = 0;  // instance id
        std::uint32_t generation = 0;
        friend bool operator<(const Contact& a, const Contact& b) {
            if (a.particle != b.particle) return a.particle < b.particle;
            if (a.collider != b.collider) return a.collider < b.collider;
            return a.generation < b.generation;
        }
        friend bool operator==(const Contact&, const Contact&) = default;
    };

    std::vector<Contact> inside_;  // sorted
    std::vector<Contact> next_;
    std::vector<Ref<Collider>> reports_;
    std::vector<Collider*> hits_;
};

}  // namespace engine::detail
