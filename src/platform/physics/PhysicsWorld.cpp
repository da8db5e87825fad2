/*
 * Keeps a flat array of registered volumes, finds which of them meet in each fixed step and tells
 * both sides when they start or stop meeting. Shapes are stored relative to an anchor transform,
 * one group per anchor, so a translated anchor changes one offset and not every shape. A step
 * applies body moves, syncs shapes, collects pairs, merges them with the active ones, then sends
 * leaves and enters. Callbacks may disable or destroy colliders, so the dispatch code looks its
 * data up again after each message. Queries read the same groups, as of the last sync.
 */
#include "platform/physics/PhysicsWorld.h"

#include "platform/core/Log.h"
#include "platform/object/GameObject.h"
#include "platform/object/Scene.h"
#include "platform/object/Transform.h"
#include "platform/object/TransformChanges.h"
#include "platform/object/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/detail/Geometry.h"
#include "platform/physics/detail/TriggerMessages.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace engine {

namespace {

PhysicsWorld* g_instance = nullptr;

constexpr size_t kExpectedVolumes = 512;
constexpr size_t kExpectedBodies = 32;
constexpr size_t kExpectedPairs = 256;
constexpr size_t kExpectedGroups = 16;
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// The smaller id goes into the high half, so the order of the arguments does not matter: ids 7 and
// 3 give (3 << 32) | 7 either way. Keys are unique only while ids fit in 32 bits.
std::uint64_t PairKey(const Collider& a, const Collider& b) {
    const std::uint64_t ia = a.InstanceId();
    const std::uint64_t ib = b.InstanceId();
    return ia < ib ? (ia << 32) | ib : (ib << 32) | ia;
}

bool ValidLayer(int layer) { return layer >= 0 && layer < 32; }

// The range check comes first because shifting a 32-bit value by 32 or more, or by a negative
// count, is undefined.
bool InMask(std::uint32_t mask, int layer) { return ValidLayer(layer) && (mask & (1u << layer)) != 0; }

// Where a group's shapes are placed from: the anchor as it is now. NOTE: outside a sync this may be
// ahead of the group's offset; the shape then sits, like the rest of its group, as of the last sync.
Vector3 AnchorTranslation(const detail::AnchorGroup& g) {
    return g.anchor ? Vector3(g.anchor->localToWorldMatrix()[3]) : Vector3(0.0f);
}

// The group a volume on `t` belongs to: its nearest carrier's or root's, or the world group
// (nullptr) on a root.
Transform* AnchorOf(const Transform& t) { return t.carrierAbove(); }

// Survivors whose scene is gone or not loaded get no leave messages from DropPairsOf.
bool InLoadedScene(const Collider& c) {
    const Scene* scene = c.gameObject().scene();
    return scene && scene->isLoaded();
}

}  // namespace

PhysicsWorld::PhysicsWorld() {
    proxies_.reserve(kExpectedVolumes);
    placements_.reserve(kExpectedVolumes);
    bodies_.reserve(kExpectedBodies);
    bodyProxies_.reserve(kExpectedBodies);
    active_.reserve(kExpectedPairs);
    found_.reserve(kExpectedPairs);
    merged_.reserve(kExpectedPairs);
    leaves_.reserve(kExpectedPairs);
    enters_.reserve(kExpectedPairs);
    groups_.reserve(kExpectedGroups);
    groups_.emplace_back().used = true;  // the world group, always slot 0
    layerMatrix_.fill(~0u);
    if (g_instance) {
        Log::Error("a second PhysicsWorld was added and stays idle: the engine runs one; remove the extra "
                   "AddSystem<PhysicsWorld> call");
        return;
    }
    g_instance = this;
    // Journaling starts before existing volumes are adopted, so a transform that changes after its
    // shape was built still reaches the next sync.
    TransformChanges::SetJournaling(true);
    AdoptExisting();
}

