/*
 * Generates the vertices and indices of simple solids and flat shapes, appending them to the mesh
 * the builder was given. Round shapes describe their outline as rows of radius, height and normal,
 * which Revolve sweeps about the y axis, with Disc closing open ends; flat shapes go through Face
 * or a grid. Vertices all pass through Vertex and triangles through Triangle, which settles the
 * winding from an outward direction. Triangle reads positions back from the mesh, so vertices must
 * be added before the triangles that name them.
 */
#include "platform/render/detail/PrimitiveBuilder.h"

#include <cmath>
#include <utility>

namespace engine::detail {

// Positions, normals and uvs grow together, so one index serves all three. It is 16 bits wide,
// which limits a mesh to 65536 vertices.
std::uint16_t PrimitiveBuilder::Vertex(const Vector3& p, const Vector3& n, const Vector2& uv) {
    mesh_.positions.push_back(p);
    mesh_.normals.push_back(n);
    mesh_.uvs.push_back(uv);
    return static_cast<std::uint16_t>(mesh_.positions.size() - 1);
}

void PrimitiveBuilder::Triangle(std::uint16_t a, std::uint16_t b, std::uint16_t c, const Vector3& outward) {
    const auto& p = mesh_.positions;
    // The cross product points to the side from which a, b, c run counter-clockwise; a negative
    // dot product means that this side faces inward.
    if (glm::dot(glm::cross(p[b] - p[a], p[c] - p[a]), outward) < 0.0f) std::swap(b, c);
    mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
}

// `u` and `v` reach from the centre to the edges, so they are half the sides' lengths; they also
// set the directions in which the texture coordinates grow.
void PrimitiveBuilder::Face(const Vector3& center, const Vector3& u, const Vector3& v, const Vector3& n) {
    const std::uint16_t a = Vertex(center - u - v, n, {0, 0});
    const std::uint16_t b = Vertex(center + u - v, n, {1, 0});
    const std::uint16_t c = Vertex(center + u + v, n, {1, 1});
    const std::uint16_t d = Vertex(center - u + v, n, {0, 1});
    Triangle(a, b, c, n);
    Triangle(a, c, d, n);
}

void PrimitiveBuilder::Box() {
    const float h = 0.5f;
    // Faces share no vertices, because a cube's corner needs a different normal for each of its
    // three faces: 6 faces of 4 make 24 vertices.
    Face({h, 0, 0}, {0, 0, h}, {0, h, 0}, {1, 0, 0});
    Face({-h, 0, 0}, {0, 0, -h}, {0, h, 0}, {-1, 0, 0});
    Face({0, h, 0}, {h, 0, 0}, {0, 0, h}, {0, 1, 0});
    Face({0, -h, 0}, {h, 0, 0}, {0, 0, -h}, {0, -1, 0});
    Face({0, 0, h}, {-h, 0, 0}, {0, h, 0}, {0, 0, 1});
    Face({0, 0, -h}, {h, 0, 0}, {0, h, 0}, {0, 0, -1});
}

void PrimitiveBuilder::Quad() { Face({0, 0, 0}, {0.5f, 0, 0}, {0, 0.5f, 0}, {0, 0, -1}); }

// A square 10 units wide, centred on the origin and facing up. `cells` must be at least 1, since
// it divides; 10 cells give 11 × 11 = 121 vertices and 200 triangles.
void PrimitiveBuilder::Plane(int cells) {
    const float size = 10.0f;
    const auto first = static_cast<std::uint16_t>(mesh_.positions.size());
    for (int z = 0; z <= cells; ++z) {
        for (int x = 0; x <= cells; ++x) {
            const float u = static_cast<float>(x) / static_cast<float>(cells);
            const float v = static_cast<float>(z) / static_cast<float>(cells);
            Vertex({(u - 0.5f) * size, 0, (v - 0.5f) * size}, {0, 1, 0}, {u, v});
        }
    }
    const int row = cells + 1;
    for (int z = 0; z < cells; ++z) {
        for (int x = 0; x < cells; ++x) {
            // With 10 cells a row holds 11 vertices, so the cell at z = 2, x = 3 has its corners
            // at first + 25, 26, 36 and 37.
            const auto i = static_cast<std::uint16_t>(first + z * row + x);
            const auto right = static_cast<std::uint16_t>(i + 1);
            const auto up = static_cast<std::uint16_t>(i + row);
            const auto diag = static_cast<std::uint16_t>(up + 1);
            Triangle(i, right, diag, {0, 1, 0});
            Triangle(i, diag, up, {0, 1, 0});
        }
    }
}

// A fan round a centre vertex. The rim gets vertices of its own with a flat normal, so the edge to
// a curved side stays sharp.
void PrimitiveBuilder::Disc(float y, float radius, int segments, bool up) {
    const Vector3 n{0, up ? 1.0f : -1.0f, 0};
    const std::uint16_t center = Vertex({0, y, 0}, n, {0.5f, 0.5f});
    for (int i = 0; i < segments; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
        const float c = std::cos(a);
        const float s = std::sin(a);
        Vertex({c * radius, y, s * radius}, n, {0.5f + 0.5f * c, 0.5f + 0.5f * s});
    }
    for (int i = 0; i < segments; ++i) {
        const auto a = static_cast<std::uint16_t>(center + 1 + i);
        // The modulo joins the last rim vertex to the first: with 8 segments, i = 7 gives center +
        // 8 and center + 1.
        const auto b = static_cast<std::uint16_t>(center + 1 + (i + 1) % segments);
        Triangle(center, a, b, n);
    }
}

// Lays one ring of vertices per profile row, then joins each row to the next. Rows may run up or
// down, since the normals decide the winding, so those must point out of the solid.
void PrimitiveBuilder::Revolve(const ProfilePoint* profile, int count, int segments) {
    const auto first = static_cast<std::uint16_t>(mesh_.positions.size());
    const int ring = segments + 1;  // the seam is doubled so that u runs 0..1
    for (int r = 0; r < count; ++r) {
        const ProfilePoint& pp = profile[r];
        for (int i = 0; i <= segments; ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(segments);
            const float c = std::cos(2.0f * kPi * u);
            const float s = std::sin(2.0f * kPi * u);
            const Vector3 n = glm::normalize(Vector3{c * pp.normal.x, pp.normal.y, s * pp.normal.x});
            Vertex({c * pp.radius, pp.y, s * pp.radius}, n, {u, pp.v});
        }
    }
    const auto& nrm = mesh_.normals;
    for (int r = 0; r + 1 < count; ++r) {
        for (int i = 0; i < segments; ++i) {
            const auto a = static_cast<std::uint16_t>(first + r * ring + i);
            const auto b = static_cast<std::uint16_t>(a + 1);
            const auto c = static_cast<std::uint16_t>(a + ring + 1);
            const auto d = static_cast<std::uint16_t>(a + ring);
            // Only the sign of a dot product with this sum matters, so it needs no normalizing.
            const Vector3 outward = nrm[a] + nrm[b] + nrm[c] + nrm[d];
            // A pole row has radius 0: its quads collapse to one triangle.
            if (profile[r].radius > 0.0f) Triangle(a, b, d, outward);
            // Triangle a, b, d has its edge on row r and b, c, d on row r + 1; the one whose edge
            // shrinks to a point at a pole is left out.
            if (profile[r + 1].radius > 0.0f) Triangle(b, c, d, outward);
        }
    }
}

void PrimitiveBuilder::Sphere(int segments, int rings) {
    std::vector<ProfilePoint> profile;
    profile.reserve(static_cast<size_t>(rings + 1));
    for (int k = 0; k <= rings; ++k) {
        const float t = kPi * static_cast<float>(k) / static_cast<float>(rings);
        // The poles are set to exactly 0 because the sine of a rounded pi need not be, and Revolve
        // tests the radius to drop collapsed triangles.
        const float radius = k == 0 || k == rings ? 0.0f : 0.5f * std::sin(t);
        profile.push_back({radius,
                           -0.5f * std::cos(t),
                           {std::sin(t), -std::cos(t)},
                           static_cast<float>(k) / static_cast<float>(rings)});
    }
    Revolve(profile.data(), static_cast<int>(profile.size()), segments);
}

void PrimitiveBuilder::Capsule(int segments, int ringsPerCap) {
    // Two hemispheres of radius 0.5 whose equators sit at y = ±0.5; the band between is the tube.
    std::vector<ProfilePoint> profile;
    profile.reserve(static_cast<size_t>(2 * (ringsPerCap + 1)));
    for (int cap = 0; cap < 2; ++cap) {
        for (int k = 0; k <= ringsPerCap; ++k) {
            // Both caps contain the equator: with 4 rings per cap, k = 4 of the lower and k = 0 of
            // the upper give t = pi/2, at y = -0.5 and 0.5. Revolve joins these two rows into the
            // tube.
            const float t = 0.5f * kPi * static_cast<float>(k + cap * ringsPerCap) / static_cast<float>(ringsPerCap);
            const bool pole = (cap == 0 && k == 0) || (cap == 1 && k == ringsPerCap);
            const float y = (cap == 0 ? -0.5f : 0.5f) - 0.5f * std::cos(t);
            // v follows height instead of the row number, so the equators fall at 0.25 and 0.75
            // and the texture is not squeezed on the tube.
            profile.push_back({pole ? 0.0f : 0.5f * std::sin(t), y, {std::sin(t), -std::cos(t)}, (y + 1.0f) * 0.5f});
        }
    }
    Revolve(profile.data(), static_cast<int>(profile.size()), segments);
}

void PrimitiveBuilder::Cylinder(int segments) {
    const ProfilePoint side[] = {{0.5f, -1.0f, {1, 0}, 0.0f}, {0.5f, 1.0f, {1, 0}, 1.0f}};
    Revolve(side, 2, segments);
    Disc(1.0f, 0.5f, segments, true);
    Disc(-1.0f, 0.5f, segments, false);
}

void PrimitiveBuilder::Cone(int segments) {
    // The side's normal leans up by the slope: radius 0.5 over a height of 2.
    const Vector2 slope = glm::normalize(Vector2(2.0f, 0.5f));
    // The tip has radius 0 but still gets a vertex per column, so each can carry the normal of its
    // own side.
    const ProfilePoint side[] = {{0.5f, -1.0f, slope, 0.0f}, {0.0f, 1.0f, slope, 1.0f}};
    Revolve(side, 2, segments);
    Disc(-1.0f, 0.5f, segments, false);
}

void PrimitiveBuilder::Dome(int segments, int rings) {
    std::vector<ProfilePoint> profile;
    profile.reserve(static_cast<size_t>(rings + 1));
    for (int k = 0; k <= rings; ++k) {
        const float t = 0.5f * kPi * static_cast<float>(k) / static_cast<float>(rings);
        // Runs from the equator at y = 0 up to the pole at y = 0.5, whose radius is forced to 0 as
        // in Sphere.
        profile.push_back({k == rings ? 0.0f : 0.5f * std::cos(t), 0.5f * std::sin(t), {std::cos(t), std::sin(t)},
                           static_cast<float>(k) / static_cast<float>(rings)});
    }
    Revolve(profile.data(), static_cast<int>(profile.size()), segments);
    Disc(0.0f, 0.5f, segments, false);
}

void PrimitiveBuilder::Torus(int segments, int tubeSegments) {
    // A circle of radius 0.1 about the ring of radius 0.4, revolved; the profile closes on itself.
    std::vector<ProfilePoint> profile;
    profile.reserve(static_cast<size_t>(tubeSegments + 1));
    for (int k = 0; k <= tubeSegments; ++k) {
        const float t = 2.0f * kPi * static_cast<float>(k) / static_cast<float>(tubeSegments);
        // With 4 tube segments the rows go from the inner rim (0.3, 0) through (0.4, -0.1), (0.5,
        // 0) and (0.4, 0.1) back to (0.3, 0). The first circle is repeated so that v can reach 1.
        profile.push_back({0.4f - 0.1f * std::cos(t), -0.1f * std::sin(t), {-std::cos(t), -std::sin(t)},
                           static_cast<float>(k) / static_cast<float>(tubeSegments)});
    }
    Revolve(profile.data(), static_cast<int>(profile.size()), segments);
}

}  // namespace engine::detail
