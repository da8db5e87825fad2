/*
 * Ties property names to the collider and body types in the type registry, registering the base
 * collider before the two shapes that derive from it.
 */
#include "platform/object/TypeRegistry.h"
#include "platform/physics/Physics.h"

namespace engine {

void RegisterPhysicsTypes() {
    TypeRegistry& registry = TypeRegistry::Instance();
    registry.Register<Collider>()
        .Property<Vector3>("center", [](Collider& c, const Vector3& v) { c.SetCenter(v); })
        .Property<bool>("isTrigger", [](Collider& c, bool v) { c.SetIsTrigger(v); });
    // "center" and "isTrigger" come from the base.
    registry.RegisterDerived<BoxCollider, Collider>().Property<Vector3>(
        "size", [](BoxCollider& c, const Vector3& v) { c.SetSize(v); });
    // Goes through the setter because SetRadius also reports the shape change, which a bare field
    // write would not.
    registry.RegisterDerived<SphereCollider, Collider>().Property<float>(
        "radius", [](SphereCollider& c, float v) { c.SetRadius(v); });
    registry.Register<Rigidbody>().Field("isKinematic", &Rigidbody::isKinematic);
}

}  // namespace engine
