/*
 * Checks how transforms combine, convert and pass on placement, parentage and activity through a
 * hierarchy. World values are compared within a tolerance after local values or parents change,
 * while two tests compare exact bits or the global change stamp, because there the smallest
 * difference matters. Objects are created under the fixture's engine, a new one for each test.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/object/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/object/TransformChanges.h"

#include <cstring>

using namespace engine;

namespace {

// Compares each axis by itself, so a failure names the axis that is off.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class TransformTest : public ::testing::Test {
protected:
    Engine engine;
};

}  // namespace

TEST_F(TransformTest, WorldPlacementComposesThroughTheHierarchy) {
    auto* parent = GameObject::Create("parent");
    auto* child = GameObject::Create("child", &parent->transform());
    parent->transform().SetLocalPosition({10, 0, 0});
    parent->transform().SetLocalEulerAngles({0, 90, 0});
    parent->transform().SetLocalScale({2, 2, 2});
    child->transform().SetLocalPosition({0, 0, 1});
    // Yaw 90 turns +z into +x; scale 2 doubles the offset.
    ExpectNear(child->transform().position(), {12, 0, 0});
    // Takes a world position and works back to the local one: minus the parent's (10, 0, 0) leaves
    // (0, 4, 0), the yaw does not touch y, and dividing by scale 2 gives (0, 2, 0).
    child->transform().SetPosition({10, 4, 0});
    ExpectNear(child->transform().localPosition(), {0, 2, 0});
    ExpectNear(child->transform().lossyScale(), {2, 2, 2});
    // Moving the parent moves the cached child.
    parent->transform().SetLocalPosition({0, 0, 0});
    ExpectNear(child->transform().position(), {0, 4, 0});
}

TEST_F(TransformTest, SetParentKeepsWorldOrLocalPlacement) {
    auto* a = GameObject::Create("a");
    auto* b = GameObject::Create("b");
    a->transform().SetPosition({5, 0, 0});
    b->transform().SetPosition({1, 1, 1});

    // True keeps the world placement, so the local one is recomputed: x becomes 1 - 5 = -4.
    b->transform().SetParent(&a->transform(), true);
    ExpectNear(b->transform().position(), {1, 1, 1});
    ExpectNear(b->transform().localPosition(), {-4, 1, 1});

    b->transform().SetParent(nullptr, true);
    ExpectNear(b->transform().position(), {1, 1, 1});

    // False keeps the local (1, 1, 1) and lets the world position jump to x = 5 + 1 = 6.
    b->transform().SetParent(&a->transform(), false);
    ExpectNear(b->transform().localPosition(), {1, 1, 1});
    ExpectNear(b->transform().position(), {6, 1, 1});
}

TEST_F(TransformTest, FindChildByPathAndRejectCycles) {
    auto* root = GameObject::Create("Runner");
    auto* body = GameObject::Create("Body", &root->transform());
    auto* spine = GameObject::Create("Spine01", &body->transform());
    EXPECT_EQ(root->transform().Find("Body/Spine01"), &spine->transform());
    EXPECT_EQ(root->transform().Find("Body/Missing"), nullptr);
    EXPECT_EQ(root->transform().Find(""), &root->transform());
    // Path starts with the object's own topmost ancestor, while Find starts below the transform it
    // is called on.
    EXPECT_EQ(spine->transform().Path(), "Runner/Body/Spine01");

    LogCapture capture;
    // Would make the root a child of its own grandchild. The call is refused, the parent stays
    // null and one error is logged.
    root->transform().SetParent(&spine->transform());
    EXPECT_EQ(root->transform().parent(), nullptr);
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
}

TEST_F(TransformTest, ReparentingUnderAnInactiveObjectDeactivates) {
    auto* off = GameObject::Create("off");
    off->SetActive(false);
    auto* item = GameObject::Create("item");
    EXPECT_TRUE(item->activeInHierarchy());
    item->transform().SetParent(&off->transform());
    EXPECT_FALSE(item->activeInHierarchy());
    // The item's own active flag was never cleared, so leaving the inactive parent is enough to
    // make it active again.
    item->transform().SetParent(nullptr);
    EXPECT_TRUE(item->activeInHierarchy());
}

TEST_F(TransformTest, EulerRoundTrip) {
    struct Case {
        Vector3 euler;
    };
    // Angles come back in the range from 0 up to 360, so 270 and 350 must not return as -90 and
    // -10. Pitch stays away from 90 degrees, where yaw and roll can no longer be told apart.
    for (const Case c : {Case{{0, 0, 0}}, Case{{30, 0, 0}}, Case{{0, 270, 0}}, Case{{10, 20, 30}}, Case{{350, 45, 5}}}) {
        const Quaternion q = EulerDegrees(c.euler);
        ExpectNear(ToEulerDegrees(q), c.euler, 1e-2f);
    }
}

// A turn about y alone skips the other two factors' sines; it must give the full product's bits,
// since placements and saved runs depend on them. A -0 on another axis is not a turn about y alone.
TEST_F(TransformTest, YawOnlyEulerMatchesTheFullProductBitForBit) {
    // The reference product: applied to a vector, it turns about z first, then x, then y.
    const auto full = [](const Vector3& d) {
        return glm::angleAxis(d.y * kDeg2Rad, Vector3(0, 1, 0)) * glm::angleAxis(d.x * kDeg2Rad, Vector3(1, 0, 0)) *
               glm::angleAxis(d.z * kDeg2Rad, Vector3(0, 0, 1));
    };
    for (const Vector3 d : {Vector3{0, 0, 0}, Vector3{0, 90, 0}, Vector3{0, 179.9f, 0}, Vector3{0, 180, 0},
                            Vector3{0, -135.5f, 0}, Vector3{0, 359.99f, 0}, Vector3{0, 1e-7f, 0},
                            Vector3{-0.0f, 45, 0}, Vector3{0, 45, -0.0f}}) {
        SCOPED_TRACE(::testing::Message() << d.x << " " << d.y << " " << d.z);
        const Quaternion a = EulerDegrees(d);
        const Quaternion b = full(d);
        // Compares bytes because == takes 0 and -0 as equal.
        EXPECT_EQ(std::memcmp(&a, &b, sizeof(Quaternion)), 0);
    }
}

// A value set again changes nothing (the placement stays fresh), but any other bits, a zero of the
// other sign included, are a change that reaches the children.
TEST_F(TransformTest, SettingTheSameValueAgainChangesNothing) {
    auto* parent = GameObject::Create("parent");
    auto* child = GameObject::Create("child", &parent->transform());
    Transform& t = parent->transform();
    t.SetLocalPosition({1, 0, 2});
    t.SetLocalRotation(Quaternion(0, 0, 1, 0));  // a half turn, which normalising leaves as it is
    t.SetLocalScale({1, 2, 1});
    // Read before the stamp is taken, so whatever a first read brings up to date is already done.
    child->transform().position();
    const std::uint64_t fresh = TransformChanges::stamp();
    t.SetLocalPosition(t.localPosition());
    t.SetLocalRotation(t.localRotation());
    t.SetLocalScale(t.localScale());
    t.SetLocalPositionAndRotation(t.localPosition(), t.localRotation());
    EXPECT_EQ(TransformChanges::stamp(), fresh);
    // Equal to the old y of 0 under ==, yet its sign bit differs, so the stamp has to move.
    t.SetLocalPosition({1, -0.0f, 2});
    EXPECT_NE(TransformChanges::stamp(), fresh);
    t.SetLocalPosition({1, 3, 2});
    t.SetLocalScale({1, 1, 1});
    child->transform().SetLocalPosition({0, 0, 1});
    // The half turn about y takes the child's (0, 0, 1) to (0, 0, -1); adding the parent's (1, 3,
    // 2) gives (1, 3, 1).
    ExpectNear(child->transform().position(), {1, 3, 1});
}
