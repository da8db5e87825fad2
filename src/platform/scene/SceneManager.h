#pragma once
// SceneManager: loads scene files into the world by name or build index, at once or on the next
// frame, alone or next to the scenes already loaded, and tells listeners when a scene has loaded.
//
// The build list is "scenes/BuildSettings.json": {"scenes": ["CycleTest", "Transition"]}; a
// scene's build index is its place in that list (-1 for a scene loaded by name but not listed).

#include "platform/core/Signal.h"
#include "platform/scene/AsyncOperation.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Scene;

enum class LoadSceneMode {
    Single,    // every loaded scene but the persistent one is unloaded first; the new one becomes active
    Additive,  // next to the loaded scenes; the active scene stays
};

class SceneManager {
public:
    // Builds the scene now and returns it; nullptr (with an error, nothing changed) when the scene
    // is unknown or unreadable. NOTE: a Single load destroys the calling object's scene at once:
    // from a component of that scene use LoadSceneAsync.
    static Scene* LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    static Scene* LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    // The file is read now (an unknown scene fails at once); the scene is built at the start of the
    // next frame, then `sceneLoaded` is raised and the operation completes.
    static AsyncOperation LoadSceneAsync(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    static AsyncOperation LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    // The scene's objects are destroyed at the start of the next frame.
    static AsyncOperation UnloadSceneAsync(Scene* scene);
    static AsyncOperation UnloadSceneAsync(std::string_view name);
    static AsyncOperation UnloadSceneAsync(int buildIndex);

    static Scene* GetActiveScene();
    // New objects are created in the active scene. False when `scene` is not loaded.
    static bool SetActiveScene(Scene* scene);
    static Scene* GetSceneByName(std::string_view name);
    static Scene* GetSceneByBuildIndex(int buildIndex);
    // Loaded scenes in load order, the persistent scene not counted.
    static int sceneCount();
    static Scene* GetSceneAt(int index);

    static std::vector<std::string> BuildScenes();
    static int BuildIndexOf(std::string_view name);

    // Raised after a scene's objects have woken (Awake, OnEnable) and before their Start.
    static Signal<Scene&, LoadSceneMode>& sceneLoaded();
};

}  // namespace engine
