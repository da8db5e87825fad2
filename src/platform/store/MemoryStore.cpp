/*
 * Forwards each store call to an in-memory ValueTable, which does the type checks and conversions;
 * nothing is written to disk.
 */
#include "platform/store/MemoryStore.h"

namespace engine {

int32_t MemoryStore::DoGetInt(std::string_view key, int32_t defaultValue) const {
    return values_.ReadInt(key, defaultValue);
}

void MemoryStore::DoSetInt(std::string_view key, int32_t value) { values_.SetInt(key, value); }

std::string MemoryStore::DoGetString(std::string_view key, std::string_view defaultValue) const {
    return values_.ReadString(key, defaultValue);
}

void MemoryStore::DoSetString(std::string_view key, std::string_view value) { values_.SetString(key, value); }

bool MemoryStore::DoHasKey(std::string_view key) const { return values_.Find(key) != nullptr; }

void MemoryStore::DoDeleteKey(std::string_view key) { values_.Erase(key); }

void MemoryStore::DoDeleteAll() { values_.Clear(); }

bool MemoryStore::DoFlush() {
    // There is nothing to make durable, so a flush just counts itself and succeeds, even when no
    // value has changed.
    ++flushCount_;
    return true;
}

}  // namespace engine
