#pragma once
// WebStorage: the save in the browser's persistent storage. The page mounts IndexedDB (IDBFS) at
// kFolder and loads it before the game starts; every flush of the store writes the file there and
// asks the browser to copy the folder back into IndexedDB.

#include "platform/store/KeyValueStore.h"

#include <memory>

namespace engine {

class WebStorage {
public:
    static constexpr const char* kFolder = "/save";

    // The file store in kFolder; in memory only (with a warning) when the page found no storage,
    // as in some private windows.
    static std::unique_ptr<KeyValueStore> OpenStore();
};

}  // namespace engine
