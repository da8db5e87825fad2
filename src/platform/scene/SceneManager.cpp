/*
 * Loads, unloads and finds scenes in the current World. A name or build index leads to a
 * SceneAsset, and Build then makes the scene, wakes its objects and raises sceneLoaded. The async
 * forms check their argument at once and post the work to the Engine, so their operation finishes
 * when the posted task runs. Where other code may have run in between, a scene is found again by
 * its handle instead of by a kept pointer. The persistent scene is not unloaded, made active or
 * counted here.
 */
#include "platform/scene/SceneManager.h"

#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/object/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/object/Scene.h"
#include "platform/object/World.h"
#include "platform/resources/Resources.h"
#include "platform/scene/SceneAsset.h"
#include "platform/scene/detail/PrefabBuilder.h"

#include <algorithm>

namespace engine {

namespace {

constexpr const char* kBuildSettings = "scenes/BuildSettings.json";

// Registers the scene loader on first use, and leaves one that is already registered in place.
// When loading fails, the file is located again only to tell a broken scene from an absent one in
// the message.
std::shared_ptr<SceneAsset> LoadAsset(std::string_view name) {
    if (!Resources::HasLoader<SceneAsset>()) Resources::RegisterLoader<SceneAsset>(&SceneAsset::Load);
    auto asset = Resources::Load<SceneAsset>(name);
    if (asset) return asset;
    if (Resources::Locate("scenes", name, ".json")) {
        Log::Error("SceneManager: scene '{}' could not be read (see the error about scenes/{}.json); nothing was loaded",
                   name, name);
    } else {
        Log::Error("SceneManager: there is no scene '{}'; add scenes/{}.json (and list it in {}) or fix the name; "
                   "nothing was loaded",
                   name, name, kBuildSettings);
    }
    return nullptr;
}

// An empty result means nothing can be loaded. It comes from an index out of range, logged here,
// or from a list entry that is not a name, logged by BuildScenes; callers test for it.
std::string NameAtBuildIndex(int buildIndex) {
    const std::vector<std::string> scenes = SceneManager::BuildScenes();
    if (buildIndex < 0 || buildIndex >= static_cast<int>(scenes.size())) {
        Log::Error("SceneManager: no scene has build index {}; {} lists {} scene(s)", buildIndex, kBuildSettings,
                   scenes.size());
        return {};
    }
    return scenes[static_cast<size_t>(buildIndex)];
}

// Compares addresses only and does not look inside `scene`; null gives false.
bool IsLoaded(const Scene* scene) {
    const auto& scenes = World::Current().scenes();
    return scene && std::any_of(scenes.begin(), scenes.end(), [&](auto& s) { return s.get() == scene; });
}

Scene* FindByHandle(int handle) {
    for (auto& s : World::Current().scenes()) {
        if (s->handle() == handle) return s.get();
    }
    return nullptr;
}

Scene* Build(const SceneAsset& asset, LoadSceneMode mode) {
    World& world = World::Current();
    if (mode == LoadSceneMode::Single) {
        const Scene* keep = world.persistentScene();
        // The scenes are collected first because unloading changes the list that the loop above
        // walks.
        std::vector<Scene*> old;
        for (auto& s : world.scenes()) {
            if (s.get() != keep) old.push_back(s.get());
        }
        for (Scene* s : old) world.UnloadScene(s);
    }
    Scene* scene = world.CreateScene(asset.name(), SceneManager::BuildIndexOf(asset.name()));
    // Taken before any object wakes, as the pointer may no longer be good after that.
    const int handle = scene->handle();
    {
        detail::PrefabBuilder builder;
        builder.SetTargetScene(scene);
        // Whatever file a path was written in, it is looked up among the roots this builder has
        // made, by root name first, as in "Level/Spawn".
        builder.SetOuterScopes([&builder](const std::string&) -> detail::PrefabBuilder::Resolver {
            return [&builder](std::string_view path) { return builder.FindAmongTops(path); };
        });
        // All roots are built before Finish, so a reference in the first root can lead to an
        // object under the last.
        for (size_t i = 0; i < asset.rootCount(); ++i) builder.BuildTop(asset.Root(i), nullptr);
        builder.Finish();
    }
    // Waking objects may have loaded or unloaded scenes themselves.
    scene = FindByHandle(handle);
    if (!scene) return nullptr;
    // Pooled copies rest in the persistent scene and move into this one as they are used.
    const Scene* persistent = world.persistentScene();
    // Reserves room for the case that every root of the persistent scene moves over: 12 own roots
    // and 30 resting there reserve 42.
    const int movable = persistent != nullptr && persistent != scene ? persistent->rootCount() : 0;
    scene->ReserveRoots(static_cast<std::size_t>(scene->rootCount() + movable));
    // Comes before the signal, so listeners find the new scene already active. An additive load
    // skips this step.
    if (mode == LoadSceneMode::Single) world.SetActiveScene(scene);
    SceneManager::sceneLoaded()(*scene, mode);
    // A listener may have unloaded the scene, so it is looked up once more; the caller then gets
    // null, which LoadSceneAsync reports as a failure.
    return FindByHandle(handle);
}

// Checks the scene twice: now, to refuse a bad request at once, and again when the task runs, as
// the scene may have gone by then. `label` describes the request in messages, even when there is
// no scene.
AsyncOperation PostUnload(Scene* scene, std::string_view label) {
    if (!IsLoaded(scene)) {
        Log::Error("SceneManager: cannot unload {}: it is not loaded", label);
        return AsyncOperation::Failed();
    }
    if (scene == World::Current().persistentScene()) {
        Log::Error("SceneManager: the persistent scene cannot be unloaded; destroy its objects instead");
        return AsyncOperation::Failed();
    }
    AsyncOperation op;
    // Handle and name are copied because the scene may be gone when this runs; the name is still
    // needed for the warning. Finishing the captured `op` completes the one handed to the caller.
    Engine::Current().Post([handle = scene->handle(), name = scene->name(), op] {
        Scene* s = FindByHandle(handle);
        if (!s) {
            Log::Warning("SceneManager: scene '{}' was already unloaded before its unload ran", name);
            op.Finish(false);
            return;
        }
        World::Current().UnloadScene(s);
        op.Finish(true);
    });
    return op;
}

}  // namespace

// One signal shared by all loads, made on the first call.
Signal<Scene&, LoadSceneMode>& SceneManager::sceneLoaded() {
    static Signal<Scene&, LoadSceneMode> signal;
    return signal;
}

// Reads the file afresh on each call, so nothing is cached between look-ups. A missing file gives
// an empty list without a message.
std::vector<std::string> SceneManager::BuildScenes() {
    std::vector<std::string> names;
    const auto path = Resources::Locate("scenes", "BuildSettings", ".json");
    if (!path) return names;
    const auto text = ReadTextFile(*path);
    const auto json = text ? ParseJson(*text, kBuildSettings) : std::nullopt;
    if (!json) return names;
    if (!json->is_object() || !json->contains("scenes") || !(*json)["scenes"].is_array()) {
        Log::Error("{}: expected {{\"scenes\": [\"SceneName\", ...]}}; no build list is used", kBuildSettings);
        return names;
    }
    const auto& list = (*json)["scenes"];
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].is_string()) {
            names.push_back(list[i].get<std::string>());
        } else {
            Log::Error("{}: scenes[{}]: expected a scene name, got {}; the entry keeps its index but loads nothing",
                       kBuildSettings, i, JsonExcerpt(list[i]));
            // The empty name holds the place so later entries keep their index: in ["Menu", 5,
            // "Level"], "Level" stays at 2 and index 1 loads nothing.
            names.emplace_back();
        }
    }
    return names;
}