PhysicsWorld::~PhysicsWorld() {
    // Colliders, transforms and bodies can outlive the world. Resetting their slots makes a later
    // OnDisable or destructor return early and not use a number that refers to nothing.
    for (detail::ColliderProxy& p : proxies_) {
        p.collider->proxyIndex_ = -1;
        p.collider->attachedBody_ = nullptr;
    }
    for (detail::ColliderProxy::Placement& p : placements_) p.transform->SetWatchSlot(-1);
    for (Rigidbody* b : bodies_) b->registered_ = false;
    // A world that never became the instance must not clear the pointer or stop the journaling of
    // the one that did.
    if (g_instance == this) {
        g_instance = nullptr;
        TransformChanges::SetJournaling(false);
    }
}

PhysicsWorld* PhysicsWorld::Instance() { return g_instance; }

// Volumes made before the service was added join it now.
void PhysicsWorld::AdoptExisting() {
    if (!World::Exists()) return;
    // Bodies go first, in a pass of their own: FindBody accepts only registered bodies, so a
    // collider visited before its body would start out unattached.
    GameObject::VisitWorld(
        [this](GameObject& go) {
            for (const auto& c : go.components()) {
                if (auto* body = ComponentCast<Rigidbody>(c.get()); body && body->isActiveAndEnabled()) AddBody(*body);
            }
            return true;
        },
        false);
    GameObject::VisitWorld(
        [this](GameObject& go) {
            for (const auto& c : go.components()) {
                if (auto* col = ComponentCast<Collider>(c.get()); col && col->isActiveAndEnabled()) Register(*col);
            }
            return true;
        },
        false);
}

// --- layers ----------------------------------------------------------------------------------

void PhysicsWorld::SetLayerCollision(int layerA, int layerB, bool collide) {
    if (!ValidLayer(layerA) || !ValidLayer(layerB)) {
        Log::Error("layer collision {}/{} ignored: layers are 0..31 (use LayerMask::NameToLayer)", layerA, layerB);
        return;
    }
    const auto a = static_cast<size_t>(layerA);
    const auto b = static_cast<size_t>(layerB);
    // Both rows are written to keep the matrix symmetric, so a lookup needs one row only.
    // Switching off layers 2 and 5 clears bit 5 in row 2 and bit 2 in row 5. Pairs already active
    // on these layers end in the next step, when TestPair no longer finds them.
    if (collide) {
        layerMatrix_[a] |= 1u << layerB;
        layerMatrix_[b] |= 1u << layerA;
    } else {
        layerMatrix_[a] &= ~(1u << layerB);
        layerMatrix_[b] &= ~(1u << layerA);
    }
}

bool PhysicsWorld::GetLayerCollision(int layerA, int layerB) const {
    // A false answer here also keeps an object with an invalid layer out of all trigger pairs.
    if (!ValidLayer(layerA) || !ValidLayer(layerB)) return false;
    return (layerMatrix_[static_cast<size_t>(layerA)] & (1u << layerB)) != 0;
}

// --- registration ----------------------------------------------------------------------------

Rigidbody* PhysicsWorld::FindBody(const Collider& collider) const {
    for (const GameObject* go = &collider.gameObject(); go != nullptr; go = go->ParentObject()) {
        for (const auto& c : go->components()) {
            if (auto* body = ComponentCast<Rigidbody>(c.get()); body && body->registered_) return body;
        }
    }
    return nullptr;
}

// Full rebuild from the world matrix `m`. The volume must already have a group and a slot, since
// the shape is stored relative to the group's anchor and the index entry is updated in place.
void PhysicsWorld::RebuildShape(int index, const Matrix4& m) {
    const auto i = static_cast<size_t>(index);
    detail::ColliderProxy& p = proxies_[i];
    detail::AnchorGroup& g = groups_[static_cast<size_t>(p.group)];
    const detail::WorldShape world = p.collider->MakeWorldShape(m);
    p.shape = detail::Shifted(world, -AnchorTranslation(g));
    // Kept for TranslateShape, which can then move the shape without calling MakeWorldShape again.
    p.centerOffset = world.center - Vector3(m[3]);
    p.boundsExtent = (world.bounds.max - world.bounds.min) * 0.5f;
    placements_[i].builtFrom = m;
    placements_[i].shapeChanged = false;
    g.index.Update(p.slot, p.shape.bounds);
}

