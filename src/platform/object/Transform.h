#pragma once
// Transform: an object's place in the hierarchy and in the world (position, rotation, scale).

#include "platform/core/Math.h"
#include "platform/object/Component.h"

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace engine {

class Transform final : public Component {
    LANES_COMPONENT(Transform)
public:
    Transform() = default;
    ~Transform() override;
    bool ReceivesUpdates() const override { return false; }

    const Vector3& localPosition() const { return localPosition_; }
    // Inline: tweens and movers write positions by the thousand each frame.
    [[gnu::always_inline]] void SetLocalPosition(const Vector3& p) {
        if (SameBits(p, localPosition_)) return;
        localPosition_ = p;
        MarkDirty(kMoved);
        if (watchedBelow_ != 0) NoteMoved();
    }
    const Quaternion& localRotation() const { return localRotation_; }
    // Inline: spinning models turn by the dozen each frame.
    [[gnu::always_inline]] void SetLocalRotation(const Quaternion& q) {
        const Quaternion n = glm::normalize(q);
        if (SameBits(n, localRotation_)) return;
        localRotation_ = n;
        MarkDirty();
        if (watchedBelow_ != 0) NoteRelativeChange();
    }
    Vector3 localEulerAngles() const { return ToEulerDegrees(localRotation_); }
    void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(EulerDegrees(degrees)); }
    const Vector3& localScale() const { return localScale_; }
    void SetLocalScale(const Vector3& s);
    void SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 position() const;
    void SetPosition(const Vector3& p) {
        if (parent_) {
            SetPositionUnderParent(p);
        } else {
            SetLocalPosition(p);
        }
    }
    Quaternion rotation() const;
    void SetRotation(const Quaternion& q);
    Vector3 eulerAngles() const { return ToEulerDegrees(rotation()); }
    void SetEulerAngles(const Vector3& degrees) { SetRotation(EulerDegrees(degrees)); }
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);
    Vector3 lossyScale() const;

    const Matrix4& localToWorldMatrix() const;
    Matrix4 worldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const;
    Vector3 forward() const { return TransformDirection({0, 0, 1}); }
    Vector3 right() const { return TransformDirection({1, 0, 0}); }
    Vector3 up() const { return TransformDirection({0, 1, 0}); }

    void Translate(const Vector3& worldDelta) { SetPosition(position() + worldDelta); }

    Transform* parent() const { return parent_; }
    // Keeps the world placement when `worldPositionStays`, else keeps the local values.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform& root();
    int childCount() const { return static_cast<int>(children_.size()); }
    // Room for `count` children in all, so that hanging them later makes no heap call.
    void ReserveChildren(int count) { children_.reserve(static_cast<size_t>(count)); }
    Transform* GetChild(int index) const;
    // A path of child names separated by '/', as "Body/Spine01".
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    bool IsChildOf(const Transform& other) const;
    // '/'-separated names from the root down to this transform.
    std::string Path() const;

    // A number a watcher (the physics world) keeps here to find what it has on this transform; -1
    // unwatched. Watched transforms are journaled in TransformChanges.
    std::int32_t watchSlot() const { return watchSlot_; }
    void SetWatchSlot(std::int32_t slot);
    // A carrier moves what hangs under it as a whole, as a root does: watchers keep its subtree
    // relative to it, so moving it journals none of that subtree (a moving track under a still parent).
    bool isCarrier() const { return carrier_; }
    void SetCarrier(bool carrier);
    // The nearest carrier or root above this transform; nullptr on a root.
    Transform* carrierAbove() const;

private:
    friend class GameObject;
    friend class World;
    friend class TransformChanges;
    // How much of the cached world placement is stale, least first. A level covers the ones below.
    enum Staleness : std::uint8_t {
        kFresh = 0,
        kParentTranslated = 1,  // only an ancestor's translation changed: shift the translation
        kMoved = 2,             // the own position changed too: redo the translation only
        kStale = 3,             // rotation, scale or the parent changed: rebuild
    };
    // Bit for bit, so that -0 for +0 still counts as a change: the matrices differ in their zeros.
    // NOTE: component by component, never through the whole value's memory: a value just computed
    // in registers would be glued together on the stack first, and reading it back stalls.
    [[gnu::always_inline]] static std::uint32_t Bits(float v) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &v, sizeof(bits));
        return bits;
    }
    [[gnu::always_inline]] static bool SameBits(const Vector3& a, const Vector3& b) {
        return ((Bits(a.x) ^ Bits(b.x)) | (Bits(a.y) ^ Bits(b.y)) | (Bits(a.z) ^ Bits(b.z))) == 0;
    }
    [[gnu::always_inline]] static bool SameBits(const Quaternion& a, const Quaternion& b) {
        return ((Bits(a.x) ^ Bits(b.x)) | (Bits(a.y) ^ Bits(b.y)) | (Bits(a.z) ^ Bits(b.z)) |
                (Bits(a.w) ^ Bits(b.w))) == 0;
    }
    // Inline: the common case, already that stale, costs no call.
    void MarkDirty(Staleness level = kStale) {
        if (dirty_ < level) Invalidate(level);
    }
    void Invalidate(Staleness level);
    // Tells watchers this one's position changed.
    void NoteMoved();
    void SetPositionUnderParent(const Vector3& p);
    void Rebuild() const;
    void DetachFromParent();
    // This transform and all below it moved relative to their root.
    void NoteRelativeChange();
    // Adds `delta` watched transforms to the count of this one and every ancestor.
    void CountWatched(std::int32_t delta);

    // NOTE: laid out by use: a position write reads only the first line's worth below.
    Vector3 localPosition_{0, 0, 0};
    // NOTE: the descendants of a stale transform are stale at least kParentTranslated (kStale under
    // kStale); MarkDirty relies on it to stop early.
    mutable Staleness dirty_ = kStale;
    bool carrier_ = false;
    std::int32_t watchSlot_ = -1;
    // NOTE: the watched transforms in this subtree, this one included; a change walks only where it
    // is not zero.
    std::int32_t watchedBelow_ = 0;
    std::int32_t journalAt_ = -1;  // its place in the TransformChanges journal, -1 when not in it
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Quaternion localRotation_{1, 0, 0, 0};
    Vector3 localScale_{1, 1, 1};
    mutable Matrix4 world_{1.0f};
    mutable Quaternion worldRotation_{1, 0, 0, 0};
    // The parent's rotation and scale applied to the local position: the world translation less the
    // parent's, so a carried transform only adds the parent's new translation.
    mutable Vector4 carried_{0.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace engine