// A name listed twice gets its first index; an unlisted one gets -1, and a scene can still be
// loaded with that.
int SceneManager::BuildIndexOf(std::string_view name) {
    const std::vector<std::string> scenes = BuildScenes();
    const auto it = std::find(scenes.begin(), scenes.end(), name);
    return it == scenes.end() ? -1 : static_cast<int>(it - scenes.begin());
}

Scene* SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    const auto asset = LoadAsset(name);
    return asset ? Build(*asset, mode) : nullptr;
}

Scene* SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    const std::string name = NameAtBuildIndex(buildIndex);
    return name.empty() ? nullptr : LoadScene(name, mode);
}

// The asset is read now and only the building is posted, so a missing scene fails before the
// caller gets a pending operation. The task holds the asset until it has run.
AsyncOperation SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    auto asset = LoadAsset(name);
    if (!asset) return AsyncOperation::Failed();
    AsyncOperation op;
    Engine::Current().Post([asset = std::move(asset), mode, op] { op.Finish(Build(*asset, mode) != nullptr); });
    return op;
}

AsyncOperation SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    const std::string name = NameAtBuildIndex(buildIndex);
    return name.empty() ? AsyncOperation::Failed() : LoadSceneAsync(name, mode);
}

AsyncOperation SceneManager::UnloadSceneAsync(Scene* scene) {
    return PostUnload(scene, scene ? fmt::format("scene '{}'", scene->name()) : std::string("a null scene"));
}

