/*
 * Builds boxes and spheres in world space from a matrix, then answers overlap, closest-point and
 * ray questions about them. MakeBox and MakeSphere produce the shapes, while Overlap and RayCast
 * choose a test by shape kind. The tests lean on what the builders establish: box axes are unit
 * length and perpendicular, and half extents and radii are not negative. Nothing here keeps state,
 * and both volumes in a test must be given in the same frame.
 */
#include "platform/physics/detail/Geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::detail {

namespace {

constexpr float kTiny = 1e-12f;
// Keeps the separating-axis test sound when two box edges are parallel (their cross is ~0).
constexpr float kParallelSlack = 1e-6f;

Vector3 Column(const Matrix4& m, int i) { return Vector3(m[i]); }

// Needs a unit vector. The 0.9 limit avoids crossing with a nearly parallel axis: (1,0,0) is
// crossed with y and gives (0,0,1).
Vector3 AnyPerpendicular(const Vector3& a) {
    const Vector3 other = std::fabs(a.x) < 0.9f ? Vector3(1, 0, 0) : Vector3(0, 1, 0);
    return glm::normalize(glm::cross(a, other));
}

// Separating-axis test over 15 directions: three axes of each box and the nine cross products of
// their edges. The boxes are apart as soon as one direction shows a gap, so only a full pass
// returns true.
bool BoxBox(const WorldShape& a, const WorldShape& b) {
    float r[3][3];
    float absR[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            r[i][j] = glm::dot(a.axes[i], b.axes[j]);
            absR[i][j] = std::fabs(r[i][j]) + kParallelSlack;
        }
    }
    const Vector3 d = b.center - a.center;
    const float t[3] = {glm::dot(d, a.axes[0]), glm::dot(d, a.axes[1]), glm::dot(d, a.axes[2])};
    const Vector3& ea = a.halfExtents;
    const Vector3& eb = b.halfExtents;

    // Along a's own axes, rb is b's reach. Two aligned boxes with half extents of 1 and centres 2
    // apart give 2 against just over 2, so touching boxes stay overlapping.
    for (int i = 0; i < 3; ++i) {
        const float rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
        if (std::fabs(t[i]) > ea[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
        const float dist = std::fabs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]);
        if (dist > ra + eb[j]) return false;
    }
    // The cross products are not normalised: the distance and both reaches carry the same length
    // factor, so the comparison still holds.
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3;
        const int i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3;
            const int j2 = (j + 2) % 3;
            const float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
            const float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
            const float dist = std::fabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]);
            if (dist > ra + rb) return false;
        }
    }
    return true;
}

// Each axis gives the stretch of the ray between two opposite faces, and the box is hit where all
// three stretches overlap. From (0,0,-5) along +z, a box at the origin with half extents 0.5 is
// entered at 4.5 and left at 5.5.
bool RayBox(const WorldShape& box, const Vector3& origin, const Vector3& direction, float maxDistance,
            RayResult& out) {
    const Vector3 rel = origin - box.center;
    float tEnter = -std::numeric_limits<float>::infinity();
    float tExit = std::numeric_limits<float>::infinity();
    Vector3 normal{0.0f};
    for (int i = 0; i < 3; ++i) {
        const float o = glm::dot(rel, box.axes[i]);
        const float d = glm::dot(direction, box.axes[i]);
        const float h = box.halfExtents[i];
        // A ray parallel to these faces is between them for its whole length or not at all;
        // dividing by d would be meaningless.
        if (std::fabs(d) < kTiny) {
            if (std::fabs(o) > h) return false;
            continue;
        }
        float t1 = (-h - o) / d;
        float t2 = (h - o) / d;
        if (t1 > t2) std::swap(t1, t2);
        // The face entered last is the one hit, and its normal points against the ray.
        if (t1 > tEnter) {
            tEnter = t1;
            normal = d > 0.0f ? -box.axes[i] : box.axes[i];
        }
        tExit = std::min(tExit, t2);
        if (tEnter > tExit) return false;
    }
    if (tEnter < 0.0f || tEnter > maxDistance) return false;  // starts inside, behind, or too far
    out.distance = tEnter;
    out.normal = normal;
    return true;
}

// Takes the smaller root of t² + 2bt + c = 0, which relies on a unit direction. From (0,0,-5)
// along +z to a unit sphere at the origin, b = -5, c = 24 and disc = 1, so t = 4.
bool RaySphere(const WorldShape& s, const Vector3& origin, const Vector3& direction, float maxDistance,
               RayResult& out) {
    const Vector3 m = origin - s.center;
    const float b = glm::dot(m, direction);
    const float c = glm::dot(m, m) - s.radius * s.radius;
    if (c <= 0.0f) return false;  // starts inside
    if (b > 0.0f) return false;   // points away
    const float disc = b * b - c;
    if (disc < 0.0f) return false;
    const float t = -b - std::sqrt(disc);
    if (t > maxDistance) return false;
    out.distance = std::max(t, 0.0f);
    const Vector3 n = origin + direction * out.distance - s.center;
    const float len = glm::length(n);
    // With a zero radius the hit point is the centre itself, so the normal falls back to facing
    // the ray.
    out.normal = len > kTiny ? n / len : -direction;
    return true;
}

}  // namespace

