#pragma once
// Particles: emitters whose particles can be read and written, stepped each frame, colliding with
// the physics volumes. Include this one header.

#include "platform/particles/ColorGradient.h"
#include "platform/particles/Particle.h"
#include "platform/particles/ParticleBurst.h"
#include "platform/particles/ParticleManager.h"
#include "platform/particles/ParticleRange.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/particles/ParticleSystemEnums.h"

namespace engine {

// Registers ParticleSystem with its asset fields and methods, and its value types. Idempotent.
void RegisterParticleTypes();

}  // namespace engine
