#include "platform/web/WebStorage.h"

#include "platform/core/Log.h"
#include "platform/web/FileStore.h"

#include <emscripten/emscripten.h>

#include <filesystem>
#include <string>

namespace engine {

namespace {

// Empty when the page mounted and loaded the storage folder; otherwise why it could not.
std::string StorageProblem() {
    char text[256] = {};
    const int found = EM_ASM_INT({
        const problem = Module["lanesStorageProblem"];
        if (problem === undefined || problem === null) return 0;
        stringToUTF8(String(problem), $0, $1);
        return 1;
    }, text, static_cast<int>(sizeof text));
    return found ? std::string(text) : std::string();
}

// Copies the folder into IndexedDB; the browser finishes it after this returns. The page counts
// finished copies (tests wait for them) and logs a failed one.
bool PersistToIndexedDb() {
    EM_ASM({
        FS.syncfs(false, function(error) {
            if (error) {
                console.error("save: the browser's storage refused the save (" + error + "); it is kept until the page closes");
                Module["lanesSaveFailures"] = (Module["lanesSaveFailures"] || 0) + 1;
            } else {
                Module["lanesSavesPersisted"] = (Module["lanesSavesPersisted"] || 0) + 1;
            }
        });
    });
    return true;
}

}  // namespace

std::unique_ptr<KeyValueStore> WebStorage::OpenStore() {
    const std::string problem = StorageProblem();
    if (!problem.empty()) {
        Log::Warning("save: the browser gives no persistent storage ({}); playing on without saving", problem);
        return FileStore::Open(std::nullopt);
    }
    return FileStore::Open(std::filesystem::path(kFolder) / FileStore::kFileName, PersistToIndexedDb);
}

}  // namespace engine
