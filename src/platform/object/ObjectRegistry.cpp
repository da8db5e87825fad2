/*
 * Hands out slots to live objects and recycles them through a last-in, first-out free list. Each
 * release raises the slot's generation, so handles from the earlier owner stop matching.
 */
#include "platform/object/ObjectRegistry.h"

namespace engine {

namespace {
std::vector<std::uint32_t>& FreeList() {
    static std::vector<std::uint32_t> free;
    return free;
}
std::size_t g_live = 0;
}  // namespace

std::vector<ObjectRegistry::Slot>& ObjectRegistry::Slots() {
    static std::vector<Slot> slots = [] {
        std::vector<Slot> s;
        s.reserve(8192);
        s.emplace_back();  // index 0: the null handle
        return s;
    }();
    return slots;
}

void ObjectRegistry::Refresh(const std::vector<Slot>& slots) {
    view_ = slots.data();
    viewSize_ = static_cast<std::uint32_t>(slots.size());
}

ObjectHandle ObjectRegistry::Register(Object* object) {
    auto& slots = Slots();
    auto& free = FreeList();
    std::uint32_t index = 0;
    if (!free.empty()) {
        index = free.back();
        free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots.size());
        slots.emplace_back();
        // Growth changes the size and may move the storage, so the view that Resolve reads must be
        // renewed. Reusing a free slot changes neither.
        Refresh(slots);
    }
    slots[index].object = object;
    ++g_live;
    return {index, slots[index].generation};
}

void ObjectRegistry::Unregister(ObjectHandle handle) {
    auto& slots = Slots();
    if (handle.index == 0 || handle.index >= slots.size()) return;
    Slot& s = slots[handle.index];
    // A stale or repeated handle stops here; otherwise its index could enter the free list twice
    // and two objects would share a slot.
    if (s.generation != handle.generation) return;
    s.object = nullptr;
    ++s.generation;
    // After 4294967295 the counter wraps to 0, the generation of a default handle, so it restarts
    // at 1.
    if (s.generation == 0) s.generation = 1;
    FreeList().push_back(handle.index);
    --g_live;
}

std::size_t ObjectRegistry::LiveCount() { return g_live; }

std::size_t ObjectRegistry::SlotCapacity() { return Slots().capacity(); }

}  // namespace engine