// Offsets are kept from the last full build, so many small moves do not add up rounding errors.
void PhysicsWorld::TranslateShape(int index, const Matrix4& m) {
    const auto i = static_cast<size_t>(index);
    detail::ColliderProxy& p = proxies_[i];
    detail::AnchorGroup& g = groups_[static_cast<size_t>(p.group)];
    p.shape.center = (Vector3(m[3]) + p.centerOffset) - AnchorTranslation(g);
    p.shape.bounds = {p.shape.center - p.boundsExtent, p.shape.center + p.boundsExtent};
    placements_[i].builtFrom[3] = m[3];
    g.index.Update(p.slot, p.shape.bounds);
}

// --- groups and the transforms' lists ----------------------------------------------------------

void PhysicsWorld::JoinGroup(int index, Transform* anchor) {
    size_t at = groups_.size();
    for (size_t g = 0; g < groups_.size(); ++g) {
        if (groups_[g].used && groups_[g].anchor == anchor) {
            at = g;
            break;
        }
        // Remembers the first free slot but keeps searching, since the anchor's own group may come
        // later in the array.
        if (!groups_[g].used && at == groups_.size()) at = g;
    }
    if (at == groups_.size()) groups_.emplace_back();
    detail::AnchorGroup& g = groups_[at];
    if (!g.used) {
        g.used = true;
        g.anchor = anchor;
        g.offset = AnchorTranslation(g);
    }
    detail::ColliderProxy& p = proxies_[static_cast<size_t>(index)];
    p.group = static_cast<int>(at);
    p.slot = static_cast<int>(g.members.size());
    g.members.push_back(index);
    // The empty box is a placeholder; callers must follow with RebuildShape, or the volume is
    // indexed with the wrong bounds.
    g.index.Add(p.slot, detail::Aabb{});
}

// Removes by moving the last member into the hole. The index is told both numbers so that its
// slots stay in step with `members`.
void PhysicsWorld::LeaveGroup(int index) {
    detail::ColliderProxy& p = proxies_[static_cast<size_t>(index)];
    detail::AnchorGroup& g = groups_[static_cast<size_t>(p.group)];
    const int last = static_cast<int>(g.members.size()) - 1;
    g.index.Remove(p.slot, last);
    if (p.slot != last) {
        g.members[static_cast<size_t>(p.slot)] = g.members[static_cast<size_t>(last)];
        proxies_[static_cast<size_t>(g.members[static_cast<size_t>(p.slot)])].slot = p.slot;
    }
    g.members.pop_back();
    // A group without members is freed for another anchor. The world group has no anchor, so it
    // stays in use even when empty.
    if (g.members.empty() && g.anchor) {
        g.anchor = nullptr;
        g.used = false;
    }
    p.group = -1;
    p.slot = -1;
}

// Volumes on one transform form a singly linked list: watchSlot is the head, nextOnTransform the
// link, and a negative number the end. The volume must be on that list, as the walk to its
// predecessor does not check for the end.
void PhysicsWorld::Unlink(int index) {
    Transform& t = *placements_[static_cast<size_t>(index)].transform;
    const int next = proxies_[static_cast<size_t>(index)].nextOnTransform;
    if (t.watchSlot() == index) {
        t.SetWatchSlot(next);
        return;
    }
    int j = t.watchSlot();
    while (proxies_[static_cast<size_t>(j)].nextOnTransform != index) j = proxies_[static_cast<size_t>(j)].nextOnTransform;
    proxies_[static_cast<size_t>(j)].nextOnTransform = next;
}

// Proxy `from` takes the number `to`: what points at it follows.
void PhysicsWorld::Renumber(int from, int to) {
    Transform& t = *placements_[static_cast<size_t>(from)].transform;
    if (t.watchSlot() == from) {
        t.SetWatchSlot(to);
    } else {
        int j = t.watchSlot();
        while (proxies_[static_cast<size_t>(j)].nextOnTransform != from) j = proxies_[static_cast<size_t>(j)].nextOnTransform;
        proxies_[static_cast<size_t>(j)].nextOnTransform = to;
    }
    const detail::ColliderProxy& p = proxies_[static_cast<size_t>(from)];
    groups_[static_cast<size_t>(p.group)].members[static_cast<size_t>(p.slot)] = to;
    p.collider->proxyIndex_ = to;
}

