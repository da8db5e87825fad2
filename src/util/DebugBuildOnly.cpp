/*
 * Destroys the owning object on waking where kKeepsObject is false; elsewhere Awake does nothing.
 */
#include "util/DebugBuildOnly.h"

#include "platform/object/GameObject.h"
#include "platform/object/TypeRegistry.h"

void DebugBuildOnly::Awake() {
    if constexpr (!kKeepsObject) engine::Object::Destroy(&gameObject());
}

void DebugBuildOnly::RegisterType() { engine::TypeRegistry::Instance().Register<DebugBuildOnly>(); }
