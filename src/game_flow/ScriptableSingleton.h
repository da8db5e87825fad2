#pragma once
// ScriptableSingleton: a definition asset that exists once, loaded by its class name from
// "data/<T::StaticTypeName()>.json" on first use, or made with default values (and one warning)
// when that asset is missing. T derives from ScriptableSingleton<T> and has a field table.

#include "game_flow/DefinitionAsset.h"
#include "platform/core/Log.h"
#include "platform/resources/Resources.h"

#include <memory>
#include <string_view>

template <class T>
class ScriptableSingleton {
public:
    virtual ~ScriptableSingleton() = default;

    // Never fails: the loaded asset, else an instance with default values.
    static T& Instance() {
        if (!cachedInstance) {
            if (!engine::Resources::HasLoader<T>()) engine::Resources::RegisterLoader<T>(&DefinitionAsset::Load<T>);
            cachedInstance = engine::Resources::Load<T>(ResourcePath());
        }
        if (!cachedInstance) {
            engine::Log::Warning("No instance of {} found, using default values", FileName());
            cachedInstance = std::make_shared<T>();
            static_cast<ScriptableSingleton&>(*cachedInstance).OnCreate();
        }
        return *cachedInstance;
    }

    // Forgets the cached instance so the next read loads again (tests, a new asset root).
    // NOTE: Resources caches the asset too; clear it as well to read the file again.
    static void ResetInstance() { cachedInstance.reset(); }

protected:
    ScriptableSingleton() = default;
    // Called on an instance made with default values because the asset was missing.
    virtual void OnCreate() {}

private:
    static std::string_view FileName() { return T::StaticTypeName(); }
    static std::string_view ResourcePath() { return FileName(); }

    static inline std::shared_ptr<T> cachedInstance;
};
