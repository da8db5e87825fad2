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
    static Object* Resolve(ObjectHandle handle) {
        const auto& slots = Slots();
        if (handle.index == 0 || handle.index >= slots.size()) return nullptr;
        const Slot& s = slots[handle.index];
        return s.generation == handle.generation ? s.object : nullptr;
    }
    static std::size_t LiveCount();

private:
    struct Slot {
        Object* object = nullptr;
        std::uint32_t generation = 1;
    };
    static std::vector<Slot>& Slots();
};

}  // namespace engine
