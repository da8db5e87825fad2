#include "util/Destroyable.h"

#include "platform/object/GameObject.h"
#include "platform/object/TypeRegistry.h"

void Destroyable::DestroyObject() { engine::Object::Destroy(&gameObject()); }

void Destroyable::RegisterType() {
    engine::TypeRegistry::Instance().Register<Destroyable>().Method("DestroyObject", &Destroyable::DestroyObject);
}