// GetSceneByName gives null for an unknown name and skips the persistent scene, so both end in the
// "not loaded" error.
AsyncOperation SceneManager::UnloadSceneAsync(std::string_view name) {
    return PostUnload(GetSceneByName(name), fmt::format("scene '{}'", name));
}

AsyncOperation SceneManager::UnloadSceneAsync(int buildIndex) {
    return PostUnload(GetSceneByBuildIndex(buildIndex), fmt::format("the scene with build index {}", buildIndex));
}

Scene* SceneManager::GetActiveScene() { return World::Current().activeScene(); }

bool SceneManager::SetActiveScene(Scene* scene) {
    World& world = World::Current();
    if (!IsLoaded(scene) || scene == world.persistentScene()) {
        Log::Error("SceneManager: cannot make {} active: it is not a loaded scene",
                   scene ? fmt::format("'{}'", scene->name()) : std::string("a null scene"));
        return false;
    }
    world.SetActiveScene(scene);
    return true;
}

// Additive loads can give several scenes the same name; the first in the world's order is
// returned.
Scene* SceneManager::GetSceneByName(std::string_view name) {
    World& world = World::Current();
    const Scene* persistent = world.persistentScene();
    for (auto& s : world.scenes()) {
        if (s->name() == name && s.get() != persistent) return s.get();
    }
    return nullptr;
}

Scene* SceneManager::GetSceneByBuildIndex(int buildIndex) {
    // Scenes outside the build list carry index -1, so without this check asking for -1 would
    // return one of them.
    if (buildIndex < 0) return nullptr;
    for (auto& s : World::Current().scenes()) {
        if (s->buildIndex() == buildIndex) return s.get();
    }
    return nullptr;
}

int SceneManager::sceneCount() {
    World& world = World::Current();
    const Scene* persistent = world.persistentScene();
    return static_cast<int>(std::count_if(world.scenes().begin(), world.scenes().end(),
                                          [&](auto& s) { return s.get() != persistent; }));
}

// Counts down over the same scenes that sceneCount counts, so 0 to sceneCount() - 1 are valid.
// With the persistent scene, A and B in that order, index 1 skips the first, passes A and returns
// B. A negative or too large index gives null.
Scene* SceneManager::GetSceneAt(int index) {
    World& world = World::Current();
    const Scene* persistent = world.persistentScene();
    for (auto& s : world.scenes()) {
        if (s.get() == persistent) continue;
        if (index-- == 0) return s.get();
    }
    return nullptr;
}

}  // namespace engine
