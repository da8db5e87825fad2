/*
 * Finds particles that have newly entered colliders and tells both objects. Detect compares this
 * step's contacts with the sorted set from the previous one, queues a report for each new pair and
 * keeps the current set for next time. Dispatch then sends the queue, holding references because a
 * callback may destroy either object.
 */
#include "platform/particles/detail/ParticleCollisions.h"

#include "platform/object/GameObject.h"
#include "platform/physics/Physics.h"

#include <algorithm>
#include <limits>

namespace engine::detail {

namespace {

constexpr size_t kExpectedContacts = 64;
constexpr float kBoundMargin = 1e-3f;

// Walks by index and reads the size again on each pass, since a callback may change the component
// list. Stops as soon as either object is gone.
void SendToObject(GameObject& receiver, GameObject& other) {
    const Ref<GameObject> self(&receiver);
    const Ref<GameObject> otherRef(&other);
    for (size_t i = 0; i < receiver.components().size(); ++i) {
        Component* c = receiver.components()[i].get();
        if (!c->isActiveAndEnabled()) continue;
        c->OnParticleCollision(other);
        if (!self || !otherRef) return;
    }
}

// The columns' lengths are the scales along the axes, so scales of 1, 3 and 2 give 3. A ball
// cannot stretch unevenly, so the largest is used.
float MaxScale(const Matrix4& m) {
    return std::max({glm::length(Vector3(m[0])), glm::length(Vector3(m[1])), glm::length(Vector3(m[2]))});
}

}  // namespace

ParticleCollisions::ParticleCollisions() {
    inside_.reserve(kExpectedContacts);
    next_.reserve(kExpectedContacts);
    reports_.reserve(kExpectedContacts);
    hits_.reserve(16);
}

void ParticleCollisions::Clear() {
    inside_.clear();
    next_.clear();
    reports_.clear();
}

// Bounds all the particles with one ball. Centres at x = 0 and 4 with radius 0.5 give centre 2 and
// reach 2.5, and the margin makes the radius 2.5035.
bool ParticleCollisions::AnyVolumeNear(const std::vector<Particle>& particles, const Matrix4& toWorld, float scale,
                                       const GameObject& self, PhysicsWorld& world, const Settings& s) {
    Vector3 lo(std::numeric_limits<float>::max());
    Vector3 hi(std::numeric_limits<float>::lowest());
    float widest = 0.0f;
    for (const Particle& p : particles) {
        const Vector3 at = Vector3(toWorld * Vector4(p.position, 1.0f));
        lo = glm::min(lo, at);
        hi = glm::max(hi, at);
        widest = std::max(widest, 0.5f * p.size * s.radiusScale * scale);
    }
    const Vector3 centre = 0.5f * (lo + hi);
    const float reach = 0.5f * glm::length(hi - lo) + widest;
    // NOTE: the ball holds every particle's ball; the margin keeps rounding from dropping a graze.
    const float radius = reach + kBoundMargin * (1.0f + reach);
    // An infinite or NaN radius cannot be queried, so the answer is yes and each particle is
    // tested by itself.
    if (!(radius < std::numeric_limits<float>::max())) return true;
    world.OverlapSphere(centre, radius, s.layerMask, hits_, QueryTriggerInteraction::Collide);
    return std::any_of(hits_.begin(), hits_.end(), [&](const Collider* c) { return &c->gameObject() != &self; });
}

void ParticleCollisions::Detect(std::vector<Particle>& particles, const Matrix4& toWorld, const GameObject& self,
                                PhysicsWorld& world, const Settings& s) {
    next_.clear();
    reports_.clear();
    const float scale = MaxScale(toWorld);
    // Most systems are nowhere near what they collide with: one query for the lot says so.
    if (!AnyVolumeNear(particles, toWorld, scale, self, world, s)) {
        // Nothing is inside any more, so a particle that comes back later is reported again.
        inside_.clear();
        return;
    }
    size_t kept = 0;
    for (size_t i = 0; i < particles.size(); ++i) {
        Particle& p = particles[i];
        const Vector3 at = Vector3(toWorld * Vector4(p.position, 1.0f));
        const float radius = 0.5f * p.size * s.radiusScale * scale;
        world.OverlapSphere(at, radius, s.layerMask, hits_, QueryTriggerInteraction::Collide);
        bool killed = false;
        for (Collider* c : hits_) {
            if (&c->gameObject() == &self) continue;  // its own volumes do not stop it
            // The generation is part of the key, so a collider that reuses an index under a new
            // generation counts as a new contact.
            const Contact contact{p.id, c->Handle().index, c->Handle().generation};
            if (!std::binary_search(inside_.begin(), inside_.end(), contact)) {
                reports_.emplace_back(c);
                // Only a new contact kills; a particle already inside when the option is switched
                // on survives. The loop goes on after a kill, so every volume entered in this step
                // is reported.
                killed = killed || s.killOnCollision;
            }
            next_.push_back(contact);
        }
        if (!killed) particles[kept++] = p;
    }
    particles.resize(kept);
    // The next Detect searches this set by bisection, so it must be sorted before the swap.
    // Swapping also keeps both buffers' storage for reuse.
    std::sort(next_.begin(), next_.end());
    std::swap(inside_, next_);
}

bool ParticleCollisions::Dispatch(GameObject& self) {
    const Ref<GameObject> selfRef(&self);
    for (size_t i = 0; i < reports_.size(); ++i) {
        Collider* c = reports_[i].Get();
        if (!c) continue;
        GameObject& other = c->gameObject();
        SendToObject(self, other);
        if (!selfRef) return false;
        // The first callback may have destroyed the collider, so it is looked up again before its
        // object is told.
        c = reports_[i].Get();
        if (!c) continue;
        SendToObject(other, self);
        if (!selfRef) return false;
        // A volume on a child of a body is heard by the body's object too, as triggers are.
        c = reports_[i].Get();
        const Rigidbody* body = c ? c->attachedRigidbody() : nullptr;
        if (body && &body->gameObject() != &other) SendToObject(body->gameObject(), self);
        if (!selfRef) return false;
    }
    reports_.clear();
    return true;
}

}  // namespace engine::detail