void PhysicsWorld::Register(Collider& collider) {
    // Makes a repeated call harmless; a second entry would leave the first with no collider
    // pointing at it.
    if (collider.proxyIndex_ >= 0) return;
    detail::ColliderProxy p;
    p.collider = &collider;
    p.object = &collider.gameObject();
    p.body = FindBody(collider);
    p.trigger = collider.isTrigger_;
    detail::ColliderProxy::Placement placement;
    placement.transform = &collider.transform();

    const int index = static_cast<int>(proxies_.size());
    Transform& t = *placement.transform;
    // Pushes the volume onto the front of its transform's list; the old head, or a negative number
    // if there was none, becomes its link.
    p.nextOnTransform = t.watchSlot();
    t.SetWatchSlot(index);
    collider.attachedBody_ = p.body;
    collider.proxyIndex_ = index;
    proxies_.push_back(p);
    placements_.push_back(placement);
    // Needs the entry to be in proxies_ already, because JoinGroup writes the group and slot into
    // it.
    JoinGroup(index, AnchorOf(t));
    // Built now, so a query before the next sync already sees it.
    RebuildShape(index, t.localToWorldMatrix());
    if (p.body) bodyListDirty_ = true;
}

// Keeps the array dense by moving the last volume into the hole: with five volumes, removing
// number 1 turns number 4 into 1 and leaves four. Any proxy number held across this call may
// therefore be stale.
void PhysicsWorld::RemoveProxy(Collider& collider) {
    const int index = collider.proxyIndex_;
    const int last = static_cast<int>(proxies_.size()) - 1;
    // The body list holds proxy numbers: stale only when a body volume left or took a new number.
    if (proxies_[static_cast<size_t>(index)].body || proxies_[static_cast<size_t>(last)].body) bodyListDirty_ = true;
    // Both calls must see the old numbering, so they come before the renumbering. Unlinking first
    // also matters when the last volume sits on the same transform: its list no longer contains
    // `index` when Renumber walks it.
    Unlink(index);
    LeaveGroup(index);
    if (index != last) {
        Renumber(last, index);
        proxies_[static_cast<size_t>(index)] = proxies_[static_cast<size_t>(last)];
        placements_[static_cast<size_t>(index)] = placements_[static_cast<size_t>(last)];
    }
    proxies_.pop_back();
    placements_.pop_back();
    collider.proxyIndex_ = -1;
    collider.attachedBody_ = nullptr;
}

void PhysicsWorld::Unregister(Collider& collider) {
    if (collider.proxyIndex_ < 0) return;
    // The volume leaves the arrays before any message goes out, so a callback that queries the
    // world or disables this collider again finds it already gone.
    RemoveProxy(collider);
    DropPairsOf(collider, true);
}

void PhysicsWorld::Forget(Collider& collider) {
    if (collider.proxyIndex_ < 0) return;
    RemoveProxy(collider);
    DropPairsOf(collider, false);
}

// Leaves go out one at a time and the lists are searched afresh after each, because the
// survivor's callback may disable or destroy further colliders.
void PhysicsWorld::DropPairsOf(Collider& collider, bool sendLeaves) {
    const auto involves = [&](const detail::TriggerPair& p) { return p.a == &collider || p.b == &collider; };
    // The pair is copied and erased before its message is sent, so a nested call from the callback
    // cannot find it and report it twice.
    for (;;) {
        const auto it = std::find_if(active_.begin(), active_.end(), involves);
        if (it == active_.end()) break;
        const detail::TriggerPair pair = *it;
        active_.erase(it);
        Collider* survivor = pair.Other(&collider);
        // Only a side that heard the enter hears the leave, which keeps messages balanced. The
        // departing collider itself is told nothing.
        if (sendLeaves && pair.Told(survivor) && InLoadedScene(*survivor)) detail::SendTriggerExit(*survivor, collider);
    }
    // Covers a collider that goes away while DispatchLeaves is running: its waiting leaves are no
    // longer in active_. They are marked done and not erased, because that loop is walking the
    // same list by index.
    for (size_t i = 0; i < leaves_.size(); ++i) {
        detail::TriggerPair& pair = leaves_[i];
        if (pair.done || !involves(pair)) continue;
        pair.done = true;
        Collider* survivor = pair.Other(&collider);
        if (sendLeaves && pair.Told(survivor) && InLoadedScene(*survivor)) detail::SendTriggerExit(*survivor, collider);
    }
}

