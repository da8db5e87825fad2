#pragma once
// Instantiate: builds a prefab's objects, or clones a live object, into the running world.

#include "platform/core/Math.h"

#include <memory>
#include <optional>

namespace engine {

class GameObject;
class Prefab;
class Transform;

struct InstantiateOptions {
    Transform* parent = nullptr;
    // Unset: the prefab's (or the original's) own values, local to `parent`.
    std::optional<Vector3> position;
    std::optional<Quaternion> rotation;
    bool worldSpace = true;  // position and rotation are world values; false: local to `parent`
};

struct InstantiateResult {
    GameObject* root = nullptr;  // null only when there was nothing to build
    int errors = 0;              // faults logged while building (the object is built regardless)
};

// The clone is called "<name>(Clone)". Objects are built inactive, fields and references are set,
// then the clone is activated (Awake and OnEnable see every field), unless it was authored inactive.
InstantiateResult InstantiateChecked(const Prefab& prefab, const InstantiateOptions& options = {});
// Clones a live object. An object built from an asset is built again from the node it came from
// (its current name, tag, layer, activity and placement are kept for the clone's root; run-time
// changes below the root are not copied). An object made in code copies its hierarchy, names,
// tags, layers, activity and transforms only, and the components that could not be copied are
// listed in a warning.
InstantiateResult InstantiateChecked(GameObject& original, const InstantiateOptions& options = {});

GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
GameObject* Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
// A null prefab (a missing asset) logs an error and gives nullptr.
GameObject* Instantiate(const std::shared_ptr<Prefab>& prefab, Transform* parent = nullptr);
GameObject* Instantiate(const std::shared_ptr<Prefab>& prefab, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
GameObject* Instantiate(GameObject& original, Transform* parent = nullptr);
GameObject* Instantiate(GameObject& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

}  // namespace engine
