#pragma once
// TweenManager: the service that owns the tween pools and steps every running tween once a frame,
// on scaled or real time. Add it with engine.AddSystem<TweenManager>(SystemOrder::Tweens).

#include "platform/object/EngineSystem.h"
#include "platform/object/ObjectRegistry.h"
#include "platform/object/Routine.h"
#include "platform/tween/Ease.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Object;
class Sequence;
class Tween;

class TweenManager final : public EngineSystem {
public:
    TweenManager();
    ~TweenManager() override;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    static TweenManager* Instance();

    // Steps with Time::deltaTime() (scaled tweens) and Time::unscaledDeltaTime() (realtime ones).
    void OnUpdate() override;
    // One step with explicit deltas, for tools that drive tweens without the engine loop.
    void Update(float scaledDelta, float unscaledDelta);

    // A fresh tween or sequence with the current defaults; Tweens is the friendlier way in.
    Tween& NewTween();
    Sequence& NewSequence();
    // Grows the pools up front so that making this many never allocates.
    void Reserve(std::size_t tweens, std::size_t sequences);

    // Kill the running (not nested) tweens matching; the count killed.
    int Kill(ObjectHandle target, bool complete);
    int KillById(int id, bool complete);
    int KillAll(bool complete);
    bool IsTweening(ObjectHandle target) const;

    // Settings every newly made tween starts with.
    TimeMode defaultTimeMode() const { return defaultTimeMode_; }
    void SetDefaultTimeMode(TimeMode mode) { defaultTimeMode_ = mode; }
    Ease defaultEase() const { return defaultEase_; }
    void SetDefaultEase(Ease ease) { defaultEase_ = ease; }

    // Live tweens and sequences that are not inside a sequence.
    int ActiveCount() const;
    // Pooled objects of both kinds, live or free.
    std::size_t PoolSize() const { return slots_.size(); }

    // The tween a handle names, or nullptr once it has died.
    Tween* Resolve(std::uint32_t slot, std::uint32_t generation) const;

private:
    friend class Tween;
    friend class Sequence;
    friend class TweenHandle;
    class BusyScope;

    struct Entry {
        Tween* tween = nullptr;
        std::uint32_t generation = 0;
    };
    // By slot: the neighbours in the list of the tweens on the same target, kept apart from the
    // tweens so that stepping them never loads it; `activation` orders them as the running list does.
    struct TargetLink {
        static constexpr std::uint32_t kNone = 0xffffffffu;
        std::uint32_t prev = kNone;
        std::uint32_t next = kNone;
        std::uint64_t activation = 0;
    };

    void GrowTweens(std::size_t count);
    void GrowSequences(std::size_t count);
    void AddSlot(Tween& t);
    void ReserveLists();
    Tween& Activate(Tween& t);
    bool IsStale(const Entry& e) const;
    void Compact();

    void Step(Tween& t, double delta);
    void Settle(Tween& t);
    void Release(Tween& t);
    void MarkDead(Tween& t);

    // Operations of Tween, with the care a callback calling them during a step needs.
    void KillTween(Tween& t, bool complete);
    void KillSilently(Tween& t);
    void CompleteTween(Tween& t, bool withCallbacks);
    void RestartTween(Tween& t);
    void Nest(Tween& child, Sequence& parent);
    // Moves `t` to the list of the tweens on `target`.
    void Retarget(Tween& t, ObjectHandle target);
    void FollowRegistryGrowth();

    template <class Match>
    int KillMatching(Match&& match, bool complete);

    // Grown a block at a time, so that tweens stepped one after another sit side by side.
    std::vector<std::unique_ptr<Tween[]>> tweenBlocks_;
    std::vector<std::unique_ptr<Sequence[]>> sequenceBlocks_;
    std::size_t tweenCount_ = 0;
    std::size_t sequenceCount_ = 0;
    std::vector<Tween*> slots_;
    std::vector<Tween*> freeTweens_;
    std::vector<Sequence*> freeSequences_;
    std::vector<Entry> active_;
    std::vector<TargetLink> links_;
    // By a target's ObjectHandle index: the slot of the first tween set on it (live or not yet
    // released), or kNone.
    std::vector<std::uint32_t> byTarget_;
    // What a kill is about to visit; a kill from a kill's callback stacks its own on top.
    std::vector<Entry> killing_;
    std::uint64_t activations_ = 0;
    std::size_t staleEntries_ = 0;
    // NOTE: while above 0 someone walks active_ by index; it may grow but must not be compacted.
    int walking_ = 0;
    TimeMode defaultTimeMode_ = TimeMode::Scaled;
    Ease defaultEase_ = Ease::OutQuad;
};

}  // namespace engine
