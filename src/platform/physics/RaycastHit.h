#pragma once
// RaycastHit: where a ray met a collider first.

#include "platform/core/Math.h"

namespace engine {

class Collider;

struct RaycastHit {
    Vector3 point{0.0f};
    Vector3 normal{0.0f};
    float distance = 0.0f;
    Collider* collider = nullptr;
};

}  // namespace engine
