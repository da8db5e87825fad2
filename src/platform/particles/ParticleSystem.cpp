/*
 * Keeps a system's live particles packed in one array, stepped by the registered ParticleManager.
 * Simulate ages, moves and compacts that array, then asks the emission clock how many particles
 * are due and appends them through EmitNow, which Emit also uses. ProcessCollisions works on the
 * result of that step, so it belongs after it. Playing, emitting and paused are separate flags:
 * particles still move while the system is stopped, and nothing moves while it is paused.
 */
#include "platform/particles/ParticleSystem.h"

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/object/GameObject.h"
#include "platform/particles/ParticleManager.h"
#include "platform/particles/detail/ShapeSampler.h"
#include "platform/physics/Physics.h"

#include <algorithm>

namespace engine {

namespace {
constexpr float kMinDuration = 0.05f;
}

ParticleSystem::ParticleSystem() = default;

// Leaves the manager's list if OnDisable has not already done so, since the manager holds a plain
// pointer to this system.
ParticleSystem::~ParticleSystem() {
    if (registered_) {
        if (ParticleManager* manager = ParticleManager::Instance()) manager->Remove(*this);
    }
}

void ParticleSystem::Awake() { Seed(); }

// Without a manager, registered_ stays false and the system is not stepped, though it may still
// start playing below. The static flag limits the warning to one for all systems together.
void ParticleSystem::OnEnable() {
    if (ParticleManager* manager = ParticleManager::Instance()) {
        manager->Add(*this);
        registered_ = true;
    } else {
        static bool warned = false;
        if (!warned) {
            warned = true;
            Log::Warning("ParticleSystem on '{}' is not stepped: there is no ParticleManager; add one with "
                         "engine.AddSystem<ParticleManager>(SystemOrder::Particles)",
                         name());
        }
    }
    // Disabling does not reset playing_, so a system disabled in mid-cycle resumes where it was
    // instead of restarting.
    if (playOnAwake && !playing_) Play();
}

// Clears registered_ before leaving the list, so the destructor does not remove the system a
// second time.
void ParticleSystem::OnDisable() {
    if (!registered_) return;
    registered_ = false;
    if (ParticleManager* manager = ParticleManager::Instance()) manager->Remove(*this);
}

void ParticleSystem::Seed() { random_.InitState(autoRandomSeed ? Random::Shared().NextUInt() : randomSeed); }

// Falls back without changing the field, so a later valid value takes effect at once. A NaN
// duration fails the comparison and gets the fallback too.
float ParticleSystem::ValidDuration() {
    if (duration >= kMinDuration) return duration;
    if (!warnedDuration_) {
        warnedDuration_ = true;
        Log::Warning("ParticleSystem on '{}': duration {} is too short; using {} s (set 'duration' to at least that)",
                     name(), duration, kMinDuration);
    }
    return kMinDuration;
}

// Turns a negative maximum into 0, which also keeps the cast to size_t in EnsureCapacity from
// becoming a huge request.
int ParticleSystem::Capacity() {
    if (maxParticles >= 0) return maxParticles;
    if (!warnedCapacity_) {
        warnedCapacity_ = true;
        Log::Warning("ParticleSystem on '{}': maxParticles {} is negative; it holds no particles until it is fixed",
                     name(), maxParticles);
    }
    return 0;
}

// Only grows the storage; lowering maxParticles neither releases memory nor drops live particles.
void ParticleSystem::EnsureCapacity() {
    const auto want = static_cast<size_t>(Capacity());
    if (particles_.capacity() < want) particles_.reserve(want);
}

void ParticleSystem::SetMaxParticles(int count) {
    maxParticles = count;
    if (count >= 0) EnsureCapacity();
}

std::uint32_t ParticleSystem::NextId() {
    // After 4294967295 the unsigned counter wraps to 0, which is skipped here so that the next id
    // is 1.
    if (nextId_ == 0) nextId_ = 1;  // 0 means "none"
    return nextId_++;
}

// --- control ---------------------------------------------------------------------------------

void ParticleSystem::Play() {
    // Resuming keeps the clock, the particles and the random sequence; only a fresh start reaches
    // the lines below.
    if (paused_) {
        paused_ = false;
        return;
    }
    if (playing_) return;
    // With a fixed seed each fresh start rewinds the random sequence, so draws made by an Emit
    // beforehand do not shift it.
    if (!autoRandomSeed) Seed();
    EnsureCapacity();
    clock_.Restart();
    playing_ = true;
    emitting_ = true;
}

void ParticleSystem::Stop(ParticleSystemStopBehavior behavior) {
    playing_ = false;
    emitting_ = false;
    paused_ = false;
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) Clear();
}

// Does nothing unless playing, so paused_ implies playing_; Stop clears both together.
void ParticleSystem::Pause() {
    if (playing_) paused_ = true;
}

void ParticleSystem::Clear() {
    // The contacts go with the particles, and so do reports not yet sent.
    particles_.clear();
    collisions_.Clear();
}

void ParticleSystem::Emit(int count) {
    if (count <= 0) return;
    EnsureCapacity();
    EmitNow(count);
}

// --- particles as an array -------------------------------------------------------------------

int ParticleSystem::GetParticles(Particle* buffer, int max) const {
    if (!buffer || max <= 0) return 0;
    const int n = std::min(max, particleCount());
    std::copy_n(particles_.begin(), n, buffer);
    return n;
}