WorldShape MakeBox(const Matrix4& m, const Vector3& center, const Vector3& size) {
    WorldShape s;
    s.kind = ShapeKind::Box;
    s.center = Vector3(m * Vector4(center, 1.0f));
    const Vector3 c0 = Column(m, 0);
    const Vector3 c1 = Column(m, 1);
    const Vector3 c2 = Column(m, 2);
    // The three lengths are independent, so their square roots overlap in the pipeline.
    const Vector3 len{std::sqrt(glm::dot(c0, c0)), std::sqrt(glm::dot(c1, c1)), std::sqrt(glm::dot(c2, c2))};

    // An axis scaled to zero has no direction, so a stand-by unit axis keeps the tests valid while
    // its half extent stays near zero.
    const Vector3 a0 = len.x > kTiny ? c0 / len.x : Vector3(1, 0, 0);
    Vector3 a1 = len.y > kTiny ? c1 / len.y : AnyPerpendicular(a0);
    if (std::fabs(glm::dot(a0, a1)) > 1e-5f) {  // sheared (or degenerate): make it square again
        // Removes the part of a1 that lies along a0. If the two were parallel nothing usable is
        // left, and any perpendicular will do.
        a1 -= glm::dot(a1, a0) * a0;
        const float l1 = glm::length(a1);
        a1 = l1 > 1e-6f ? a1 / l1 : AnyPerpendicular(a0);
    }
    s.axes[0] = a0;
    s.axes[1] = a1;
    // The third column gives only its length. A mirrored matrix may flip this axis, which changes
    // nothing for a box symmetric about its centre.
    s.axes[2] = glm::cross(a0, a1);
    // A size of (2,4,6) with column lengths (1,0.5,2) gives half extents (1,1,6).
    s.halfExtents = glm::abs(size) * 0.5f * len;

    // Adds up how far each box axis reaches along the world axes: a cube of half extent 1 turned
    // 45 degrees about z reaches about 1.414 in x and y.
    const Vector3 extent = glm::abs(s.axes[0]) * s.halfExtents.x + glm::abs(s.axes[1]) * s.halfExtents.y +
                           glm::abs(s.axes[2]) * s.halfExtents.z;
    s.bounds = {s.center - extent, s.center + extent};
    return s;
}

WorldShape MakeSphere(const Matrix4& m, const Vector3& center, float radius) {
    WorldShape s;
    s.kind = ShapeKind::Sphere;
    s.center = Vector3(m * Vector4(center, 1.0f));
    const float scale =
        std::max({glm::length(Column(m, 0)), glm::length(Column(m, 1)), glm::length(Column(m, 2))});
    s.radius = std::fabs(radius) * scale;
    s.halfExtents = Vector3(s.radius);
    s.bounds = {s.center - Vector3(s.radius), s.center + Vector3(s.radius)};
    return s;
}

// A point inside the shape comes back unchanged, up to rounding for a box, so its distance is
// zero.
Vector3 ClosestPoint(const WorldShape& shape, const Vector3& point) {
    if (shape.kind == ShapeKind::Sphere) {
        const Vector3 d = point - shape.center;
        const float len = glm::length(d);
        if (len <= shape.radius) return point;
        return shape.center + d * (shape.radius / len);
    }
    const Vector3 d = point - shape.center;
    Vector3 q = shape.center;
    for (int i = 0; i < 3; ++i) {
        const float h = shape.halfExtents[i];
        q += std::clamp(glm::dot(d, shape.axes[i]), -h, h) * shape.axes[i];
    }
    return q;
}

bool OverlapsSphere(const WorldShape& shape, const Vector3& center, float radius) {
    if (shape.kind == ShapeKind::Sphere) {
        const float r = shape.radius + radius;
        const Vector3 d = center - shape.center;
        return glm::dot(d, d) <= r * r;
    }
    const Vector3 d = center - ClosestPoint(shape, center);
    return glm::dot(d, d) <= radius * radius;
}

// Overlap is symmetric, so either sphere can take the query role and only two boxes need the
// separating-axis test.
bool Overlap(const WorldShape& a, const WorldShape& b) {
    if (a.kind == ShapeKind::Sphere) return OverlapsSphere(b, a.center, a.radius);
    if (b.kind == ShapeKind::Sphere) return OverlapsSphere(a, b.center, b.radius);
    return BoxBox(a, b);
}

bool RayCast(const WorldShape& shape, const Vector3& origin, const Vector3& direction, float maxDistance,
             RayResult& out) {
    return shape.kind == ShapeKind::Box ? RayBox(shape, origin, direction, maxDistance, out)
                                        : RaySphere(shape, origin, direction, maxDistance, out);
}

// Unlike RayCast, this accepts a segment that starts inside, because tMin begins at 0.
bool SegmentHitsAabb(const Aabb& box, const Vector3& origin, const Vector3& invDirection, float maxDistance) {
    float tMin = 0.0f;
    float tMax = maxDistance;
    for (int i = 0; i < 3; ++i) {
        // The ray does not advance on this axis. Multiplying would give NaN for an origin exactly
        // on a face (0 times infinity), so the range is checked directly.
        if (std::isinf(invDirection[i])) {
            if (origin[i] < box.min[i] || origin[i] > box.max[i]) return false;
            continue;
        }
        float t1 = (box.min[i] - origin[i]) * invDirection[i];
        float t2 = (box.max[i] - origin[i]) * invDirection[i];
        if (t1 > t2) std::swap(t1, t2);
        tMin = std::max(tMin, t1);
        tMax = std::min(tMax, t2);
        if (tMin > tMax) return false;
    }
    return true;
}

}  // namespace engine::detail
