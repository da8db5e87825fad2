/*
 * Stocks inactive copies of prefabs and hands them out again, matched by the source pointer that
 * InstanceReset reports both for a prefab and for its copies. Copies enter _free through Keep:
 * from Give, once a used one has been shelved and restored, or from BuildAhead, which clones at
 * most one per call under the Shelf. Take erases the entry and moves its object under the new
 * parent. Entries hold a Ref, so one whose object is gone reads as null and is passed over when
 * searching and counting.
 */
#include "track/SegmentPool.h"

#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/object/GameObject.h"
#include "platform/scene/InstanceReset.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/Prefab.h"
#include "platform/tween/Tweens.h"
#include "track/Segment.h"
#include "track/Spawner.h"

#include <algorithm>

engine::Ref<SegmentPool> SegmentPool::_instance;

namespace {
// Room for a copy of every template of a world, the segments in play and their figures, so giving
// back never grows.
constexpr size_t kReserve = 256;

// Out of play, what a copy's first lay would build: its animators' bindings, room under each
// spawn marker for the item it hangs there and under a segment for its coin trails.
void PrepareForPlay(engine::GameObject& go) {
    if (auto* animator = go.GetComponent<engine::Animator>()) animator->Prepare();
    if (auto* segment = go.GetComponent<Segment>()) segment->RoomForCoinTrails();
    if (go.GetComponent<Spawner>()) go.transform().ReserveChildren(go.ChildCount() + 1);
    for (int i = 0; i < go.ChildCount(); ++i) PrepareForPlay(*go.ChildAt(i));
}

void KillTweens(engine::GameObject& go) {
    engine::Tweens::Kill(&go);
    for (int i = 0; i < go.ChildCount(); ++i) KillTweens(*go.ChildAt(i));
}
}  // namespace

SegmentPool* SegmentPool::Instance() { return _instance.Get(); }

SegmentPool& SegmentPool::Acquire() {
    if (SegmentPool* pool = _instance.Get()) return *pool;
    engine::GameObject* object = engine::GameObject::Create("SegmentPool");
    engine::GameObject::DontDestroyOnLoad(object);
    auto* pool = object->AddComponent<SegmentPool>();
    pool->_free.reserve(kReserve);
    _instance = pool;
    return *pool;
}

void SegmentPool::OnDestroy() {
    // A pool that is not the registered one leaves _instance alone, so its end cannot unregister
    // the live pool.
    if (_instance.Get() == this) _instance.Reset();
}

engine::Transform& SegmentPool::Shelf() {
    // The holder is made on first use, and again should its object be gone, since the Ref then
    // reads null.
    if (engine::GameObject* holder = _holder.Get()) return holder->transform();
    // NOTE: inactive, so nothing built or kept under it wakes.
    engine::GameObject* holder = engine::GameObject::Create("Free", &transform());
    holder->SetActive(false);
    _holder = holder;
    return holder->transform();
}

engine::GameObject* SegmentPool::Take(const engine::Prefab& prefab, engine::Transform& parent,
                                      const engine::Vector3& localPosition) {
    const void* source = engine::InstanceReset::SourceOf(prefab);
    for (size_t i = 0; i < _free.size(); ++i) {
        if (_free[i].source != source) continue;
        engine::GameObject* segment = _free[i].object.Get();
        if (!segment) continue;
        // The entry goes before the copy wakes, so code that runs on activation and calls Take
        // again cannot be handed this same object.
        _free.erase(_free.begin() + static_cast<std::ptrdiff_t>(i));
        // Placed before it wakes, as a fresh clone is.
        segment->SetActive(false);
        segment->transform().SetParent(&parent, false);
        segment->transform().SetLocalPosition(localPosition);
        // Follows the template root's own flag, so a copy of a template saved inactive stays
        // asleep.
        segment->SetActive(prefab.root()->active);
        return segment;
    }
    return nullptr;
}

void SegmentPool::Give(engine::GameObject& segment) {
    segment.SetActive(false);
    // Killed before Restore, so that no running tween writes over the values Restore puts back.
    KillTweens(segment);
    segment.transform().SetParent(&Shelf(), false);
    if (!engine::InstanceReset::Restore(segment)) {
        // A piece of it went elsewhere (a pickup laid in the template went to its pool).
        engine::Object::Destroy(&segment);
        return;
    }
    Keep(segment);
}

void SegmentPool::Keep(engine::GameObject& copy) {
    _free.push_back({engine::Ref<engine::GameObject>(&copy), engine::InstanceReset::SourceOf(copy)});
}

void SegmentPool::Release(engine::Ref<engine::GameObject>& kept) {
    engine::GameObject* object = kept.Get();
    // Cleared up front, so the caller's Ref ends empty on each path, also when its object had
    // already gone.
    kept.Reset();
    if (object == nullptr) return;
    if (SegmentPool* pool = Instance()) {
        pool->Give(*object);
    } else {
        engine::Object::Destroy(object);
    }
}

bool SegmentPool::BuildAhead(std::span<const std::shared_ptr<engine::Prefab>> wanted, int copies,
                             std::span<const std::shared_ptr<engine::Prefab>> once) {
    for (const auto& prefab : wanted) {
        if (!prefab) continue;
        const bool single = std::find(once.begin(), once.end(), prefab) != once.end();
        // With copies at 3, a template also listed in `once` is passed over from its first free
        // copy on, others from their third. The min keeps a copies of 0 at 0 for both.
        if (FreeCount(*prefab) >= (single ? std::min(copies, 1) : copies)) continue;
        engine::InstantiateOptions options;
        options.parent = &Shelf();
        options.position = engine::Vector3{0.0f, 0.0f, 0.0f};
        options.worldSpace = false;
        if (engine::GameObject* copy = engine::InstantiateChecked(*prefab, options).root) {
            PrepareForPlay(*copy);
            Keep(*copy);
        }
        // Stops after one attempt, so the cost of a call is bounded by a single clone and its
        // preparation.
        return true;
    }
    return false;
}

int SegmentPool::FreeCount(const engine::Prefab& prefab) const {
    return CountFree(engine::InstanceReset::SourceOf(prefab));
}

bool SegmentPool::Lacks(const engine::GameObject& copy, int copies) const {
    const void* source = engine::InstanceReset::SourceOf(copy);
    // A copy without a known source is not lacking, whatever `copies` is: there is no template to
    // count against.
    return source != nullptr && CountFree(source) < copies;
}

int SegmentPool::CountFree(const void* source) const {
    int count = 0;
    for (const FreeCopy& free : _free) count += free.source == source && free.object.Get() ? 1 : 0;
    return count;
}
