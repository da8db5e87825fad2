/*
 * Registers a light with the RenderWorld while it is enabled and exposes its settings as named
 * fields; without a RenderWorld, enabling and disabling do nothing.
 */
#include "platform/render/Light.h"

#include "platform/object/FieldTraits.h"
#include "platform/object/TypeRegistry.h"
#include "platform/render/RenderWorld.h"

namespace engine {

// Read from the transform on each call, so turning the object turns the light with nothing to
// refresh.
Vector3 Light::direction() const { return transform().forward(); }

void Light::OnEnable() {
    if (auto* world = RenderWorld::Instance()) world->Add(this);
}

void Light::OnDisable() {
    if (auto* world = RenderWorld::Instance()) world->Remove(this);
}

void Light::Reflect() {
    TypeRegistry::Instance()
        .Register<Light>()
        .Field("lightType", &Light::type_)
        .Field("color", &Light::color_)
        .Field("intensity", &Light::intensity_)
        .Field("range", &Light::range_)
        .Field("cullingMask", &Light::cullingMask_)
        .Field("shadows", &Light::shadows_);
}

}  // namespace engine