void PhysicsWorld::AddBody(Rigidbody& body) {
    if (body.registered_) return;
    body.registered_ = true;
    bodies_.push_back(&body);
    // Attachments are looked up at the next sync, so enabling many bodies costs one pass over the
    // volumes, not one for each body.
    attachmentsDirty_ = true;
}

void PhysicsWorld::RemoveBody(Rigidbody& body) {
    if (!body.registered_) return;
    body.registered_ = false;
    bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), &body), bodies_.end());
    // The pointers are cleared at once because the body may be destroyed before the next sync.
    // That sync then attaches these volumes to another registered body further up, if there is
    // one.
    for (detail::ColliderProxy& p : proxies_) {
        if (p.body != &body) continue;
        p.body = nullptr;
        p.collider->attachedBody_ = nullptr;
    }
    attachmentsDirty_ = true;
    bodyListDirty_ = true;
}

void PhysicsWorld::RefreshAttachments() {
    for (detail::ColliderProxy& p : proxies_) {
        p.body = FindBody(*p.collider);
        p.collider->attachedBody_ = p.body;
    }
    attachmentsDirty_ = false;
    // The body list is derived from the attachments, so it goes stale with them; SyncTransforms
    // relies on this by checking the two flags in this order.
    bodyListDirty_ = true;
}

void PhysicsWorld::RebuildBodyList() {
    bodyProxies_.clear();
    for (size_t i = 0; i < proxies_.size(); ++i) {
        if (proxies_[i].body) bodyProxies_.push_back(static_cast<int>(i));
    }
    bodyListDirty_ = false;
}

// The collider must be registered, as its slot is used unchecked; Collider::ShapeChanged makes
// sure of that. The same holds for TriggerFlagChanged and ShapeOf.
void PhysicsWorld::ShapeChanged(const Collider& collider) {
    placements_[static_cast<size_t>(collider.proxyIndex_)].shapeChanged = true;
    shapesDirty_ = true;
}

void PhysicsWorld::TriggerFlagChanged(const Collider& collider) {
    // Takes effect without a sync: queries read the flag directly, and pairs are judged by it in
    // the next step.
    proxies_[static_cast<size_t>(collider.proxyIndex_)].trigger = collider.isTrigger_;
}

detail::WorldShape PhysicsWorld::ShapeOf(const Collider& collider) const {
    const detail::ColliderProxy& p = proxies_[static_cast<size_t>(collider.proxyIndex_)];
    // Adds the offset of the last sync, not the anchor's present position, so the result agrees
    // with what queries test.
    return detail::Shifted(p.shape, groups_[static_cast<size_t>(p.group)].offset);
}

// --- the step --------------------------------------------------------------------------------

void PhysicsWorld::SyncTransforms() {
    if (attachmentsDirty_) RefreshAttachments();
    if (bodyListDirty_) RebuildBodyList();
    // The anchors first: the shapes re-placed below are kept relative to them.
    for (detail::AnchorGroup& g : groups_) {
        if (g.anchor) g.offset = AnchorTranslation(g);
    }
    TransformChanges::Drain([this](Transform& t) {
        // One transform can carry several volumes, and its journal entry stands for all of them.
        // Replace may change a volume's group but not its link, so following the list afterwards
        // is valid.
        for (int i = t.watchSlot(); i >= 0; i = proxies_[static_cast<size_t>(i)].nextOnTransform) Replace(i);
    });
    if (!shapesDirty_) return;
    shapesDirty_ = false;
    for (size_t i = 0; i < placements_.size(); ++i) {
        // Volumes already rebuilt through the journal have had their flag cleared, so this catches
        // only those whose shape changed while their transform stood still.
        if (placements_[i].shapeChanged) RebuildShape(static_cast<int>(i), placements_[i].transform->localToWorldMatrix());
    }
}

