#pragma once
// ObjectRegistry: generational slots behind every weak reference, so a handle to a destroyed
// object reads as none instead of dangling.

#include <cstdint>
#include <vector>

namespace engine {

class Object;

struct ObjectHandle {
    std::uint32_t index = 0;  // 0 is never a live slot
    std::uint32_t generation = 0;

    friend bool operator==(const ObjectHandle&, const ObjectHandle&) = default;
};

class ObjectRegistry {
public:
    static ObjectHandle Register(Object* object);
    static void Unregister(ObjectHandle handle);
    // Inline over a plain view of the slots: called for every running tween every frame.
    static Object* Resolve(ObjectHandle handle) {
        if (handle.index == 0 || handle.index >= viewSize_) return nullptr;
        const Slot& s = view_[handle.index];
        return s.generation == handle.generation ? s.object : nullptr;
    }
    static std::size_t LiveCount();
    // How many slots fit before the registry grows: tables indexed by handle size themselves to it.
    static std::size_t SlotCapacity();

private:
    struct Slot {
        Object* object = nullptr;
        std::uint32_t generation = 1;
    };
    static std::vector<Slot>& Slots();
    static void Refresh(const std::vector<Slot>& slots);

    // NOTE: mirrors Slots() after every change to it; constant-initialised, so it reads as empty
    // before the first Register, whatever the order of static start-up.
    static constinit inline const Slot* view_ = nullptr;
    static constinit inline std::uint32_t viewSize_ = 0;
};

}  // namespace engine
