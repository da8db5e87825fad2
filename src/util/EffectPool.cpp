#include "util/EffectPool.h"

#include "framework/TextProxy.h"

#include "platform/animation/Animator.h"
#include "platform/object/GameObject.h"
#include "platform/object/Scene.h"
#include "platform/object/World.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/Prefab.h"
#include "util/Destroyable.h"

namespace {

constexpr std::size_t kExpectedResting = 32;
const engine::Quaternion kNoRotation(1.0f, 0.0f, 0.0f, 0.0f);

// Marks a fresh copy as one of `effect`'s, so that it rests here when it has played out.
void MarkAsCopyOf(engine::GameObject& copy, const engine::Prefab* effect) {
    Destroyable* destroyable = copy.GetComponent<Destroyable>();
    if (destroyable == nullptr) destroyable = copy.AddComponent<Destroyable>();
    destroyable->ReturnTo(effect);
}

// What a copy would gather as it first wakes and steps (its label layers, its animators' bindings),
// gathered while it is built ahead: a copy that wakes in a run allocates nothing for it.
struct CopyParts {
    std::vector<Vellicor::TextProxy*> proxies;
    std::vector<engine::Animator*> animators;
};
void PrepareCopy(engine::GameObject& copy, CopyParts& parts) {
    parts.proxies.clear();
    copy.GetComponentsInChildren(parts.proxies, true);
    for (const Vellicor::TextProxy* proxy : parts.proxies) proxy->texts();
    parts.animators.clear();
    copy.GetComponentsInChildren(parts.animators, true);
    for (engine::Animator* animator : parts.animators) animator->Prepare();
}

}  // namespace

std::vector<EffectPool::Resting>& EffectPool::Store() {
    static std::vector<Resting> store = [] {
        std::vector<Resting> s;
        s.reserve(kExpectedResting);
        return s;
    }();
    return store;
}

engine::GameObject* EffectPool::Spawn(const engine::Prefab* effect, const engine::Vector3& position) {
    if (effect == nullptr) return nullptr;
    std::vector<Resting>& store = Store();
    for (std::size_t i = 0; i < store.size();) {
        engine::GameObject* object = store[i].object.Get();
        if (object == nullptr) {  // gone with its scene
            store[i] = store.back();
            store.pop_back();
            continue;
        }
        if (store[i].effect != effect) {
            ++i;
            continue;
        }
        const bool played = store[i].played;
        store[i] = store.back();
        store.pop_back();
        engine::World& world = engine::World::Current();
        world.MoveToScene(*object, world.activeScene());
        object->transform().SetPositionAndRotation(position, kNoRotation);
        object->SetActive(true);
        // As a fresh clone would: a new seed for the burst, drawn from the game's generator (a
        // prewarmed copy drew its own as it woke just now).
        if (auto* particles = object->GetComponent<engine::ParticleSystem>(); particles && played) particles->Reseed();
        return object;
    }
    engine::GameObject* clone = engine::Instantiate(*effect, position, kNoRotation);
    if (clone == nullptr) return nullptr;
    MarkAsCopyOf(*clone, effect);
    return clone;
}

void EffectPool::Prewarm(const engine::Prefab* effect, int count) {
    if (effect == nullptr) return;
    std::vector<Resting>& store = Store();
    int resting = 0;
    for (const Resting& r : store) resting += r.effect == effect && r.object.Get() != nullptr ? 1 : 0;
    if (resting >= count) return;
    // Built under an inactive holder, the copies never wake: they first play when spawned.
    engine::GameObject* holder = engine::GameObject::Create("EffectPoolPrewarm");
    holder->SetActive(false);
    CopyParts parts;
    for (; resting < count; ++resting) {
        engine::GameObject* copy = engine::Instantiate(*effect, &holder->transform());
        if (copy == nullptr) break;
        MarkAsCopyOf(*copy, effect);
        PrepareCopy(*copy, parts);
        copy->SetActive(false);
        copy->transform().SetParent(nullptr, false);
        engine::GameObject::DontDestroyOnLoad(copy);
        store.push_back({effect, engine::Ref<engine::GameObject>(copy), false});
    }
    engine::Object::DestroyImmediate(holder);
    // Each resting copy moves into the scene in play when spawned: room there for all of them.
    if (engine::Scene* active = engine::World::Current().activeScene()) {
        active->ReserveRoots(static_cast<std::size_t>(active->rootCount()) + store.size());
    }
}

void EffectPool::Rest(Destroyable& effect) {
    engine::GameObject& object = effect.gameObject();
    if (auto* particles = object.GetComponent<engine::ParticleSystem>()) particles->Stop(engine::ParticleSystemStopBehavior::StopEmittingAndClear);
    object.SetActive(false);
    // Resting copies outlive the scene that used them: the next run's bursts are ready.
    engine::GameObject::DontDestroyOnLoad(&object);
    Store().push_back({effect.Template(), engine::Ref<engine::GameObject>(&object)});
}

int EffectPool::RestingCount() {
    int alive = 0;
    for (const Resting& r : Store()) alive += r.object.Get() != nullptr ? 1 : 0;
    return alive;
}
