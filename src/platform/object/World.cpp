/*
 * Runs the life of scenes, objects and components, from waking through updates to destruction.
 * Activation walks an object tree and leads through EnableComponent to the start queue; RunStarts
 * then puts started components into live_ and the phase lists, which the update calls iterate.
 * Callbacks may enable, disable or destroy things in the middle of such a loop, so a component
 * that leaves is replaced by a null hole, and Compact closes the holes once no loop is running.
 * Destruction can be queued for a game time and is carried out by FlushDestroyed.
 */
#include "platform/object/World.h"

#include "platform/core/Log.h"
#include "platform/object/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/object/Scene.h"
#include "platform/object/Transform.h"

#include <algorithm>
#include <cstdlib>

namespace engine {

namespace {
World* g_current = nullptr;
// Limits the rounds of newly queued Starts in one call, so that components which keep creating
// others cannot hold it forever; what is left waits for the next call.
constexpr int kMaxStartPasses = 16;
constexpr int kMaxDestroyPasses = 16;

// Only a hint to the processor: it changes no result, and on other compilers it does nothing.
inline void Prefetch(const void* p) {
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(p);
#else
    (void)p;
#endif
}
}  // namespace

World::World() {
    live_.reserve(1024);
    for (auto& list : phased_) list.reserve(1024);
    startQueue_.reserve(256);
    startBatch_.reserve(256);
    destroyQueue_.reserve(256);
    destroyBatch_.reserve(256);
    g_current = this;
}

World::~World() {
    // Comes before g_current is cleared, so that OnDisable and OnDestroy callbacks can still use
    // Current().
    UnloadAll();
    if (g_current == this) g_current = nullptr;
}

World& World::Current() {
    if (!g_current) {
        Log::Error("no engine is running: create an engine::Engine before making objects");
        std::abort();
    }
    return *g_current;
}

bool World::Exists() { return g_current != nullptr; }

Scene* World::CreateScene(std::string_view name, int buildIndex) {
    scenes_.push_back(std::make_unique<Scene>(name, buildIndex, nextSceneHandle_++));
    Scene* scene = scenes_.back().get();
    if (!active_ || active_ == persistent_) active_ = scene;
    // The persistent scene stays last so that scene order follows load order.
    if (persistent_) {
        auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](auto& s) { return s.get() == persistent_; });
        // Moves the persistent scene P to the end: [A, P, B] becomes [A, B, P].
        std::rotate(it, it + 1, scenes_.end());
    }
    return scene;
}

void World::UnloadScene(Scene* scene) {
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](auto& s) { return s.get() == scene; });
    if (it == scenes_.end()) return;
    scene->loaded_ = false;
    // Roots may destroy other roots in their callbacks: always take the last one left.
    while (!scene->roots_.empty()) DestroyGameObject(*scene->roots_.back());
    // Looked up again, because callbacks above may have changed scenes_ and so invalidated the
    // first iterator.
    it = std::find_if(scenes_.begin(), scenes_.end(), [&](auto& s) { return s.get() == scene; });
    std::unique_ptr<Scene> owned = std::move(*it);
    scenes_.erase(it);
    if (persistent_ == scene) persistent_ = nullptr;
    if (active_ == scene) {
        // The first remaining ordinary scene takes over. If there is none, no scene is active
        // until one is created or set, and AddRoot creates one on demand.
        active_ = nullptr;
        for (auto& s : scenes_) {
            if (s.get() != persistent_) {
                active_ = s.get();
                break;
            }
        }
    }
}

void World::UnloadAll() {
    while (!scenes_.empty()) UnloadScene(scenes_.front().get());
    Compact();
}

void World::ForEachObject(bool (*fn)(GameObject&, void*), void* ctx, bool includeInactive) {
    // A false from Visit ends the whole walk, not just the current tree. Sizes are read anew at
    // each step, so roots that fn appends are reached too.
    for (size_t s = 0; s < scenes_.size(); ++s) {
        Scene& scene = *scenes_[s];
        for (size_t i = 0; i < scene.roots_.size(); ++i) {
            const bool goOn = scene.roots_[i]->Visit([&](GameObject& go) { return fn(go, ctx); }, includeInactive);
            if (!goOn) return;
        }
    }
}

void World::SetActiveScene(Scene* scene) {
    if (scene && scene->isLoaded()) active_ = scene;
}

