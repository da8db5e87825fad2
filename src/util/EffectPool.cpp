#include "util/EffectPool.h"

#include "framework/TextProxy.h"

#include "platform/animation/Animator.h"
#include "platform/object/GameObject.h"
#include "platform/object/Scene.h"
#include "platform/object/World.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/Prefab.h"
#include "platform/tween/Tweens.h"
#include "util/Destroyable.h"

#include <algorithm>

namespace {

constexpr std::size_t kExpectedCopies = 64;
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

// Still showing its burst (or, with no particles, still showing at all: a text).
bool StillShows(const engine::GameObject& copy) {
    const auto* particles = copy.GetComponent<engine::ParticleSystem>();
    return particles == nullptr || particles->particleCount() > 0;
}

// Drops the entries whose copy went with its scene.
template <typename Copies>
void Prune(Copies& copies) {
    std::erase_if(copies, [](const auto& c) { return c.object.Get() == nullptr; });
}

}  // namespace

EffectPool::State& EffectPool::Store() {
    static State state = [] {
        State s;
        s.resting.reserve(kExpectedCopies);
        s.playing.reserve(kExpectedCopies);
        s.kept.reserve(kExpectedCopies / 4);
        return s;
    }();
    return state;
}

EffectPool::Kept* EffectPool::KeptFor(const engine::Prefab* effect) {
    for (Kept& k : Store().kept) {
        if (const auto live = k.effect.lock(); live && live.get() == effect) return &k;
    }
    return nullptr;
}

engine::GameObject* EffectPool::TakeResting(const engine::Prefab* effect, bool& played) {
    std::vector<Copy>& resting = Store().resting;
    for (std::size_t i = 0; i < resting.size();) {
        engine::GameObject* object = resting[i].object.Get();
        if (object == nullptr) {  // gone with its scene
            resting[i] = resting.back();
            resting.pop_back();
            continue;
        }
        if (resting[i].effect != effect) {
            ++i;
            continue;
        }
        played = resting[i].played;
        resting[i] = resting.back();
        resting.pop_back();
        return object;
    }
    return nullptr;
}

int EffectPool::ShowingCount(const engine::Prefab* effect) {
    int showing = 0;
    for (const Copy& c : Store().playing) {
        const engine::GameObject* object = c.object.Get();
        showing += c.effect == effect && object != nullptr && StillShows(*object) ? 1 : 0;
    }
    return showing;
}

engine::GameObject* EffectPool::TakeOldestPlaying(const engine::Prefab* effect) {
    std::vector<Copy>& playing = Store().playing;
    Prune(playing);
    const auto oldest = std::find_if(playing.begin(), playing.end(), [effect](const Copy& c) { return c.effect == effect; });
    if (oldest == playing.end()) return nullptr;
    engine::GameObject* object = oldest->object.Get();
    playing.erase(oldest);
    return object;
}

void EffectPool::Wake(engine::GameObject& copy, const engine::Vector3& position, bool reseed) {
    engine::World& world = engine::World::Current();
    world.MoveToScene(copy, world.activeScene());
    copy.transform().SetPositionAndRotation(position, kNoRotation);
    copy.SetActive(true);
    // As a fresh clone would: a new seed for the burst, drawn from the game's generator (a
    // prewarmed copy drew its own as it woke just now).
    if (auto* particles = copy.GetComponent<engine::ParticleSystem>(); particles && reseed) particles->Reseed();
}

