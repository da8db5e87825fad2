#pragma once
// ColliderProxy: the physics world's record of one registered collider, with its world shape as of
// the last sync. Its Placement (kept in a dense array of its own, read every sync) holds what the
// shape was built from, so unmoved volumes cost one comparison.

#include "platform/physics/detail/WorldShape.h"

namespace engine {
class Collider;
class GameObject;
class Rigidbody;
class Transform;
}  // namespace engine

namespace engine::detail {

struct ColliderProxy {
    struct Placement {
        Transform* transform = nullptr;
        Matrix4 builtFrom{1.0f};
        bool shapeChanged = true;  // a shape field was set since the last build
    };

    Collider* collider = nullptr;
    GameObject* object = nullptr;
    Rigidbody* body = nullptr;
    // NOTE: relative to the group's offset; the world shape is Shifted(shape, group offset).
    WorldShape shape;
    // From the last full build: a move that only translates re-places the shape with these.
    Vector3 centerOffset{0.0f};  // shape centre minus the transform's position
    Vector3 boundsExtent{0.0f};  // half the bounds' size
    bool trigger = false;
    int group = -1;            // its AnchorGroup
    int slot = -1;             // its number in that group
    int nextOnTransform = -1;  // the next proxy on the same transform (the transform's watch slot heads the list)
};

}  // namespace engine::detail
