#pragma once
// AnchorGroup: the volumes hanging below one root or carrier transform (the anchor). Their shapes are
// kept relative to the anchor's world translation, so moving the anchor moves none of them. Volumes
// on root transforms themselves share the world group, which has no anchor.

#include "platform/core/Math.h"
#include "platform/physics/detail/ZAxisIndex.h"

#include <vector>

namespace engine {
class Transform;
}

namespace engine::detail {

struct AnchorGroup {
    // The members mirror the index's entries: room for as many as it has, so a group that fills up
    // in a run (a longer stretch of track) grows neither.
    AnchorGroup() { members.reserve(index.capacity()); }

    Transform* anchor = nullptr;  // nullptr for the world group
    bool used = false;            // false: free, kept for reuse
    Vector3 offset{0.0f};         // the anchor's world translation as of the last sync
    ZAxisIndex index;             // by slot
    std::vector<int> members;     // by slot: the proxy
};

// `shape` moved by `d`: the same volume seen from another group's frame.
inline WorldShape Shifted(const WorldShape& shape, const Vector3& d) {
    WorldShape s = shape;
    s.center += d;
    s.bounds.min += d;
    s.bounds.max += d;
    return s;
}

}  // namespace engine::detail
