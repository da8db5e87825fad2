#pragma once
// The option sets of ParticleSystem, with the names assets use for them.

#include "platform/object/EnumTraits.h"

namespace engine {

// Where particles live: `Local` moves them with the system's transform, `World` leaves them behind.
enum class ParticleSystemSimulationSpace { Local, World };

// Where new particles start and which way they go, in the system's local frame.
enum class ParticleSystemShapeType {
    Sphere,  // anywhere inside `shapeRadius`, outward from the centre
    Cone,    // from a disc of `shapeRadius` in the xy plane, along +z, spread up to `shapeAngle`
    Box,     // anywhere inside `shapeBoxSize`, along +z
};

enum class ParticleSystemStopBehavior { StopEmitting, StopEmittingAndClear };

}  // namespace engine

LANES_ENUM_NAMES(engine::ParticleSystemSimulationSpace, {"Local", engine::ParticleSystemSimulationSpace::Local},
                 {"World", engine::ParticleSystemSimulationSpace::World});
LANES_ENUM_NAMES(engine::ParticleSystemShapeType, {"Sphere", engine::ParticleSystemShapeType::Sphere},
                 {"Cone", engine::ParticleSystemShapeType::Cone}, {"Box", engine::ParticleSystemShapeType::Box});
