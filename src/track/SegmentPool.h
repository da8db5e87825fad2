#pragma once
// SegmentPool: keeps dropped segments and the character figures stood on them, per template, to be
// laid again in place of fresh clones, and builds copies ahead of need a little at a time. Survives
// scene loads.
// NOTE: a free segment hangs, inactive and restored to its template's state, under the pool's
// inactive holder, and is in exactly one free entry.

#include "platform/core/Math.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"

#include <memory>
#include <span>
#include <vector>

namespace engine {
class GameObject;
class Prefab;
class Transform;
}  // namespace engine

class SegmentPool : public engine::Component {
    LANES_COMPONENT(SegmentPool)
public:
    // The live pool; nullptr before one is made.
    static SegmentPool* Instance();
    // The live pool, made on a persistent object of its own when there is none.
    static SegmentPool& Acquire();

    // A free copy of `prefab` hung under `parent` at `localPosition` and activated (its Awake and
    // OnEnable have run, as for a fresh clone); nullptr when none is free.
    engine::GameObject* Take(const engine::Prefab& prefab, engine::Transform& parent,
                             const engine::Vector3& localPosition);
    // Keeps a dropped segment (its pooled objects already handed back): deactivated, its tweens
    // killed, restored to its template's state. One that cannot be restored is destroyed.
    void Give(engine::GameObject& segment);
    // Gives `kept`'s object to the live pool (destroys it when there is none) and clears `kept`.
    static void Release(engine::Ref<engine::GameObject>& kept);
    // Builds one free copy of the first template of `wanted` that has fewer than `copies` free (one,
    // for those also in `once`); false once all have that many.
    bool BuildAhead(std::span<const std::shared_ptr<engine::Prefab>> wanted, int copies,
                    std::span<const std::shared_ptr<engine::Prefab>> once = {});
    int FreeCount(const engine::Prefab& prefab) const;
    // True when fewer than `copies` free copies of the prefab `copy` was built from are kept.
    bool Lacks(const engine::GameObject& copy, int copies) const;

    // The inactive holder of the free segments: what is built under it does not wake.
    engine::Transform& Shelf();

    bool ReceivesUpdates() const override { return false; }
    void OnDestroy() override;

private:

    struct FreeCopy {
        engine::Ref<engine::GameObject> object;
        const void* source = nullptr;  // InstanceReset::SourceOf the copy, so a count is no look-up
    };
    void Keep(engine::GameObject& copy);
    int CountFree(const void* source) const;

    std::vector<FreeCopy> _free;
    engine::Ref<engine::GameObject> _holder;

    static engine::Ref<SegmentPool> _instance;
};
