/*
 * Steps the registered particle systems on each OnUpdate, then runs collisions for those that have
 * them enabled and hold particles. Add and Remove edit one shared list; a removal during the pass
 * leaves a null, swept out when the pass ends, so indexes stay valid.
 */
#include "platform/particles/ParticleManager.h"

#include "platform/object/Time.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>

namespace engine {

namespace {
ParticleManager* g_instance = nullptr;
constexpr size_t kExpectedSystems = 128;
}  // namespace

ParticleManager::ParticleManager() {
    systems_.reserve(kExpectedSystems);
    g_instance = this;
}

ParticleManager::~ParticleManager() {
    // A newer manager may have taken the pointer; destroying an older one must not clear it.
    if (g_instance == this) g_instance = nullptr;
}

ParticleManager* ParticleManager::Instance() { return g_instance; }

void ParticleManager::OnUpdate() {
    const float scaled = Time::deltaTime();
    const float real = Time::unscaledDeltaTime();
    PhysicsWorld* world = PhysicsWorld::Instance();
    bool synced = false;
    ++iterating_;
    // Systems enabled during the pass (by a collision callback) wait for the next frame.
    const size_t n = systems_.size();
    for (size_t i = 0; i < n; ++i) {
        // Read by index each time, since an Add during the pass may reallocate the vector.
        ParticleSystem* s = systems_[i];
        if (!s) continue;
        s->Simulate(s->useUnscaledTime ? real : scaled);
        if (!s->collisionEnabled || !world || s->particleCount() == 0) continue;
        if (!synced) {
            world->SyncTransforms();  // once a frame: the volumes as they stand after the update
            synced = true;
        }
        s->ProcessCollisions(*world);
    }
    // The counter lets only the outermost pass sweep, as an inner one would shift entries under
    // it.
    if (--iterating_ == 0 && holes_) {
        std::erase(systems_, nullptr);
        holes_ = false;
    }
}

void ParticleManager::Add(ParticleSystem& system) {
    if (std::find(systems_.begin(), systems_.end(), &system) == systems_.end()) systems_.push_back(&system);
}

void ParticleManager::Remove(ParticleSystem& system) {
    const auto it = std::find(systems_.begin(), systems_.end(), &system);
    if (it == systems_.end()) return;
    if (iterating_ > 0) {
        *it = nullptr;  // the pass goes on by index
        holes_ = true;
    } else {
        systems_.erase(it);
    }
}

int ParticleManager::systemCount() const {
    // Skips the nulls left by removals during a pass.
    return static_cast<int>(std::count_if(systems_.begin(), systems_.end(), [](ParticleSystem* s) { return s; }));
}

}  // namespace engine