Scene* World::persistentScene() {
    if (!persistent_) {
        scenes_.push_back(std::make_unique<Scene>("DontDestroyOnLoad", -1, nextSceneHandle_++));
        persistent_ = scenes_.back().get();
    }
    return persistent_;
}

Scene* World::FindScene(std::string_view name) const {
    for (auto& s : scenes_) {
        if (s->name() == name) return s.get();
    }
    return nullptr;
}

void World::MoveToScene(GameObject& root, Scene* scene) {
    if (root.transform().parent() || !scene || root.scene_ == scene) return;
    RemoveRoot(root);
    AddRoot(root, scene);
}

void World::AddRoot(GameObject& object, Scene* scene) {
    if (!scene) scene = active_;
    // With no active scene, CreateScene also makes the new one active, so the next root lands
    // there as well.
    if (!scene) scene = CreateScene("Untitled");
    scene->roots_.push_back(&object);
    object.scene_ = scene;
}

void World::RemoveRoot(GameObject& object) {
    if (!object.scene_) return;
    auto& roots = object.scene_->roots_;
    roots.erase(std::remove(roots.begin(), roots.end(), &object), roots.end());
    object.scene_ = nullptr;
}

void World::RefreshActivation(GameObject& object) {
    Transform* parent = object.transform().parent();
    UpdateActive(object, parent ? parent->gameObject().activeInHierarchy() : true);
}

// Switches an object's own components before its children. Callbacks may switch the object again
// meanwhile, so the waking loop and the walk over the children reread activeInHierarchy_ and do
// not rely on want.
void World::UpdateActive(GameObject& go, bool parentActive) {
    Transform& t = go.transform();
    // NOTE: a pooled piece is hundreds of objects spread over the heap, and waking or sleeping it
    // waits on memory, not on work: what the walk reads next is asked for before it is needed.
    for (const auto& c : go.components_) Prefetch(c.get());
    for (const Transform* child : t.children_) Prefetch(child);
    const bool want = go.activeSelf_ && parentActive;
    if (want != go.activeInHierarchy_) {
        go.activeInHierarchy_ = want;
        auto& comps = go.components_;
        if (want) {
            // Stops when a callback has put the object back to sleep; the nested call has by then
            // disabled what was live.
            for (size_t i = 0; i < comps.size() && go.activeInHierarchy_; ++i) {
                Component& c = *comps[i];
                if (!c.awoken_) {
                    // Set before the call, so that a nested activation from within Awake does not
                    // run it twice.
                    c.awoken_ = true;
                    c.Awake();
                }
                // Awake may have deactivated the object, disabled the component or already made it
                // live through a nested call.
                if (go.activeInHierarchy_ && c.enabled_ && !c.live_) EnableComponent(c);
            }
        } else {
            for (size_t i = 0; i < comps.size(); ++i) {
                Component& c = *comps[i];
                if (c.live_) DisableComponent(c);
                // DisableComponent does not stop routines itself, so this also ends those of a
                // component that was already disabled.
                if (c.routineCount_ > 0) Engine::Current().routines().StopAllOwnedBy(c);
            }
        }
    }
    for (const Transform* child : t.children_) Prefetch(&child->gameObject().activeInHierarchy_);
    for (size_t i = 0; i < t.children_.size(); ++i) {
        GameObject& child = t.children_[i]->gameObject();
        // Skips a subtree whose top already has the right state: a child with activeSelf_ false
        // stays asleep under a waking parent, and nothing below it is visited.
        if (child.activeInHierarchy_ != (child.activeSelf_ && go.activeInHierarchy_)) {
            UpdateActive(child, go.activeInHierarchy_);
        }
    }
}

void World::OnComponentAdded(Component& c) {
    GameObject& go = c.gameObject();
    // On an inactive object, Awake waits until UpdateActive wakes the object.
    if (!go.activeInHierarchy_) return;
    c.awoken_ = true;
    c.Awake();
    if (go.activeInHierarchy_ && c.enabled_ && !c.live_) EnableComponent(c);
}

void World::SetComponentEnabled(Component& c, bool enabled) {
    if (c.enabled_ == enabled) return;
    c.enabled_ = enabled;
    // While the object sleeps only the flag changes; UpdateActive reads it when the object wakes.
    if (!c.gameObject().activeInHierarchy_ || !c.awoken_) return;
    if (enabled && !c.live_) EnableComponent(c);
    if (!enabled && c.live_) DisableComponent(c);
}

