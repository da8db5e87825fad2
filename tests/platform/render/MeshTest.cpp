/*
 * Checks the built-in primitive meshes against a table of expected counts and bounds, and their
 * geometry against general rules. Mesh::Generate is used to examine a newly built mesh,
 * Mesh::Primitive to examine the shared one for a shape and level of detail. The table drives the
 * tests of size, of normals and winding, and of coarser levels, so a shape added to it is covered
 * by all three.
 */
#include <gtest/gtest.h>

#include "platform/render/Mesh.h"

#include <cmath>

using namespace engine;

namespace {

// Counts are those of the mesh generated without a detail argument; the bounds must hold at the
// coarser levels too.
struct PrimitiveCase {
    PrimitiveType type;
    int vertices;
    int triangles;
    Vector3 min;
    Vector3 max;
};

// The box has 24 vertices, not 8, as its 6 faces have 4 each and can so keep their own flat
// normals. The plane's 121 vertices equal an 11 by 11 grid, whose 10 by 10 cells of two triangles
// make 200.
const PrimitiveCase kPrimitives[] = {
    {PrimitiveType::Box, 24, 12, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {PrimitiveType::Sphere, 425, 720, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {PrimitiveType::Cylinder, 100, 96, {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
    {PrimitiveType::Capsule, 450, 768, {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
    {PrimitiveType::Plane, 121, 200, {-5.0f, 0.0f, -5.0f}, {5.0f, 0.0f, 5.0f}},
    {PrimitiveType::Quad, 4, 2, {-0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}},
    {PrimitiveType::Cone, 75, 48, {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
    {PrimitiveType::Dome, 250, 384, {-0.5f, 0.0f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {PrimitiveType::Torus, 325, 576, {-0.5f, -0.1f, -0.5f}, {0.5f, 0.1f, 0.5f}},
};

// The point a surface bulges away from: the origin, or for the torus the middle of its tube.
Vector3 Core(PrimitiveType type, const Vector3& p) {
    // For the torus, the bounds give an outer radius of 0.5 and a tube radius of 0.1, which puts
    // the middle of the tube 0.4 from the axis. A point at (0.5, 0, 0) has its core at (0.4, 0,
    // 0). A point on the axis has no direction to normalize, so the zero vector is returned as it
    // is.
    if (type != PrimitiveType::Torus) return Vector3(0.0f);
    const Vector3 flat(p.x, 0.0f, p.z);
    return glm::length(flat) > 0.0f ? glm::normalize(flat) * 0.4f : flat;
}

// Allows for rounding in each coordinate; the label tells which corner of the bounds was off.
void ExpectNear(const Vector3& a, const Vector3& b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-5f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-5f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-5f) << what;
}

}  // namespace

TEST(MeshTest, PrimitivesHaveTheirSizeAndCounts) {
    for (const auto& c : kPrimitives) {
        SCOPED_TRACE(std::string(EnumName(c.type)));
        const Mesh mesh = Mesh::Generate(c.type);
        EXPECT_EQ(mesh.vertexCount(), c.vertices);
        EXPECT_EQ(mesh.triangleCount(), c.triangles);
        EXPECT_EQ(mesh.normals.size(), mesh.positions.size());
        EXPECT_EQ(mesh.uvs.size(), mesh.positions.size());
        ExpectNear(mesh.bounds().min, c.min, "min");
        ExpectNear(mesh.bounds().max, c.max, "max");
    }
}

// Every shape bulges from its core (the origin, the torus's tube), so outward normals never point back towards it, and each
// triangle winds so that cross(b − a, c − a) agrees with its vertices' normals.
// Every level of detail of each shape.
TEST(MeshTest, NormalsPointOutwardAndTrianglesWindToThem) {
    for (const auto& c : kPrimitives)
    for (int detail = 0; detail < kPrimitiveDetails; ++detail) {
        SCOPED_TRACE(std::string(EnumName(c.type)) + " detail " + std::to_string(detail));
        const Mesh& mesh = *Mesh::Primitive(c.type, detail);
        for (size_t i = 0; i < mesh.positions.size(); ++i) {
            // ASSERT ends the test at the first bad vertex, where EXPECT could report hundreds
            // from one mistake. The trace above names the shape and level.
            ASSERT_NEAR(glm::length(mesh.normals[i]), 1.0f, 1e-4f) << "vertex " << i;
            // Zero is allowed because a flat shape through the origin gives it: on the plane, (5,
            // 0, 5) dot (0, 1, 0) is 0. The small negative margin is for rounding.
            ASSERT_GE(glm::dot(mesh.normals[i], mesh.positions[i] - Core(c.type, mesh.positions[i])), -1e-5f)
                << "vertex " << i;
        }
        for (size_t t = 0; t < mesh.indices.size(); t += 3) {
            const auto a = mesh.indices[t], b = mesh.indices[t + 1], c2 = mesh.indices[t + 2];
            // Has to come before the indices are used, since an index past the end would read
            // outside the arrays below.
            ASSERT_LT(std::max({a, b, c2}), mesh.positions.size());
            const Vector3 face =
                glm::cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c2] - mesh.positions[a]);
            // The cross product's length is twice the triangle's area. One with no area has no
            // facing, so it is reported as degenerate before the winding is judged.
            ASSERT_GT(glm::length(face), 1e-7f) << "degenerate triangle " << t / 3;
            // The sum is left unnormalized, as only the sign of the dot product counts.
            const Vector3 n = mesh.normals[a] + mesh.normals[b] + mesh.normals[c2];
            ASSERT_GT(glm::dot(face, n), 0.0f) << "triangle " << t / 3 << " faces inward";
        }
    }
}

TEST(MeshTest, FlatPrimitivesFaceTheirDocumentedWay) {
    for (const Vector3& n : Mesh::Generate(PrimitiveType::Plane).normals) EXPECT_EQ(n, Vector3(0, 1, 0));
    for (const Vector3& n : Mesh::Generate(PrimitiveType::Quad).normals) EXPECT_EQ(n, Vector3(0, 0, -1));
}

TEST(MeshTest, SharedPrimitiveIsMadeOnce) {
    const auto& a = Mesh::Primitive(PrimitiveType::Sphere);
    const auto& b = Mesh::Primitive(PrimitiveType::Sphere);
    // Compares pointers: two equal but separate meshes would fail.
    EXPECT_EQ(a.get(), b.get());
    EXPECT_NE(a.get(), Mesh::Primitive(PrimitiveType::Box).get());
}

// Pieces seen small are drawn coarse: the same size, fewer triangles at each level; flat shapes
// have no coarser form.
TEST(MeshTest, CoarsePrimitivesKeepTheShapesSizeInFewerTriangles) {
    for (const auto& c : kPrimitives)
    for (int detail = 1; detail < kPrimitiveDetails; ++detail) {
        SCOPED_TRACE(std::string(EnumName(c.type)) + " detail " + std::to_string(detail));
        const Mesh& coarse = *Mesh::Primitive(c.type, detail);
        ExpectNear(coarse.bounds().min, c.min, "min");
        ExpectNear(coarse.bounds().max, c.max, "max");
        const bool flat = c.type == PrimitiveType::Box || c.type == PrimitiveType::Plane || c.type == PrimitiveType::Quad;
        if (flat) {
            // The coarser levels must be the very same mesh object, not a copy with equal
            // contents.
            EXPECT_EQ(Mesh::Primitive(c.type, detail).get(), Mesh::Primitive(c.type).get());
        } else {
            // Strictly fewer than the previous level, so two levels with equal counts fail as
            // well.
            EXPECT_LT(coarse.triangleCount(), Mesh::Primitive(c.type, detail - 1)->triangleCount());
        }
    }
}
