#include "util/EffectPool.h"

#include "platform/object/GameObject.h"
#include "platform/object/World.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/Prefab.h"
#include "util/Destroyable.h"

namespace {

constexpr std::size_t kExpectedResting = 16;
const engine::Quaternion kNoRotation(1.0f, 0.0f, 0.0f, 0.0f);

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
        store[i] = store.back();
        store.pop_back();
        engine::World& world = engine::World::Current();
        world.MoveToScene(*object, world.activeScene());
        object->transform().SetPositionAndRotation(position, kNoRotation);
        object->SetActive(true);
        // As a fresh clone would: a new seed for the burst, drawn from the game's generator.
        if (auto* particles = object->GetComponent<engine::ParticleSystem>()) particles->Reseed();
        return object;
    }
    engine::GameObject* clone = engine::Instantiate(*effect, position, kNoRotation);
    if (clone == nullptr) return nullptr;
    if (auto* destroyable = clone->GetComponent<Destroyable>()) destroyable->ReturnTo(effect);
    return clone;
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
