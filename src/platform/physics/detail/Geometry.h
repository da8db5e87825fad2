#pragma once
// Geometry: building world shapes from a transform and the exact overlap and ray tests on them.

#include "platform/physics/detail/WorldShape.h"

namespace engine::detail {

// NOTE: the matrix columns are orthonormalised, so a box under a rotated, non-uniformly scaled
// parent (a sheared box) is treated as the unsheared box with the same column lengths.
WorldShape MakeBox(const Matrix4& localToWorld, const Vector3& center, const Vector3& size);
// The radius grows with the largest axis of the lossy scale, so a squashed sphere stays a sphere.
WorldShape MakeSphere(const Matrix4& localToWorld, const Vector3& center, float radius);

// Touching counts as overlapping.
bool Overlap(const WorldShape& a, const WorldShape& b);
bool OverlapsSphere(const WorldShape& shape, const Vector3& center, float radius);
Vector3 ClosestPoint(const WorldShape& shape, const Vector3& point);

// `direction` is a unit vector. A ray that starts inside the shape does not hit it.
struct RayResult {
    float distance = 0.0f;
    Vector3 normal{0.0f};
};
bool RayCast(const WorldShape& shape, const Vector3& origin, const Vector3& direction, float maxDistance,
             RayResult& out);
// Quick reject of a segment against a box by slabs; `invDirection` may hold infinities.
bool SegmentHitsAabb(const Aabb& box, const Vector3& origin, const Vector3& invDirection, float maxDistance);

}  // namespace engine::detail
