#pragma once
// ParticleSystem: an emitter of particles with start values, emission over time and in bursts, a
// colour over lifetime, gravity, and optional collision with the physics volumes. Its particles
// can be read and written as an array. Stepped by the ParticleManager on (scaled) frame time.
//
// Each frame ages and moves the particles first, then emits the new ones (which start unaged).
// Collisions are sampled after each frame's step, with no sweep: a particle fast enough to cross
// a thin volume within one frame is not seen. The particle array is sized to `maxParticles` on
// first use; a steady frame allocates nothing.

#include "platform/core/Math.h"
#include "platform/core/RandomStream.h"
#include "platform/object/Component.h"
#include "platform/particles/ColorGradient.h"
#include "platform/particles/Particle.h"
#include "platform/particles/ParticleBurst.h"
#include "platform/particles/ParticleRange.h"
#include "platform/particles/ParticleSystemEnums.h"
#include "platform/particles/detail/EmissionClock.h"
#include "platform/particles/detail/ParticleCollisions.h"

#include <cstdint>
#include <vector>

namespace engine {

class PhysicsWorld;

class ParticleSystem final : public Component {
    LANES_COMPONENT(ParticleSystem)
public:
    ParticleSystem();
    ~ParticleSystem() override;
    bool ReceivesUpdates() const override { return false; }

    // Main.
    float duration = 5.0f;  // one cycle, in seconds
    bool looping = true;
    bool playOnAwake = true;  // plays whenever it is enabled while not playing
    ParticleRange startLifetime{5.0f};
    ParticleRange startSpeed{5.0f};
    ParticleRange startSize{1.0f};
    Color startColor = Color::White();
    float gravityModifier = 0.0f;  // times Physics::gravity()
    ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
    int maxParticles = 1000;
    bool useUnscaledTime = false;
    bool autoRandomSeed = true;  // else the draws replay from `randomSeed` on every Play
    std::uint32_t randomSeed = 0;
    // Emission.
    float rateOverTime = 10.0f;  // particles per second
    std::vector<ParticleBurst> bursts;
    // Shape.
    ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
    float shapeRadius = 1.0f;
    float shapeAngle = 25.0f;  // degrees
    Vector3 shapeBoxSize{1.0f, 1.0f, 1.0f};
    // Colour over lifetime (no keys: off).
    ColorGradient colorOverLifetime;
    // Collision with the volumes on `collidesWith`: each particle (a ball of half its size times
    // `collisionRadiusScale`) reports a volume once when it gets in, by OnParticleCollision on the
    // components of both objects; the system's own volumes are ignored.
    bool collisionEnabled = false;
    std::uint32_t collidesWith = ~0u;
    bool killOnCollision = false;
    float collisionRadiusScale = 1.0f;

    void Play();
    void Stop() { Stop(ParticleSystemStopBehavior::StopEmitting); }
    void Stop(ParticleSystemStopBehavior behavior);  // live particles play out unless cleared
    void Pause();
    void Clear();
    // Draws a new seed from the shared generator, as a fresh system does when it wakes.
    void Reseed() { Seed(); }
    void Emit(int count);  // at once, playing or not

    // Playing: started and not yet finished (a non-looping cycle finishes once its duration is
    // over and its last particle has died) nor stopped.
    bool isPlaying() const { return playing_ && !paused_; }
    bool isEmitting() const { return emitting_ && !paused_; }
    bool isPaused() const { return paused_; }
    bool isStopped() const { return !playing_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    float time() const { return static_cast<float>(clock_.time()); }

    // Copies up to `max` particles into `buffer`; returns how many.
    int GetParticles(Particle* buffer, int max) const;
    // Replaces every particle with the `count` given (at most maxParticles).
    void SetParticles(const Particle* particles, int count);
    // Sets `maxParticles` and sizes the particle array for it now, as the system is built, so that
    // its first play in a run allocates nothing. A negative count holds no particles.
    void SetMaxParticles(int count);
    const Particle* particles() const { return particles_.data(); }
    // Its own colour times the colour over lifetime at its age.
    Color CurrentColor(const Particle& particle) const;
    // Maps the particles' space to the world.
    Matrix4 SimulationToWorld() const;

    // Steps by `dt`: ages, moves and removes particles, then emits. Called by the ParticleManager.
    void Simulate(float dt);
    // Finds the particles that got into a volume since the last call and reports them.
    void ProcessCollisions(PhysicsWorld& world);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void EnsureCapacity();
    void Seed();
    void EmitNow(int count);
    float ValidDuration();
    int Capacity();
    std::uint32_t NextId();

    std::vector<Particle> particles_;
    detail::EmissionClock clock_;
    detail::ParticleCollisions collisions_;
    RandomStream random_;
    std::uint32_t nextId_ = 1;
    bool playing_ = false;
    bool emitting_ = false;
    bool paused_ = false;
    bool registered_ = false;
    bool warnedDuration_ = false;
    bool warnedCapacity_ = false;
};

}  // namespace engine
