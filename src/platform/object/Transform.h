#pragma once
// Transform: an object's place in the hierarchy and in the world (position, rotation, scale).

#include "platform/core/Math.h"
#include "platform/object/Component.h"

#include <string_view>
#include <vector>

namespace engine {

class Transform final : public Component {
    LANES_COMPONENT(Transform)
public:
    Transform() = default;
    bool ReceivesUpdates() const override { return false; }

    const Vector3& localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& p);
    const Quaternion& localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& q);
    Vector3 localEulerAngles() const { return ToEulerDegrees(localRotation_); }
    void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(EulerDegrees(degrees)); }
    const Vector3& localScale() const { return localScale_; }
    void SetLocalScale(const Vector3& s);
    void SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 position() const;
    void SetPosition(const Vector3& p);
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
    Transform* GetChild(int index) const;
    // A path of child names separated by '/', as "Body/Spine01".
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    bool IsChildOf(const Transform& other) const;
    // '/'-separated names from the root down to this transform.
    std::string Path() const;

private:
    friend class GameObject;
    friend class World;
    void MarkDirty();
    void DetachFromParent();

    Vector3 localPosition_{0, 0, 0};
    Quaternion localRotation_{1, 0, 0, 0};
    Vector3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    // NOTE: a dirty transform has only dirty descendants; MarkDirty relies on it to stop early.
    mutable Matrix4 world_{1.0f};
    mutable Quaternion worldRotation_{1, 0, 0, 0};
    mutable bool dirty_ = true;
};

}  // namespace engine
