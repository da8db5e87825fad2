/*
 * Finds assets by type and name, loading each through its type's registered loader and keeping the
 * result in one process-wide state. Locate turns a folder, name and extension into a path under
 * the root, and the JSON and text readers build on it. LoadErased asks the cache first and runs
 * the loader only on a miss. Changes to the loaders or direct changes to the cache raise the
 * generation, while an ordinary load does not.
 */
#include "platform/resources/Resources.h"

#include "platform/core/Json.h"
#include "platform/core/Log.h"

#include <cstdlib>
#include <functional>
#include <fstream>
#include <sstream>
#include <unordered_map>

namespace engine {

namespace {

// Looks a name up without building a string of it: a cached asset is found with no heap call.
struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};

struct ResourceState {
    std::filesystem::path root;
    bool rootSet = false;
    std::unordered_map<std::type_index, Resources::Loader<void>> loaders;
    std::unordered_map<std::type_index, std::unordered_map<std::string, std::shared_ptr<void>, NameHash, std::equal_to<>>>
        cache;
    // Kept apart from the cache, so ClearCache leaves texts set by code in place.
    std::unordered_map<std::string, std::string> texts;
    std::uint64_t generation = 0;
};

ResourceState& State() {
    // Built on first use, so a loader can be registered during static initialization in whatever
    // order the files run.
    static ResourceState state;
    return state;
}

std::filesystem::path ExecutableDir() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // Where this link cannot be read the path is empty, and DefaultRoot then looks for "assets" in
    // the working directory.
    return ec ? std::filesystem::path{} : exe.parent_path();
}

std::filesystem::path DefaultRoot() {
    // A variable set to nothing counts as unset; otherwise its value is taken without checking
    // that the folder exists.
    if (const char* env = std::getenv("LANES_ASSET_DIR"); env && *env) return env;
    std::error_code ec;
    const auto besideExe = ExecutableDir() / "assets";
    if (std::filesystem::is_directory(besideExe, ec)) return besideExe;
#ifdef LANES_SOURCE_ASSET_DIR
    return LANES_SOURCE_ASSET_DIR;
#else
    return "assets";
#endif
}

bool SafeName(std::string_view name) {
    // Asset names come from data files; keep them inside the asset folder.
    if (name.empty() || name.front() == '/') return false;
    // Two dots are refused anywhere, so "a..b" fails as well as "../a", while "props/coin" passes.
    return name.find("..") == std::string_view::npos && name.find('\\') == std::string_view::npos;
}

}  // namespace

void Resources::SetRoot(const std::filesystem::path& root) {
    State().root = root;
    State().rootSet = true;
    // Assets cached from the previous root would otherwise still be found under their names.
    ClearCache();
}

const std::filesystem::path& Resources::Root() {
    ResourceState& s = State();
    // The default is worked out once, on first need; later changes to the environment have no
    // effect.
    if (!s.rootSet) {
        s.root = DefaultRoot();
        s.rootSet = true;
    }
    return s.root;
}

std::optional<std::filesystem::path> Resources::Locate(std::string_view folder, std::string_view name,
                                                       std::string_view extension) {
    if (!SafeName(name)) {
        Log::Warning("resource name '{}' is not a plain relative name; use letters, digits, '_' and '/'", name);
        return std::nullopt;
    }
    std::filesystem::path p = Root();
    if (!folder.empty()) p /= std::string(folder);
    p /= std::string(name) + std::string(extension);
    std::error_code ec;
    // The error code keeps a failed file check from throwing; such a file reads as absent.
    if (!std::filesystem::is_regular_file(p, ec)) return std::nullopt;
    return p;
}

std::optional<Resources::JsonAsset> Resources::LoadJson(std::string_view folder, std::string_view name,
                                                        std::string_view extension) {
    const auto path = Locate(folder, name, extension);
    if (!path) return std::nullopt;
    JsonAsset asset;
    asset.file = std::string(folder) + "/" + std::string(name) + std::string(extension);
    const auto text = ReadTextFile(*path);
    if (!text) {
        Log::Error("{}: the file exists but could not be read; check its permissions", asset.file);
        return std::nullopt;
    }
    auto json = ParseJson(*text, asset.file);
    if (!json) return std::nullopt;
    asset.json = std::move(*json);
    return asset;
}

void Resources::SetText(std::string_view name, std::string text) { State().texts[std::string(name)] = std::move(text); }

std::optional<std::string> Resources::LoadText(std::string_view name) {
    if (auto it = State().texts.find(std::string(name)); it != State().texts.end()) return it->second;
    // For "notes" this tries notes.txt, notes.json and then plain notes. The first that exists
    // decides, even if it cannot be read. Nothing is cached, so each call reads the file again.
    for (std::string_view ext : {".txt", ".json", ""}) {
        if (auto p = Locate("text", name, ext)) {
            if (auto text = ReadTextFile(*p)) return text;
            Log::Warning("text resource '{}' exists at {} but could not be read", name, p->string());
            return std::nullopt;
        }
    }
    return std::nullopt;
}

void Resources::RegisterErased(std::type_index type, ErasedLoader loader) {
    ++State().generation;
    // Replaces an earlier loader for the type, but names already cached keep their assets until
    // the cache is cleared.
    State().loaders[type] = std::move(loader);
}

bool Resources::HasLoaderErased(std::type_index type) { return State().loaders.count(type) > 0; }

std::shared_ptr<void> Resources::LoadErased(std::type_index type, std::string_view name) {
    ResourceState& s = State();
    auto& bucket = s.cache[type];
    if (auto it = bucket.find(name); it != bucket.end()) return it->second;
    auto loader = s.loaders.find(type);
    if (loader == s.loaders.end()) {
        Log::Error("no loader registered for the asset type of '{}'; register it at start-up", name);
        // This failure is not cached, so the same name can load once a loader is registered. A
        // null returned by a loader is cached, and stays until ClearCache or Add replaces it.
        return nullptr;
    }
    std::shared_ptr<void> asset = loader->second(name);
    // NOTE: re-find the bucket; a loader may load other assets and rehash the cache.
    s.cache[type][std::string(name)] = asset;
    return asset;
}

void Resources::AddErased(std::type_index type, std::string_view name, std::shared_ptr<void> asset) {
    ++State().generation;
    // Replaces an asset already cached under the name; whoever holds the old one keeps it alive.
    State().cache[type][std::string(name)] = std::move(asset);
}

void Resources::ClearCache() {
    ++State().generation;
    // Drops only the cache's own references: assets still held elsewhere live on, and a later load
    // of the same name makes a separate object.
    State().cache.clear();
}

std::uint64_t Resources::generation() { return State().generation; }

}  // namespace engine
