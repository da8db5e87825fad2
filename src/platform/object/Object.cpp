/*
 * Gives each object a registry slot for its lifetime and passes destruction requests to World,
 * dropping them when no World exists.
 */
#include "platform/object/Object.h"

#include "platform/object/Time.h"
#include "platform/object/World.h"

namespace engine {

Object::Object() : handle_(ObjectRegistry::Register(this)) {}

Object::~Object() { ObjectRegistry::Unregister(handle_); }

void Object::Destroy(Object* object, float delay) {
    if (!object || !World::Exists()) return;
    if (delay <= 0.0f) {
        // Only undelayed requests set the flag, so a delayed one does not block a later undelayed
        // one.
        if (object->destroyPending_) return;
        object->destroyPending_ = true;
    }
    World::Current().QueueDestroy(object, Time::time() + static_cast<double>(delay > 0.0f ? delay : 0.0f));
}

void Object::DestroyImmediate(Object* object) {
    if (!object || !World::Exists()) return;
    World::Current().DestroyNow(object);
}

}  // namespace engine