void World::EnableComponent(Component& c) {
    c.live_ = true;
    c.OnEnable();
    // OnEnable may have disabled the component again. One that does not receive updates gets
    // neither a Start nor a place in the lists.
    if (!c.live_ || !c.ReceivesUpdates()) return;
    // The first time goes through the start queue and later ones straight into the lists, so
    // updates begin only after Start.
    if (!c.started_) {
        if (!c.inStartQueue_) {
            c.inStartQueue_ = true;
            startQueue_.push_back(Ref<Component>(&c));
        }
    } else {
        AddLive(c);
    }
}

void World::DisableComponent(Component& c) {
    c.live_ = false;
    // Leaves the lists before OnDisable runs, so a callback that enables the component again can
    // add it afresh.
    DropLive(c);
    c.OnDisable();
}

void World::AddLive(Component& c) {
    if (c.liveIndex_ >= 0) return;
    c.liveIndex_ = static_cast<int>(live_.size());
    live_.push_back(&c);
    for (int phase = 0; phase < kUpdatePhaseCount; ++phase) {
        // phases_ has one bit for each UpdatePhase: a value of 6 (binary 110) joins the update and
        // late update lists but not the fixed update one.
        if ((c.phases_ & (1u << phase)) == 0) continue;
        auto& list = phased_[static_cast<size_t>(phase)];
        c.phaseIndex_[phase] = static_cast<int>(list.size());
        list.push_back(&c);
    }
}

// Writes null instead of erasing, so that a running loop and the indices stored in other
// components stay right.
void World::DropLive(Component& c) {
    if (c.liveIndex_ < 0) return;
    live_[static_cast<size_t>(c.liveIndex_)] = nullptr;
    c.liveIndex_ = -1;
    for (int phase = 0; phase < kUpdatePhaseCount; ++phase) {
        int& at = c.phaseIndex_[phase];
        if (at < 0) continue;
        phased_[static_cast<size_t>(phase)][static_cast<size_t>(at)] = nullptr;
        at = -1;
    }
    holes_ = true;
}

void World::ForgetComponent(Component& c) {
    DropLive(c);
    c.inStartQueue_ = false;  // its queue entry reads as none once it is gone
}

// Lets a component of a sleeping object go through Awake and Start again at its next activation;
// on an active object it does nothing.
void World::RearmLifecycle(Component& c) {
    if (c.gameObject().activeInHierarchy_) return;
    c.awoken_ = false;
    c.started_ = false;
}

void World::RunStarts() {
    for (int pass = 0; pass < kMaxStartPasses && !startQueue_.empty(); ++pass) {
        // Components enabled during this batch land in the emptied queue and get their turn in the
        // next pass. Swapping also lets both vectors keep their capacity.
        std::swap(startQueue_, startBatch_);
        for (size_t i = 0; i < startBatch_.size(); ++i) {
            Component* c = startBatch_[i].Get();
            if (!c) continue;
            c->inStartQueue_ = false;
            // One that was disabled before its turn is queued again when it is next enabled.
            if (c->started_ || !c->live_) continue;
            c->started_ = true;
            c->Start();
            // Start may have disabled the component, so it joins the lists only if it is still
            // live.
            if (c->live_) AddLive(*c);
        }
        startBatch_.clear();
    }
}

template <class Call>
void World::RunOver(std::vector<Component*>& list, Call&& call) {
    // A count rather than a flag, so that Compact also holds off during nested loops.
    ++iterating_;
    // Fixed up front, so a component appended by a callback is first called in the next run over
    // this list. Appending may move the storage, which is why entries are reached by index.
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        if (Component* c = list[i]) call(*c);
    }
    --iterating_;
}

void World::RunFixedUpdate() {
    RunOver(phased_[kFixedUpdatePhase], [](Component& c) { c.FixedUpdate(); });
}
void World::RunUpdate() {
    RunOver(phased_[kUpdatePhase], [](Component& c) { c.Update(); });
}
void World::RunLateUpdate() {
    RunOver(phased_[kLateUpdatePhase], [](Component& c) { c.LateUpdate(); });
}

