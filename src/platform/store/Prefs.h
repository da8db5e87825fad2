#pragma once
// Prefs: the application's one preferences store. The app installs the SQLite store at start-up;
// until then (and in tests that install nothing) an in-memory store stands in.

#include "platform/store/KeyValueStore.h"

#include <memory>

namespace engine {

class Prefs {
public:
    static KeyValueStore& Store();
    // Replaces the store; the old one is flushed and closed.
    static void SetStore(std::unique_ptr<KeyValueStore> store);
    // Back to a fresh in-memory store (tests).
    static void Reset();
};

}  // namespace engine
