#pragma once
// EffectPool: keeps the played-out copies of effect templates (bursts that remove themselves) for
// the next request, so the bursts of a run are not built and destroyed one by one.

#include "platform/core/Math.h"
#include "platform/object/Ref.h"

#include <vector>

namespace engine {
class GameObject;
class Prefab;
}  // namespace engine

class Destroyable;

class EffectPool {
public:
    // A copy of `effect` at `position` (world, no rotation), playing from its start: a resting one
    // when there is one, else a fresh clone (given a Destroyable, so it can rest when played out).
    // Null when the template is missing.
    static engine::GameObject* Spawn(const engine::Prefab* effect, const engine::Vector3& position);
    // Builds resting copies of `effect` until `count` rest, so the first bursts of a run come from
    // the pool too. The copies wake (Awake, OnEnable) only when spawned.
    static void Prewarm(const engine::Prefab* effect, int count);
    // A spawned copy that has played out: it rests, inactive, until it is asked for again.
    static void Rest(Destroyable& effect);
    // Resting copies still alive (they rest in the persistent scene).
    static int RestingCount();

private:
    struct Resting {
        const engine::Prefab* effect = nullptr;
        engine::Ref<engine::GameObject> object;
        bool played = true;  // false for a prewarmed copy, which seeds itself when it first wakes
    };
    static std::vector<Resting>& Store();
};