// A volume whose transform changed within its hierarchy, or moved to another one.
void PhysicsWorld::Replace(int index) {
    const detail::ColliderProxy::Placement& p = placements_[static_cast<size_t>(index)];
    Transform* anchor = AnchorOf(*p.transform);
    // After re-parenting the stored shape is relative to the wrong anchor, so the volume changes
    // groups and is rebuilt even if its world matrix is the same.
    if (groups_[static_cast<size_t>(proxies_[static_cast<size_t>(index)].group)].anchor != anchor) {
        LeaveGroup(index);
        JoinGroup(index, anchor);
        RebuildShape(index, p.transform->localToWorldMatrix());
        return;
    }
    const Matrix4& m = p.transform->localToWorldMatrix();
    // Many journaled volumes were only carried along by a parent: comparing is cheaper than rebuilding.
    if (p.shapeChanged) {
        RebuildShape(index, m);
    } else if (std::memcmp(&m, &p.builtFrom, sizeof(Matrix4)) != 0) {
        // The first three columns hold rotation and scale, the fourth the translation. The
        // comparison is by bytes, so 0 against -0 counts as a difference, which costs a needless
        // rebuild but gives no wrong shape.
        if (std::memcmp(&m, &p.builtFrom, 3 * sizeof(Vector4)) == 0) {
            TranslateShape(index, m);
        } else {
            RebuildShape(index, m);
        }
    }
}

// The order matters: moves must reach the transforms before the sync, and FindPairs needs the
// synced shapes and body list. MergePairs installs the new active set before any callback runs, so
// a collider removed by a callback is dropped from current data.
void PhysicsWorld::OnFixedStep() {
    for (size_t i = 0; i < bodies_.size(); ++i) {
        if (bodies_[i]->hasPendingMove()) bodies_[i]->ApplyPendingMove();
    }
    SyncTransforms();
    FindPairs();
    MergePairs();
    DispatchLeaves();
    DispatchEnters();
}

// `aShape` must already be in the frame of b's group, or the two shapes are compared at unrelated
// positions. Cheap tests come first, the exact overlap last.
void PhysicsWorld::TestPair(const detail::ColliderProxy& a, const detail::WorldShape& aShape,
                            const detail::ColliderProxy& b) {
    if (!a.trigger && !b.trigger) return;
    if (!GetLayerCollision(a.object->layer(), b.object->layer())) return;
    if (!aShape.bounds.Overlaps(b.shape.bounds)) return;
    if (!detail::Overlap(aShape, b.shape)) return;
    detail::TriggerPair pair;
    pair.key = PairKey(*a.collider, *b.collider);
    // Ordering the sides by id, as the key does, gives a pair the same `a` and `b` in each step,
    // so aTold and bTold keep referring to the same colliders.
    const bool aFirst = a.collider->InstanceId() < b.collider->InstanceId();
    pair.a = aFirst ? a.collider : b.collider;
    pair.b = aFirst ? b.collider : a.collider;
    found_.push_back(pair);
}

// Only volumes that move with a body can start a pair, so each body volume looks up what meets it
// on the z axis; a pair of two body volumes is taken from the lower slot only.
void PhysicsWorld::FindPairs() {
    found_.clear();
    for (const int bi : bodyProxies_) {
        const detail::ColliderProxy& a = proxies_[static_cast<size_t>(bi)];
        const Vector3& aOffset = groups_[static_cast<size_t>(a.group)].offset;
        for (detail::AnchorGroup& g : groups_) {
            if (!g.used) continue;
            // Takes the shape from its own group's frame into that of `g`. With a center at z 2,
            // an own offset of 10 and a group offset of 9, the world z is 12 and the result 3.
            const detail::WorldShape shape = detail::Shifted(a.shape, aOffset - g.offset);
            g.index.Query(shape.bounds.min.z, shape.bounds.max.z, [&](int slot) {
                const int j = g.members[static_cast<size_t>(slot)];
                if (j == bi) return;
                const detail::ColliderProxy& b = proxies_[static_cast<size_t>(j)];
                // Volumes of the same body never pair with each other. Of two volumes on different
                // bodies, both come up as `a`, and dropping j < bi leaves one pair, not two with
                // the same key.
                if (b.body) {
                    if (b.body == a.body || j < bi) return;
                }
                TestPair(a, shape, b);
            });
        }
    }
    // MergePairs walks this list in step with active_, and FindActive later searches it by
    // bisection; both need ascending keys.
    std::sort(found_.begin(), found_.end(),
              [](const detail::TriggerPair& x, const detail::TriggerPair& y) { return x.key < y.key; });
}

