#pragma once
// TriggerPair: two colliders whose volumes meet, keyed by their instance ids (smaller first), with
// which side has been told of the enter (only a told side is told of the leave).

#include <cstdint>

namespace engine {
class Collider;
}

namespace engine::detail {

struct TriggerPair {
    std::uint64_t key = 0;
    Collider* a = nullptr;  // the collider with the smaller instance id
    Collider* b = nullptr;
    bool aTold = false;
    bool bTold = false;
    bool done = false;  // for a queued leave: already delivered

    Collider* Other(const Collider* c) const { return c == a ? b : a; }
    bool Told(const Collider* c) const { return c == a ? aTold : bTold; }
};

}  // namespace engine::detail