engine::GameObject* EffectPool::Spawn(const engine::Prefab* effect, const engine::Vector3& position) {
    if (effect == nullptr) return nullptr;
    State& state = Store();
    Kept* const kept = KeptFor(effect);
    if (kept != nullptr) kept->mostShown = std::max(kept->mostShown, ShowingCount(effect) + 1);
    engine::GameObject* copy = nullptr;
    bool played = true;
    if ((copy = TakeResting(effect, played)) != nullptr) {
        Wake(*copy, position, played);
    } else if (kept != nullptr && (copy = TakeOldestPlaying(effect)) != nullptr) {
        // NOTE: the oldest copy is the nearest to played out; its burst is usually over by now.
        if (StillShows(*copy)) ++state.shortfalls;
        engine::Tweens::Kill(copy);  // its drift, or its text's rise and fade
        if (auto* particles = copy->GetComponent<engine::ParticleSystem>()) {
            particles->Stop(engine::ParticleSystemStopBehavior::StopEmittingAndClear);
        }
        copy->SetActive(false);
        Wake(*copy, position, true);
    } else {
        copy = engine::Instantiate(*effect, position, kNoRotation);
        if (copy == nullptr) return nullptr;
        MarkAsCopyOf(*copy, effect);
    }
    state.playing.push_back({effect, engine::Ref<engine::GameObject>(copy)});
    return copy;
}

void EffectPool::Prewarm(const std::shared_ptr<engine::Prefab>& shared, int count) {
    const engine::Prefab* effect = shared.get();
    if (effect == nullptr || count <= 0) return;
    State& state = Store();
    std::erase_if(state.kept, [](const Kept& k) { return k.effect.expired(); });
    Kept* kept = KeptFor(effect);
    if (kept == nullptr) kept = &state.kept.emplace_back(Kept{shared, count, 0});
    kept->count = std::clamp(kept->mostShown, count, 2 * count);
    Prune(state.resting);
    Prune(state.playing);
    int held = 0;
    for (const Copy& c : state.resting) held += c.effect == effect ? 1 : 0;
    for (const Copy& c : state.playing) held += c.effect == effect ? 1 : 0;
    if (held >= kept->count) return;
    // Built under an inactive holder, the copies never wake: they first play when spawned.
    engine::GameObject* holder = engine::GameObject::Create("EffectPoolPrewarm");
    holder->SetActive(false);
    CopyParts parts;
    for (; held < kept->count; ++held) {
        engine::GameObject* copy = engine::Instantiate(*effect, &holder->transform());
        if (copy == nullptr) break;
        MarkAsCopyOf(*copy, effect);
        PrepareCopy(*copy, parts);
        copy->SetActive(false);
        copy->transform().SetParent(nullptr, false);
        engine::GameObject::DontDestroyOnLoad(copy);
        state.resting.push_back({effect, engine::Ref<engine::GameObject>(copy), false});
    }
    engine::Object::DestroyImmediate(holder);
    // Room for every copy to rest or play without growing the lists in a run.
    std::size_t total = 0;
    for (const Kept& k : state.kept) total += static_cast<std::size_t>(k.count);
    state.resting.reserve(total);
    state.playing.reserve(total);
    // Each resting copy moves into the scene in play when spawned: room there for all of them.
    if (engine::Scene* active = engine::World::Current().activeScene()) {
        active->ReserveRoots(static_cast<std::size_t>(active->rootCount()) + state.resting.size());
    }
}

void EffectPool::Rest(Destroyable& effect) {
    engine::GameObject& object = effect.gameObject();
    if (auto* particles = object.GetComponent<engine::ParticleSystem>()) particles->Stop(engine::ParticleSystemStopBehavior::StopEmittingAndClear);
    object.SetActive(false);
    // Resting copies outlive the scene that used them: the next run's bursts are ready.
    engine::GameObject::DontDestroyOnLoad(&object);
    State& state = Store();
    std::erase_if(state.playing, [&object](const Copy& c) { return c.object.Get() == &object; });
    state.resting.push_back({effect.Template(), engine::Ref<engine::GameObject>(&object)});
}

int EffectPool::RestingCount() {
    int alive = 0;
    for (const Copy& c : Store().resting) alive += c.object.Get() != nullptr ? 1 : 0;
    return alive;
}

int EffectPool::ShortfallCount() { return Store().shortfalls; }