// Compares two lists sorted by key in one pass. With active keys 1, 4 and found keys 4, 6, pair 1
// leaves, 4 stays and 6 enters. The merged list comes out sorted, ready for the next step.
void PhysicsWorld::MergePairs() {
    merged_.clear();
    leaves_.clear();
    enters_.clear();
    size_t i = 0;
    size_t j = 0;
    while (i < active_.size() || j < found_.size()) {
        if (j == found_.size() || (i < active_.size() && active_[i].key < found_[j].key)) {
            // If neither side heard the enter, there is nothing to take back.
            if (active_[i].aTold || active_[i].bTold) leaves_.push_back(active_[i]);
            ++i;
        } else if (i == active_.size() || found_[j].key < active_[i].key) {
            merged_.push_back(found_[j]);
            enters_.push_back(found_[j].key);
            ++j;
        } else {
            // Keeps the old entry, not the newly found one, because it carries the told flags.
            merged_.push_back(active_[i]);
            ++i;
            ++j;
        }
    }
    std::swap(active_, merged_);
}

void PhysicsWorld::DispatchLeaves() {
    for (size_t i = 0; i < leaves_.size(); ++i) {
        if (leaves_[i].done) continue;
        // Set before sending, so that a callback which disables one of the two does not make
        // DropPairsOf report this leave again.
        leaves_[i].done = true;
        const detail::TriggerPair pair = leaves_[i];
        // The first message may destroy either collider; these references show afterwards whether
        // the raw pointers in `pair` can still be used.
        const Ref<Collider> a(pair.a);
        const Ref<Collider> b(pair.b);
        if (pair.aTold) detail::SendTriggerExit(*pair.a, *pair.b);
        // The b side is told only while it is still in the world, and `a` still exists.
        if (pair.bTold && b && pair.b->proxyIndex_ >= 0 && a) detail::SendTriggerExit(*pair.b, *pair.a);
    }
    leaves_.clear();
}

int PhysicsWorld::FindActive(std::uint64_t key) const {
    // Relies on active_ being sorted by key; erasing single pairs, as DropPairsOf does, keeps that
    // order.
    const auto it = std::lower_bound(active_.begin(), active_.end(), key,
                                     [](const detail::TriggerPair& p, std::uint64_t k) { return p.key < k; });
    return it != active_.end() && it->key == key ? static_cast<int>(it - active_.begin()) : -1;
}

void PhysicsWorld::DispatchEnters() {
    for (size_t e = 0; e < enters_.size(); ++e) {
        const std::uint64_t key = enters_[e];
        int at = FindActive(key);
        if (at < 0) continue;  // one side went away meanwhile
        // The flag is set before the message goes out. If a's callback disables `b`, DropPairsOf
        // then sees that `a` was told and sends it the matching leave, while `b` hears neither.
        active_[static_cast<size_t>(at)].aTold = true;
        Collider* a = active_[static_cast<size_t>(at)].a;
        Collider* b = active_[static_cast<size_t>(at)].b;
        detail::SendTriggerEnter(*a, *b);
        // The callback may have erased this or other pairs, so the old position is worthless. A
        // missing key means the pair ended, and the pointers to its colliders must not be used.
        at = FindActive(key);
        if (at < 0) continue;
        active_[static_cast<size_t>(at)].bTold = true;
        detail::SendTriggerEnter(*b, *a);
    }
    enters_.clear();
}

// --- queries ---------------------------------------------------------------------------------

