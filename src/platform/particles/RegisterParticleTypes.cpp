/*
 * Describes the particle types to the type registry, so that their fields can be set and some
 * methods called by name. The two small value types are plain fields, while the system also has
 * two properties whose setters run code.
 */
#include "platform/object/Layers.h"
#include "platform/object/TypeRegistry.h"
#include "platform/particles/Particles.h"

#include <string>
#include <vector>

namespace engine {

namespace {

// "collidesWithLayers": ["Player", "Pickup"], the readable form of the mask.
std::uint32_t MaskOf(const std::vector<std::string>& names) {
    // An empty list leaves the mask at 0, with no layer selected.
    std::uint32_t mask = 0;
    // Masks are joined with OR, so order and repeated names make no difference: masks 8 and 32
    // give 40.
    for (const std::string& n : names) mask |= LayerMask::GetMask({n});
    return mask;
}

}  // namespace

// Names given here are the ones assets must use, so renaming a string breaks assets that contain
// it, while renaming a C++ member does not.
void RegisterParticleTypes() {
    TypeRegistry& registry = TypeRegistry::Instance();
    registry.Register<ParticleBurst>("ParticleBurst")
        .Field("time", &ParticleBurst::time)
        .Field("count", &ParticleBurst::count);
    registry.Register<GradientColorKey>("GradientColorKey")
        .Field("time", &GradientColorKey::time)
        .Field("color", &GradientColorKey::color);
    // maxParticles goes through SetMaxParticles so that storage is reserved when the value is set,
    // not at first play. collidesWith and collidesWithLayers write the same mask; each replaces it
    // whole, so the one applied last wins. Stop is overloaded, and the cast picks the form without
    // arguments, which lets live particles play out.
    registry.Register<ParticleSystem>()
        .Field("duration", &ParticleSystem::duration)
        .Field("looping", &ParticleSystem::looping)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("simulationSpace", &ParticleSystem::simulationSpace)
        .Property<int>("maxParticles", [](ParticleSystem& p, int count) { p.SetMaxParticles(count); })
        .Field("useUnscaledTime", &ParticleSystem::useUnscaledTime)
        .Field("autoRandomSeed", &ParticleSystem::autoRandomSeed)
        .Field("randomSeed", &ParticleSystem::randomSeed)
        .Field("rateOverTime", &ParticleSystem::rateOverTime)
        .Field("bursts", &ParticleSystem::bursts)
        .Field("shapeType", &ParticleSystem::shapeType)
        .Field("shapeRadius", &ParticleSystem::shapeRadius)
        .Field("shapeAngle", &ParticleSystem::shapeAngle)
        .Field("shapeBoxSize", &ParticleSystem::shapeBoxSize)
        .Field("colorOverLifetime", &ParticleSystem::colorOverLifetime)
        .Field("collisionEnabled", &ParticleSystem::collisionEnabled)
        .Field("collidesWith", &ParticleSystem::collidesWith)
        .Property<std::vector<std::string>>(
            "collidesWithLayers",
            [](ParticleSystem& s, const std::vector<std::string>& names) { s.collidesWith = MaskOf(names); })
        .Field("killOnCollision", &ParticleSystem::killOnCollision)
        .Field("collisionRadiusScale", &ParticleSystem::collisionRadiusScale)
        .Method("Play", &ParticleSystem::Play)
        .Method("Stop", static_cast<void (ParticleSystem::*)()>(&ParticleSystem::Stop))
        .Method("Pause", &ParticleSystem::Pause)
        .Method("Clear", &ParticleSystem::Clear)
        .Method("Emit", &ParticleSystem::Emit);
}

}  // namespace engine