void World::BroadcastApplicationPause(bool paused) {
    // live_ holds started, enabled components whatever their phases.
    RunOver(live_, [paused](Component& c) { c.OnApplicationPause(paused); });
}

std::size_t World::liveBehaviourCount() const {
    return static_cast<std::size_t>(std::count_if(live_.begin(), live_.end(), [](auto* c) { return c != nullptr; }));
}

void World::QueueDestroy(Object* object, double atGameTime) {
    if (!object) return;
    destroyQueue_.push_back({Ref<Object>(object), atGameTime});
}

void World::FlushDestroyed(double gameTime) {
    for (int pass = 0; pass < kMaxDestroyPasses && !destroyQueue_.empty(); ++pass) {
        std::swap(destroyQueue_, destroyBatch_);
        bool any = false;
        for (auto& pending : destroyBatch_) {
            Object* o = pending.object.Get();
            if (!o) continue;
            // An entry for 5.0 is due at a gameTime of 5.0; one for 5.1 goes back into the queue.
            if (pending.at > gameTime) {
                destroyQueue_.push_back(pending);
                continue;
            }
            any = true;
            DestroyNow(o);
        }
        destroyBatch_.clear();
        // Objects queued by callbacks get another pass, but a queue holding only entries not yet
        // due would just be shuffled around until the pass limit.
        if (!any) break;
    }
    Compact();
}

void World::DestroyNow(Object* object) {
    if (!object) return;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        DestroyGameObject(*go);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        if (dynamic_cast<Transform*>(c)) {
            Log::Error("cannot destroy the Transform of '{}'; destroy the GameObject instead", c->name());
            return;
        }
        DestroyComponent(*c);
    }
}

// Runs before go is freed, parents before children, and passes over components that never had
// their Awake.
void World::CallOnDestroy(GameObject& go) {
    for (size_t i = 0; i < go.components_.size(); ++i) {
        Component& c = *go.components_[i];
        if (c.awoken_) {
            c.awoken_ = false;  // guards against a second call from a nested destroy
            c.OnDestroy();
        }
    }
    Transform& t = go.transform();
    for (size_t i = 0; i < t.children_.size(); ++i) CallOnDestroy(t.children_[i]->gameObject());
}

void World::DestroyGameObject(GameObject& go) {
    // Callbacks may destroy this same object in a nested call. The Ref then reads as none, and the
    // outer call stops before it touches freed memory.
    Ref<GameObject> self(&go);
    go.destroyPending_ = true;
    // Putting the tree to sleep first makes OnDisable come before OnDestroy.
    UpdateActive(go, false);
    if (!self) return;
    CallOnDestroy(go);
    if (!self) return;
    if (go.transform().parent()) {
        go.transform().DetachFromParent();
    } else {
        RemoveRoot(go);
    }
    delete &go;
}

void World::DestroyComponent(Component& c) {
    GameObject& go = c.gameObject();
    if (c.live_) DisableComponent(c);
    if (c.routineCount_ > 0) Engine::Current().routines().StopAllOwnedBy(c);
    if (c.awoken_) {
        c.awoken_ = false;
        c.OnDestroy();
    }
    auto& comps = go.components_;
    // Searched only after the callbacks, since they may have changed the component list.
    auto it = std::find_if(comps.begin(), comps.end(), [&](auto& p) { return p.get() == &c; });
    if (it != comps.end()) comps.erase(it);  // deletes c
}

void World::Compact() {
    // Moving entries under a running loop would make it skip components, so the holes wait for a
    // call made outside one.
    if (!holes_ || iterating_ > 0) return;
    size_t out = 0;
    for (size_t i = 0; i < live_.size(); ++i) {
        if (Component* c = live_[i]) {
            // Keeps the order and renumbers: [A, null, B] becomes [A, B], and B's index goes from
            // 2 to 1.
            c->liveIndex_ = static_cast<int>(out);
            live_[out++] = c;
        }
    }
    live_.resize(out);
    for (int phase = 0; phase < kUpdatePhaseCount; ++phase) {
        auto& list = phased_[static_cast<size_t>(phase)];
        size_t kept = 0;
        for (size_t i = 0; i < list.size(); ++i) {
            if (Component* c = list[i]) {
                c->phaseIndex_[phase] = static_cast<int>(kept);
                list[kept++] = c;
            }
        }
        list.resize(kept);
    }
    holes_ = false;
}

}  // namespace engine
