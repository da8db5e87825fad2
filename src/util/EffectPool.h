#pragma once
// EffectPool: keeps the played-out copies of effect templates (bursts that remove themselves) for
// the next request, so the bursts of a run are not built and destroyed one by one.

#include "platform/core/Math.h"
#include "platform/object/Ref.h"

#include <memory>
#include <vector>

namespace engine {
class GameObject;
class Prefab;
}  // namespace engine

class Destroyable;

class EffectPool {
public:
    // A copy of `effect` at `position` (world, no rotation), playing from its start: a resting one
    // when there is one; else, for a template the pool keeps a number of, its oldest playing copy
    // starts over (a running frame builds nothing); else a fresh clone (given a Destroyable, so it
    // can rest when played out). Null when the template is missing.
    static engine::GameObject* Spawn(const engine::Prefab* effect, const engine::Vector3& position);
    // Keeps `count` copies of `effect`, or as many as have shown at once since (up to twice
    // `count`): builds resting ones until that many rest or play, so the bursts of a run come from
    // the pool and the next run has what this one showed. Called out of a run (a scene's start).
    // The copies wake (Awake, OnEnable) only when spawned.
    static void Prewarm(const std::shared_ptr<engine::Prefab>& effect, int count);
    // A spawned copy that has played out: it rests, inactive, until it is asked for again.
    static void Rest(Destroyable& effect);
    // Resting copies still alive (they rest in the persistent scene).
    static int RestingCount();
    // Requests that restarted a copy while it still showed: the pool was short of copies.
    static int ShortfallCount();

private:
    struct Copy {
        const engine::Prefab* effect = nullptr;
        engine::Ref<engine::GameObject> object;
        bool played = true;  // false for a prewarmed copy, which seeds itself when it first wakes
    };
    // NOTE: weak, so that a template freed and another made at its address is not taken for it.
    struct Kept {
        std::weak_ptr<engine::Prefab> effect;
        int count = 0;      // copies to keep
        int mostShown = 0;  // the most copies that showed at once, a new one included
    };
    struct State {
        std::vector<Copy> resting;
        std::vector<Copy> playing;  // oldest first
        std::vector<Kept> kept;
        int shortfalls = 0;
    };
    static State& Store();
    static Kept* KeptFor(const engine::Prefab* effect);
    static engine::GameObject* TakeResting(const engine::Prefab* effect, bool& played);
    static int ShowingCount(const engine::Prefab* effect);
    static engine::GameObject* TakeOldestPlaying(const engine::Prefab* effect);
    static void Wake(engine::GameObject& copy, const engine::Vector3& position, bool reseed);
};
