#include <gtest/gtest.h>

#include "platform/render/Mesh.h"
#include "platform/render/RoundDetail.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {

// How far inside the true circle (radius 0.5) the cylinder's top rim falls between its vertices.
float OutlineShortfall(const Mesh& cylinder) {
    float nearest = 0.5f;
    for (const Vector3& a : cylinder.positions) {
        if (std::abs(a.y - 1.0f) > 1e-5f || glm::length(Vector2(a.x, a.z)) < 0.49f) continue;
        // The rim's neighbour of `a`: the nearest other rim vertex.
        float gap = 1e9f;
        Vector2 mid{0.0f};
        for (const Vector3& b : cylinder.positions) {
            if (std::abs(b.y - 1.0f) > 1e-5f || glm::length(Vector2(b.x, b.z)) < 0.49f) continue;
            const float d = glm::length(Vector2(a.x - b.x, a.z - b.z));
            if (d > 1e-5f && d < gap) {
                gap = d;
                mid = (Vector2(a.x, a.z) + Vector2(b.x, b.z)) * 0.5f;
            }
        }
        nearest = std::min(nearest, glm::length(mid));
    }
    return 0.5f - nearest;
}

}  // namespace

// Wherever a coarse level is chosen, its outline stays within a pixel of a circle on a phone (half
// height 500 pixels); a larger piece gets a finer level, never a coarser one.
TEST(RoundDetailTest, EachLevelLooksRoundWhereItIsChosen) {
    int previous = 0;
    for (float onScreen = 0.5f; onScreen > 0.001f; onScreen *= 0.97f) {
        const int level = RoundDetail::LevelFor(onScreen);
        ASSERT_GE(level, previous) << "at " << onScreen;
        ASSERT_LT(level, kPrimitiveDetails);
        previous = level;
        if (level == 0) continue;
        const float shortfall = OutlineShortfall(*Mesh::Primitive(PrimitiveType::Cylinder, level)) * 2.0f;
        EXPECT_LT(shortfall * onScreen * 500.0f, 1.0f) << "level " << level << " at " << onScreen;
    }
    EXPECT_EQ(previous, kPrimitiveDetails - 1) << "the smallest pieces get the coarsest form";
    EXPECT_EQ(RoundDetail::LevelFor(0.5f), 0);
}

// The outline is the tube, not the length: a long thin pole is as round as its girth.
TEST(RoundDetailTest, RoundRadiusIsTheOutlineNotTheLength) {
    const Matrix4 pole = glm::scale(Matrix4(1.0f), Vector3(0.2f, 6.0f, 0.2f));
    const Matrix4 oval = glm::scale(glm::rotate(Matrix4(1.0f), 1.0f, Vector3(0, 1, 0)), Vector3(0.4f, 2.0f, 1.0f));
    struct Case {
        PrimitiveType type;
        Matrix4 model;
        float radius;
    };
    const Case cases[] = {
        {PrimitiveType::Cylinder, pole, 0.1f}, {PrimitiveType::Capsule, pole, 0.1f},
        {PrimitiveType::Cone, pole, 0.1f},     {PrimitiveType::Torus, oval, 0.5f},
        {PrimitiveType::Sphere, pole, 3.0f},   {PrimitiveType::Sphere, oval, 1.0f},
        {PrimitiveType::Dome, oval, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(EnumName(c.type)));
        EXPECT_NEAR(RoundDetail::RoundRadius(c.type, c.model), c.radius, 1e-5f);
    }
}
