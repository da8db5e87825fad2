#pragma once
// Resources: assets loaded by name from the asset folder, each type from its own subfolder,
// cached for the life of the process. An absent resource reads as none.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>

namespace engine {

class Resources {
public:
    // The asset folder: set at start-up; defaults to $LANES_ASSET_DIR, then ./assets next to the
    // executable, then the source tree's assets folder.
    static void SetRoot(const std::filesystem::path& root);
    static const std::filesystem::path& Root();

    // Resolves "folder/name.ext" under the root; nullopt when the file does not exist.
    static std::optional<std::filesystem::path> Locate(std::string_view folder, std::string_view name,
                                                       std::string_view extension);
    // A JSON asset "folder/name.ext": nullopt when the file is absent (quietly) or cannot be read or
    // parsed (logged, naming `file`). `file` is the name messages use, as "prefabs/Coin.json".
    struct JsonAsset {
        std::string file;
        nlohmann::json json;
    };
    static std::optional<JsonAsset> LoadJson(std::string_view folder, std::string_view name,
                                             std::string_view extension = ".json");

    // The text of "text/<name>.txt" (or .json); nullopt when absent. Text set with SetText wins.
    static std::optional<std::string> LoadText(std::string_view name);
    // A text resource made outside the asset folder (the build manifest the build writes).
    static void SetText(std::string_view name, std::string text);

    template <class T>
    using Loader = std::function<std::shared_ptr<T>(std::string_view name)>;

    // Each asset type registers how it is loaded; Load<T> caches the result, also a miss.
    template <class T>
    static void RegisterLoader(Loader<T> loader) {
        RegisterErased(typeid(T), [loader = std::move(loader)](std::string_view name) -> std::shared_ptr<void> {
            return loader(name);
        });
    }
    template <class T>
    static std::shared_ptr<T> Load(std::string_view name) {
        return std::static_pointer_cast<T>(LoadErased(typeid(T), name));
    }
    template <class T>
    static bool HasLoader() {
        return HasLoaderErased(typeid(T));
    }
    // Puts an asset made in code into the cache under `name` (tests, generated content).
    template <class T>
    static void Add(std::string_view name, std::shared_ptr<T> asset) {
        AddErased(typeid(T), name, std::move(asset));
    }

    static void ClearCache();
    // Changes whenever a name may come to load another asset (the cache cleared, an asset added, a
    // loader registered), so that assets looked up ahead of time are looked up again.
    static std::uint64_t generation();

private:
    using ErasedLoader = std::function<std::shared_ptr<void>(std::string_view)>;
    static void RegisterErased(std::type_index type, ErasedLoader loader);
    static std::shared_ptr<void> LoadErased(std::type_index type, std::string_view name);
    static bool HasLoaderErased(std::type_index type);
    static void AddErased(std::type_index type, std::string_view name, std::shared_ptr<void> asset);
};

}  // namespace engine
