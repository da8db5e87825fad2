/*
 * Ends a played-out object: a copy that carries a template goes back to EffectPool to rest, while
 * an object without one is destroyed.
 */
#include "util/Destroyable.h"

#include "platform/object/GameObject.h"
#include "platform/object/TypeRegistry.h"
#include "util/EffectPool.h"

void Destroyable::DestroyObject() {
    if (_template != nullptr) {
        EffectPool::Rest(*this);
        return;
    }
    engine::Object::Destroy(&gameObject());
}

void Destroyable::RegisterType() {
    engine::TypeRegistry::Instance().Register<Destroyable>().Method("DestroyObject", &Destroyable::DestroyObject);
}