bool PhysicsWorld::HitsTriggers(QueryTriggerInteraction q) const {
    return q == QueryTriggerInteraction::UseGlobal ? queriesHitTriggers_ : q == QueryTriggerInteraction::Collide;
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                           std::uint32_t layerMask, RaycastHit& hit, QueryTriggerInteraction triggers) {
    const float length = glm::length(direction);
    // The negated comparisons also reject NaN, which fails every ordered comparison. `hit` is left
    // untouched here, as on any miss.
    if (!(length > 1e-12f) || !(maxDistance >= 0.0f) || !std::isfinite(length)) return false;
    const Vector3 dir = direction / length;
    // A direction component of zero gives an infinite inverse, so SegmentHitsAabb has to cope with
    // infinities.
    const Vector3 inv{1.0f / dir.x, 1.0f / dir.y, 1.0f / dir.z};
    float minZ = origin.z;
    float maxZ = origin.z;
    // Handled apart because 0 * infinity is NaN for a ray without z movement. In the finite case
    // an origin z of 5, a dir.z of -0.5 and a distance of 10 give the range 0 to 5.
    if (std::isinf(maxDistance)) {
        if (dir.z < 0.0f) minZ = -kInfinity;
        if (dir.z > 0.0f) maxZ = kInfinity;
    } else {
        const float endZ = origin.z + dir.z * maxDistance;
        minZ = std::min(minZ, endZ);
        maxZ = std::max(maxZ, endZ);
    }
    const bool withTriggers = HitsTriggers(triggers);
    float best = maxDistance;
    bool found = false;
    for (detail::AnchorGroup& g : groups_) {
        if (!g.used) continue;
        const Vector3 from = origin - g.offset;  // the ray in the group's frame
        g.index.Query(minZ - g.offset.z, maxZ - g.offset.z, [&](int slot) {
            const detail::ColliderProxy& p = proxies_[static_cast<size_t>(g.members[static_cast<size_t>(slot)])];
            if ((p.trigger && !withTriggers) || !InMask(layerMask, p.object->layer())) return;
            // `best` shrinks with each hit, so later volumes beyond the nearest one so far fail
            // this cheap box test.
            if (!detail::SegmentHitsAabb(p.shape.bounds, from, inv, best)) return;
            detail::RayResult r;
            if (!detail::RayCast(p.shape, from, dir, best, r)) return;
            // On equal distances the volume found first stays. The check on `found` lets a first
            // hit at exactly maxDistance count.
            if (found && r.distance >= best) return;
            found = true;
            best = r.distance;
            hit.collider = p.collider;
            hit.distance = r.distance;
            hit.normal = r.normal;
            // Uses the world-space origin, not `from`. Distance and normal need no conversion,
            // since group frames differ from the world by a translation only.
            hit.point = origin + dir * r.distance;
        });
    }
    return found;
}

int PhysicsWorld::OverlapSphere(const Vector3& center, float radius, std::uint32_t layerMask,
                                std::vector<Collider*>& out, QueryTriggerInteraction triggers) {
    out.clear();
    // Rejects a negative or NaN radius after the buffer was cleared, so the caller sees an empty
    // result. A radius of zero is accepted.
    if (!(radius >= 0.0f)) return 0;
    const bool withTriggers = HitsTriggers(triggers);
    for (detail::AnchorGroup& g : groups_) {
        if (!g.used) continue;
        const Vector3 c = center - g.offset;  // the sphere in the group's frame
        const detail::Aabb box{c - Vector3(radius), c + Vector3(radius)};
        g.index.Query(box.min.z, box.max.z, [&](int slot) {
            const detail::ColliderProxy& p = proxies_[static_cast<size_t>(g.members[static_cast<size_t>(slot)])];
            if ((p.trigger && !withTriggers) || !InMask(layerMask, p.object->layer())) return;
            if (!p.shape.bounds.Overlaps(box) || !detail::OverlapsSphere(p.shape, c, radius)) return;
            // A volume belongs to one group only, so it is added at most once. The order follows
            // groups and their index, not distance.
            out.push_back(p.collider);
        });
    }
    return static_cast<int>(out.size());
}

}  // namespace engine
