#pragma once
// InstanceReset: puts a used, inactive prefab instance back into the state its prefab builds, so
// that it can be laid again in place of a fresh clone without building anything.

namespace engine {

class GameObject;
class Prefab;

class InstanceReset {
public:
    // `root` must be inactive in the hierarchy and built from a prefab. Restores, from the loaded
    // nodes, every object's placement and activity, every component's enabled flag and its plain
    // (number, boolean, text) fields, and re-arms the lifecycle, so the next activation runs Awake,
    // OnEnable and Start as for a fresh clone. Objects added under the instance at run time are
    // deactivated and destroyed. False, with nothing changed, when an object of the prefab has
    // gone from the instance (taken away or destroyed): such an instance cannot be reused.
    static bool Restore(GameObject& root);

    // True when every object the prefab builds is still in place under `root`.
    static bool IsWhole(const GameObject& root);
    // True when `root` is the root of an instance of `prefab`.
    static bool IsInstanceOf(const GameObject& root, const Prefab& prefab);
    // What IsInstanceOf compares, to be kept beside an instance and compared without a look-up:
    // equal for an instance root and its prefab; null for an object built from no prefab.
    static const void* SourceOf(const GameObject& root);
    static const void* SourceOf(const Prefab& prefab);
};

}  // namespace engine
