/*
 * Feeds JSON field sets to a box, a ball and a body on one object, then checks the result twice.
 * The getters show that the values arrived, and a ray and the box's bounds show that the physics
 * world works with the new shape.
 */
#include <gtest/gtest.h>

#include "PhysicsTestSupport.h"

#include "platform/object/TypeRegistry.h"

using namespace physics_test;

// Asset fields reach the colliders through their setters, so a live volume takes the new shape.
TEST(PhysicsFieldsTest, AssetFieldsSetTheVolumes) {
    RegisterPhysicsTypes();
    RegisterPhysicsTypes();  // idempotent
    Rig rig;
    GameObject* go = GameObject::Create("Platform");
    auto* box = go->AddComponent<BoxCollider>();
    auto* ball = go->AddComponent<SphereCollider>();
    auto* body = go->AddComponent<Rigidbody>();
    FieldContext ctx("PlatformPrefab");
    const auto boxFields = Json::parse(R"({"center": [0, 1, 0], "size": [2, 4, 2], "isTrigger": true})");
    EXPECT_EQ(TypeRegistry::ReadFields(*box, boxFields, ctx, "Platform/BoxCollider"), 0);
    EXPECT_EQ(TypeRegistry::ReadFields(*ball, Json::parse(R"({"radius": 3, "center": [0, 0, 1]})"), ctx,
                                       "Platform/SphereCollider"),
              0);
    EXPECT_EQ(TypeRegistry::ReadFields(*body, Json::parse(R"({"isKinematic": true})"), ctx, "Platform/Rigidbody"), 0);
    EXPECT_EQ(box->center(), Vector3(0, 1, 0));
    EXPECT_EQ(box->size(), Vector3(2, 4, 2));
    EXPECT_TRUE(box->isTrigger());
    EXPECT_EQ(ball->radius(), 3.0f);
    EXPECT_TRUE(body->isKinematic);

    RaycastHit hit;
    // Both volumes lie under this ray. The box is met at y = 3, the ball 1 unit off its centre at
    // sqrt(9 - 1) = 2.83, so the box is nearer.
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 20, Physics::kAllLayers, hit));
    EXPECT_EQ(hit.collider, box);
    EXPECT_NEAR(hit.point.y, 3.0f, 1e-5f);  // centre 1 + half of 4
    EXPECT_NEAR(box->boundsMax().y, 3.0f, 1e-5f);
}
