/*
 * Holds the process-wide store in a function-local static, filled with a memory store on first
 * use.
 */
#include "platform/store/Prefs.h"

#include "platform/store/MemoryStore.h"

namespace engine {

namespace {
std::unique_ptr<KeyValueStore>& Slot() {
    static std::unique_ptr<KeyValueStore> store;
    return store;
}
}  // namespace

KeyValueStore& Prefs::Store() {
    auto& s = Slot();
    if (!s) s = std::make_unique<MemoryStore>();
    return *s;
}

void Prefs::SetStore(std::unique_ptr<KeyValueStore> store) {
    auto& s = Slot();
    // Flushed first, because the assignment below destroys the old store.
    if (s) s->Flush();
    s = std::move(store);
}

void Prefs::Reset() { Slot() = std::make_unique<MemoryStore>(); }

}  // namespace engine