void ParticleSystem::SetParticles(const Particle* particles, int count) {
    EnsureCapacity();
    // A null source gives 0, so the call empties the system; a negative count does the same.
    const int n = particles ? std::clamp(count, 0, Capacity()) : 0;
    particles_.assign(particles, particles + n);
    // Ids that are already set are kept, because collision contacts are matched by id; a particle
    // that came back through GetParticles is not taken for a new one.
    for (Particle& p : particles_) {
        if (p.id == 0) p.id = NextId();
    }
}

Color ParticleSystem::CurrentColor(const Particle& p) const {
    if (colorOverLifetime.empty()) return p.color;
    // Age runs from 0 at birth to 1 at death: a lifetime of 5 with 2 left gives 1 - 2/5 = 0.6. A
    // lifetime of zero or less counts as fully aged, which avoids the division.
    const float age = p.startLifetime > 0.0f ? 1.0f - p.remainingLifetime / p.startLifetime : 1.0f;
    const Color k = colorOverLifetime.Evaluate(Clamp01(age));
    return {p.color.r * k.r, p.color.g * k.g, p.color.b * k.b, p.color.a * k.a};
}

Matrix4 ParticleSystem::SimulationToWorld() const {
    return simulationSpace == ParticleSystemSimulationSpace::Local ? transform().localToWorldMatrix() : Matrix4(1.0f);
}

// --- simulation ------------------------------------------------------------------------------

void ParticleSystem::EmitNow(int count) {
    // Requests beyond the free room are dropped, not queued: with a maximum of 1000 and 990 alive,
    // a request for 25 yields 10. Room is negative if maxParticles was lowered below the live
    // count, and then nothing is added.
    const int room = Capacity() - particleCount();
    count = std::min(count, room);
    if (count <= 0) return;
    const detail::ShapeSettings shape{shapeType, shapeRadius, shapeAngle, shapeBoxSize};
    const bool world = simulationSpace == ParticleSystemSimulationSpace::World;
    const Matrix4& m = transform().localToWorldMatrix();
    const Quaternion rotation = transform().rotation();
    for (int i = 0; i < count; ++i) {
        Vector3 position;
        Vector3 direction;
        // The order of draws is shape, lifetime, speed, size. Changing it changes what a fixed
        // seed produces.
        detail::SampleShape(shape, random_, position, direction);
        Particle p;
        p.startLifetime = startLifetime.Sample(random_);
        p.remainingLifetime = p.startLifetime;
        const float speed = startSpeed.Sample(random_);
        p.size = startSize.Sample(random_);
        p.color = startColor;
        // In world space the start point takes the full transform, but the direction takes only
        // the rotation, so the object's scale does not alter the speed.
        p.position = world ? Vector3(m * Vector4(position, 1.0f)) : position;
        p.velocity = (world ? rotation * direction : direction) * speed;
        p.id = NextId();
        particles_.push_back(p);
    }
}

// The negated comparison rejects NaN as well as negative steps. A step of 0 moves and emits
// nothing but can still end a finished cycle.
void ParticleSystem::Simulate(float dt) {
    if (paused_ || !(dt >= 0.0f)) return;
    EnsureCapacity();
    if (dt > 0.0f && !particles_.empty()) {
        Vector3 g = Physics::gravity() * gravityModifier;
        // Gravity points down in the world, whichever way the system is turned.
        if (simulationSpace == ParticleSystemSimulationSpace::Local) g = glm::inverse(transform().rotation()) * g;
        // Survivors slide down over the dead in one pass and keep their order; kept never exceeds
        // i, so no unread particle is overwritten.
        size_t kept = 0;
        for (size_t i = 0; i < particles_.size(); ++i) {
            Particle& p = particles_[i];
            p.remainingLifetime -= dt;
            if (p.remainingLifetime <= 0.0f) continue;
            // Velocity is updated first and the move uses the new value: from rest, with gravity
            // -10 and dt 0.1, velocity becomes -1 and the particle moves -0.1.
            p.velocity += g * dt;
            p.position += p.velocity * dt;
            // Until the first death every particle stays where it is.
            if (kept != i) particles_[kept] = p;
            ++kept;
        }
        particles_.resize(kept);
    }
    if (emitting_) {
        const detail::EmissionClock::Settings settings{ValidDuration(), looping, rateOverTime, &bursts};
        bool finished = false;
        // Emitting after the ageing loop leaves new particles at full lifetime. The clock advances
        // even when the array is full, so particles that found no room are not made up later.
        EmitNow(clock_.Advance(dt, settings, finished));
        if (finished) emitting_ = false;
    }
    // A finished cycle stops playing once its last particle is gone.
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

// Detect may remove killed particles before Dispatch runs, so the callbacks see the array without
// them. Dispatch comes last because a callback may destroy the object that owns this system.
void ParticleSystem::ProcessCollisions(PhysicsWorld& world) {
    if (!collisionEnabled || particles_.empty()) return;
    const detail::ParticleCollisions::Settings settings{collidesWith, collisionRadiusScale, killOnCollision};
    collisions_.Detect(particles_, SimulationToWorld(), gameObject(), world, settings);
    collisions_.Dispatch(gameObject());
}

}  // namespace engine
