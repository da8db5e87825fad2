#pragma once
// Object: base of everything that lives in a scene (game objects and their components); owns the
// weak-handle slot and the deferred-destruction flag.

#include "platform/object/ObjectRegistry.h"

namespace engine {

class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    ObjectHandle Handle() const { return handle_; }
    std::uint32_t InstanceId() const { return handle_.index; }

    // True once Destroy was asked for; the object still exists until the end of the frame.
    bool IsDestroyPending() const { return destroyPending_; }

    // Deferred to the end of the frame (or after `delay` seconds of game time).
    static void Destroy(Object* object, float delay = 0.0f);
    // At once; only for engine code and tools that know no one iterates the object.
    static void DestroyImmediate(Object* object);

protected:
    Object();

private:
    friend class World;
    ObjectHandle handle_;
    bool destroyPending_ = false;
};

}  // namespace engine
