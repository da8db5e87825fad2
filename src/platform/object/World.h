#pragma once
// World: the object graph of the running engine — its scenes, the update lists, the start queue
// and the deferred destruction queue.

#include "platform/object/Ref.h"
#include "platform/object/UpdatePhase.h"

#include <array>

#include <memory>
#include <string_view>
#include <vector>

namespace engine {

class Component;
class GameObject;
class Scene;

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world of the current engine. NOTE: exactly one engine exists while objects live.
    static World& Current();
    static bool Exists();

    Scene* CreateScene(std::string_view name, int buildIndex = -1);
    // Destroys the scene's objects at once (with their disable and destroy callbacks).
    void UnloadScene(Scene* scene);
    void UnloadAll();
    Scene* activeScene() const { return active_; }
    void SetActiveScene(Scene* scene);
    Scene* persistentScene();
    Scene* FindScene(std::string_view name) const;
    const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }
    void MoveToScene(GameObject& root, Scene* scene);

    // `fn` returns false to stop the walk.
    void ForEachObject(bool (*fn)(GameObject&, void*), void* ctx, bool includeInactive);

    // Upkeep of the graph, called by GameObject, Transform and Component.
    void AddRoot(GameObject& object, Scene* scene);
    void RemoveRoot(GameObject& object);
    void RefreshActivation(GameObject& object);
    void OnComponentAdded(Component& component);
    void SetComponentEnabled(Component& component, bool enabled);
    void QueueDestroy(Object* object, double atGameTime);
    void DestroyNow(Object* object);
    void ForgetComponent(Component& component);
    // A component of an inactive object that is to be used again from the start: its next
    // activation runs Awake, OnEnable and Start once more. Ignored while the object is active.
    void RearmLifecycle(Component& component);

    // Loop phases, called by Engine in frame order.
    void RunStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void FlushDestroyed(double gameTime);
    void BroadcastApplicationPause(bool paused);

    std::size_t liveBehaviourCount() const;

private:
    void UpdateActive(GameObject& object, bool parentActive);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void AddLive(Component& c);
    void CallOnDestroy(GameObject& object);
    void DestroyGameObject(GameObject& object);
    void DestroyComponent(Component& c);
    void Compact();
    // Components enabled during the pass are appended to `list` and wait for the next phase.
    template <class Call>
    void RunOver(std::vector<Component*>& list, Call&& call);
    void DropLive(Component& c);

    struct PendingDestroy {
        Ref<Object> object;
        double at = 0.0;
    };

    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* active_ = nullptr;
    Scene* persistent_ = nullptr;
    int nextSceneHandle_ = 1;

    std::vector<Component*> live_;
    // By phase, in the order of `live_`: only the components whose class has code for the phase.
    std::array<std::vector<Component*>, kUpdatePhaseCount> phased_;
    // Weak, so that a component destroyed before its Start simply reads as none here.
    std::vector<Ref<Component>> startQueue_;
    std::vector<Ref<Component>> startBatch_;
    std::vector<PendingDestroy> destroyQueue_;
    std::vector<PendingDestroy> destroyBatch_;
    int iterating_ = 0;
    bool holes_ = false;
};

}  // namespace engine

