/*
 * Keeps local placement as the truth and the world matrix as a cache refreshed on read. Setters
 * mark the transform and its descendants stale to a level, and localToWorldMatrix later rebuilds
 * up the parent chain, doing only the work that level needs. Beside this, counts of watched
 * transforms steer a walk that journals those whose placement relative to their carrier or root
 * changed. Hierarchy edits must keep the child lists, these counts and the world's root list in
 * step.
 */
#include "platform/object/Transform.h"

#include "platform/core/Log.h"
#include "platform/object/GameObject.h"
#include "platform/object/TransformChanges.h"
#include "platform/object/World.h"

#include <algorithm>

namespace engine {

Transform::~Transform() {
    // Leaves the journal while this object still exists, so no entry outlives it.
    if (journalAt_ >= 0) TransformChanges::Remove(*this);
}

void Transform::NoteRelativeChange() {
    if (watchedBelow_ == 0 || !TransformChanges::journaling()) return;
    // The journalAt_ test keeps a transform from being entered twice, however often it changes
    // while journaled.
    if (watchSlot_ >= 0 && journalAt_ < 0) TransformChanges::Add(*this);
    for (Transform* c : children_) c->NoteRelativeChange();
}

void Transform::SetWatchSlot(std::int32_t slot) {
    const bool was = watchSlot_ >= 0;
    watchSlot_ = slot;
    // Only crossing between watched and unwatched alters the counts: slot -1 to 5 adds one up to
    // the root, 5 to 7 adds nothing.
    if (was != (slot >= 0)) CountWatched(was ? -1 : 1);
}

void Transform::SetCarrier(bool carrier) {
    if (carrier_ == carrier) return;
    carrier_ = carrier;
    NoteRelativeChange();  // the watched ones below change whom they are kept relative to
}

// The search starts at the parent, so this transform's own carrier flag plays no part, and it ends
// at the root even if that is no carrier.
Transform* Transform::carrierAbove() const {
    Transform* t = parent_;
    if (t == nullptr) return nullptr;
    while (t->parent_ != nullptr && !t->carrier_) t = t->parent_;
    return t;
}

void Transform::CountWatched(std::int32_t delta) {
    for (Transform* t = this; t != nullptr; t = t->parent_) t->watchedBelow_ += delta;
}

void Transform::Invalidate(Staleness level) {
    dirty_ = level;
    TransformChanges::Note();
    // A pure move reaches the children as kParentTranslated, since their rotation and scale still
    // hold. MarkDirty stops at a child already that stale, whose own descendants are then marked
    // too.
    const Staleness below = level == kStale ? kStale : kParentTranslated;
    for (Transform* c : children_) c->MarkDirty(below);
}

const Matrix4& Transform::localToWorldMatrix() const {
    if (dirty_ != kFresh) Rebuild();
    return world_;
}

// NOTE: the same operations in the same order as the full product parent * T * R * S, so that a
// transform carried along by its parent gets bit for bit the matrix a full rebuild would give.
void Transform::Rebuild() const {
    // Asking the parent first freshens the whole chain above, so the parent's worldRotation_ can
    // be read directly further down.
    const Matrix4* parentWorld = parent_ != nullptr ? &parent_->localToWorldMatrix() : nullptr;
    if (dirty_ == kStale || parentWorld == nullptr) {
        const Matrix4 local = glm::translate(Matrix4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                              glm::scale(Matrix4(1.0f), localScale_);
        if (parentWorld != nullptr) {
            const Matrix4& p = *parentWorld;
            world_ = p * local;
            // Kept so that a later parent move needs one addition. With a parent at x 10 and scale
            // 2, local x 3 gives carried 6 and world 16; once the parent is at 20, 6 + 20 gives
            // 26.
            carried_ = p[0] * local[3][0] + p[1] * local[3][1] + p[2] * local[3][2];
            worldRotation_ = parent_->worldRotation_ * localRotation_;
        } else {
            world_ = local;
            worldRotation_ = localRotation_;
        }
    } else {
        const Matrix4& p = *parentWorld;
        if (dirty_ == kMoved) {
            // What glm::translate makes of the position (it turns -0 into +0).
            const Vector4 t(localPosition_.x + 0.0f, localPosition_.y + 0.0f, localPosition_.z + 0.0f, 1.0f);
            carried_ = p[0] * t[0] + p[1] * t[1] + p[2] * t[2];
        }
        world_[3] = carried_ + p[3] * 1.0f;
    }
    dirty_ = kFresh;
}

Matrix4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

void Transform::NoteMoved() {
    if (parent_ && !carrier_) {
        NoteRelativeChange();
    } else if (watchSlot_ >= 0 && journalAt_ < 0 && TransformChanges::journaling()) {
        // A root's or carrier's own volumes are placed relative to what is above; its children's are not.
        TransformChanges::Add(*this);
    }
}

// Setting what is already there changes nothing: animators and billboards write unchanged values
// every frame, and marking a hierarchy stale walks all of it.
void Transform::SetLocalScale(const Vector3& s) {
    if (SameBits(s, localScale_)) return;
    localScale_ = s;
    MarkDirty();
    NoteRelativeChange();
}

void Transform::SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q) {
    // Normalized before comparing, because the stored rotation is normalized too. Both values are
    // written before one MarkDirty, so the hierarchy is walked once.
    const Quaternion n = glm::normalize(q);
    if (SameBits(p, localPosition_) && SameBits(n, localRotation_)) return;
    localPosition_ = p;
    localRotation_ = n;
    MarkDirty();
    NoteRelativeChange();
}

Vector3 Transform::position() const { return Vector3(localToWorldMatrix()[3]); }

// Needs a parent; SetPosition checks for one before calling.
void Transform::SetPositionUnderParent(const Vector3& p) {
    SetLocalPosition(Vector3(parent_->worldToLocalMatrix() * Vector4(p, 1.0f)));
}

Quaternion Transform::rotation() const {
    // Called for its effect: it brings worldRotation_ up to date.
    localToWorldMatrix();
    return worldRotation_;
}

void Transform::SetRotation(const Quaternion& q) {
    if (parent_) {
        // World rotation is parent times local, so the parent's part is undone on the left: a
        // parent turned 90 degrees about y and a wanted 120 leave 30.
        SetLocalRotation(glm::inverse(parent_->rotation()) * q);
    } else {
        SetLocalRotation(q);
    }
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

Vector3 Transform::lossyScale() const {
    // The lengths of the matrix's axis columns include the ancestors' scales but lose the sign: a
    // scale of -2 reads as 2.
    const Matrix4& m = localToWorldMatrix();
    return {glm::length(Vector3(m[0])), glm::length(Vector3(m[1])), glm::length(Vector3(m[2]))};
}

Vector3 Transform::TransformPoint(const Vector3& p) const { return Vector3(localToWorldMatrix() * Vector4(p, 1.0f)); }

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    return Vector3(worldToLocalMatrix() * Vector4(p, 1.0f));
}

Vector3 Transform::TransformDirection(const Vector3& d) const { return rotation() * d; }

void Transform::DetachFromParent() {
    if (!parent_) return;
    // The ancestors lose this subtree's count while parent_ still leads to them; SetParent adds it
    // again under the new parent.
    if (watchedBelow_ != 0) parent_->CountWatched(-watchedBelow_);
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // A cycle would make the walks along parent_ endless.
    if (newParent == this || (newParent && newParent->IsChildOf(*this))) {
        Log::Error("cannot parent '{}' under '{}': it would make a cycle in the hierarchy", name(),
                   newParent->name());
        return;
    }
    // Read before the links change, as these go through the old parent.
    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();
    const Vector3 worldScale = lossyScale();

    World& world = World::Current();
    Scene* oldScene = gameObject().scene();
    if (!parent_) world.RemoveRoot(gameObject());
    DetachFromParent();
    if (newParent) {
        parent_ = newParent;
        newParent->children_.push_back(this);
        if (watchedBelow_ != 0) newParent->CountWatched(watchedBelow_);
    } else {
        world.AddRoot(gameObject(), oldScene);
    }
    if (worldPositionStays) {
        // Expresses the old world placement in the new parent's space: world x 10 under an
        // unrotated parent at 4 with scale 2 becomes local 3.
        localPosition_ = parent_ ? Vector3(parent_->worldToLocalMatrix() * Vector4(worldPos, 1.0f)) : worldPos;
        localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * worldRot) : worldRot;
        if (parent_) {
            const Vector3 ps = parent_->lossyScale();
            // An axis the parent has scaled to zero gets local scale 0 in place of a division by
            // zero.
            localScale_ = {ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                           ps.z != 0 ? worldScale.z / ps.z : 0};
        } else {
            localScale_ = worldScale;
        }
    }
    dirty_ = kFresh;  // force the full propagation below
    MarkDirty();
    NoteRelativeChange();
    world.RefreshActivation(gameObject());
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

// Each part is matched against direct children only, and the first match is followed without
// backtracking to a later sibling of the same name. An empty path returns this transform; a
// missing part returns nullptr.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty() && current) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : current->children_) {
            if (c->name() == part) {
                next = c;
                break;
            }
        }
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    const auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // Clamped after removal, so index is the final place: in A, B, C, moving A to 2 gives B, C, A.
    // The huge index from SetAsLastSibling lands at the end here.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

bool Transform::IsChildOf(const Transform& other) const {
    // The walk starts at this transform, so it counts as a child of itself.
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == &other) return true;
    }
    return false;
}

std::string Transform::Path() const {
    std::string path = name();
    // Names are put in front while climbing, so the root's name comes first, whereas Find expects
    // a path that starts below the transform it is called on.
    for (const Transform* t = parent_; t; t = t->parent_) path = t->name() + "/" + path;
    return path;
}

}  // namespace engine
