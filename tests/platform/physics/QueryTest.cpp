/*
 * Checks raycasts and sphere overlaps against a small fixed scene whose hit points can be worked
 * out by hand. The fixture builds that scene anew for each test on top of a running engine, and
 * the tests then query it as it stands or after moving, resizing, disabling or reparenting
 * volumes. Several queries follow a change with no step in between, so the answers must come from
 * the current transforms and shapes and not from the last step.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "PhysicsTestSupport.h"

#include <cmath>
#include <optional>

using namespace physics_test;
using ::testing::UnorderedElementsAreArray;

namespace {

constexpr int kPlatform = 8;
constexpr int kPickup = 10;
constexpr std::uint32_t kPlatformMask = 1u << kPlatform;
constexpr std::uint32_t kPickupMask = 1u << kPickup;
const Vector3 kDown{0, -1, 0};

// The rig is a member, so the engine and its physics world exist before SetUp creates the first
// object, and each test gets its own pair.
class QueryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Floor: top at y = 0.5 over x -5..5, z -50..50. Raised block: top at y = 2 around (2, 20).
        Place("Floor", {0, 0, 0}, {10, 1, 100}, kPlatform, false);
        Place("Raised", {2, 1, 20}, {2, 2, 2}, kPlatform, false);
        // Spans y 1 to 2 above the floor, so a ray down at z = 5 meets it first unless the mask
        // leaves its layer out.
        Place("Pickup", {0, 1.5f, 5}, {1, 1, 1}, kPickup, true);
        // A cube turned 45 degrees about z: its top is an edge at y = sqrt(2), x = 20.
        GameObject* diamond = Place("Diamond", {20, 0, 0}, {2, 2, 2}, 0, false);
        // The turn comes after the collider was added, so the queries must pick it up from the
        // transform.
        diamond->transform().SetEulerAngles({0, 0, 45});
        // Scaled by 2: a ball of radius 1 at (0, 3, 40).
        GameObject* ball = GameObject::Create("Ball");
        ball->transform().SetPosition({0, 3, 40});
        // The uneven scale is deliberate: the ball is expected to stay round with the largest
        // factor, 0.5 * 2 = 1, although y is scaled by 1. Its top is then at 3 + 1 = 4.
        ball->transform().SetLocalScale({2, 1, 2});
        ball->AddComponent<SphereCollider>()->SetRadius(0.5f);
    }

    GameObject* Place(const char* name, const Vector3& at, const Vector3& size, int layer, bool trigger) {
        GameObject* go = GameObject::Create(name);
        go->SetLayer(layer);
        go->transform().SetPosition(at);
        auto* box = go->AddComponent<BoxCollider>();
        box->SetSize(size);
        box->SetIsTrigger(trigger);
        return go;
    }

    Rig rig;
};

}  // namespace

TEST_F(QueryTest, RaycastFindsTheNearestVolumeOnTheMask) {
    struct Case {
        const char* name;
        Vector3 origin, direction;
        float maxDistance;
        std::uint32_t mask;
        QueryTriggerInteraction triggers;
        // Empty means the ray must miss; the fields below are then not looked at.
        std::optional<const char*> hitName;
        // A normal left at zero is not compared. The turned cube's top edge needs this, since two
        // faces with different normals meet there.
        Vector3 point{0.0f}, normal{0.0f};
        float distance = 0.0f;
    };
    // With this setting triggers are hit here, as the pickup cases show; Ignore is what leaves
    // them out.
    const auto any = QueryTriggerInteraction::UseGlobal;
    const float s2 = std::sqrt(2.0f);
    const Vector3 up{0, 1, 0};
    const Vector3 slope{std::sqrt(0.5f), std::sqrt(0.5f), 0};
    // The lengths pin down the edge cases. The floor top is 4.5 below y = 5, so a reach of 4.4
    // misses. A ray starting inside a volume does not report it. The sideways direction has length
    // 2, yet the distance from x = -10 to the face at -0.5 is 9.5, so distances are in world units
    // whatever the direction's length.
    const Case cases[] = {
        {"floor probe onto the floor top", {0.3f, 5, 10.2f}, kDown, 20, kPlatformMask, any,
         "Floor", {0.3f, 0.5f, 10.2f}, up, 4.5f},
        {"floor probe onto a raised top", {2, 5, 20}, kDown, 20, kPlatformMask, any, "Raised", {2, 2, 20}, up, 3},
        {"another layer above is passed", {0, 5, 5}, kDown, 20, kPlatformMask, any, "Floor", {0, 0.5f, 5}, up, 4.5f},
        {"a trigger on the mask is hit", {0, 5, 5}, kDown, 20, kPickupMask, any, "Pickup", {0, 2, 5}, up, 3},
        {"triggers left out on request", {0, 5, 5}, kDown, 20, kPickupMask, QueryTriggerInteraction::Ignore,
         std::nullopt},
        {"too short", {0, 5, 10}, kDown, 4.4f, kPlatformMask, any, std::nullopt},
        {"starting inside the floor", {0, 0, 10}, kDown, 20, kPlatformMask, any, std::nullopt},
        {"pointing away", {0, 5, 10}, up, 20, kPlatformMask, any, std::nullopt},
        {"sideways into a face", {-10, 1.5f, 5}, {2, 0, 0}, 20, kPickupMask, any,
         "Pickup", {-0.5f, 1.5f, 5}, {-1, 0, 0}, 9.5f},
        {"along z, the long axis", {2, 1.5f, -10}, {0, 0, 1}, 100, kPlatformMask, any,
         "Raised", {2, 1.5f, 19}, {0, 0, -1}, 29},
        {"onto the top edge of a turned cube", {20, 5, 0}, kDown, 20, 1u, any, "Diamond", {20, s2, 0}, {}, 5 - s2},
        {"onto a slope of a turned cube", {20.5f, 5, 0}, kDown, 20, 1u, any,
         "Diamond", {20.5f, s2 - 0.5f, 0}, slope, 5.5f - s2},
        {"onto a scaled ball", {0, 5, 40}, kDown, 20, 1u, any, "Ball", {0, 4, 40}, up, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        const bool found = Physics::Raycast(c.origin, c.direction, c.maxDistance, c.mask, hit, c.triggers);
        // Asserts instead of expecting, because a wrong result here would lead the lines below to
        // read an empty name or a collider that was not hit.
        ASSERT_EQ(found, c.hitName.has_value());
        if (!found) continue;
        EXPECT_EQ(hit.collider->gameObject().name(), *c.hitName);
        EXPECT_NEAR(hit.point.x, c.point.x, 1e-4f);
        EXPECT_NEAR(hit.point.y, c.point.y, 1e-4f);
        EXPECT_NEAR(hit.point.z, c.point.z, 1e-4f);
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        if (c.normal != Vector3(0.0f)) {
            EXPECT_NEAR(hit.normal.x, c.normal.x, 1e-4f);
            EXPECT_NEAR(hit.normal.y, c.normal.y, 1e-4f);
            EXPECT_NEAR(hit.normal.z, c.normal.z, 1e-4f);
        }
    }
}

// No step runs in this test, so every change has to show in the very next query.
TEST_F(QueryTest, QueriesSeeVolumesWhereTheyAreNow) {
    GameObject* raised = GameObject::Find("Raised");
    RaycastHit hit;
    raised->transform().SetPosition({-2, 1.5f, 30});  // top now at y = 2.5
    ASSERT_TRUE(Physics::Raycast({-2, 5, 30}, kDown, 20, kPlatformMask, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Raised");
    EXPECT_NEAR(hit.point.y, 2.5f, 1e-5f);

    // Centre 1.5 + half of 4 puts the top at 3.5.
    raised->GetComponent<BoxCollider>()->SetSize({2, 4, 2});  // shape fields count too
    ASSERT_TRUE(Physics::Raycast({-2, 5, 30}, kDown, 20, kPlatformMask, hit));
    EXPECT_NEAR(hit.point.y, 3.5f, 1e-5f);

    // With the block out of the way the same ray goes on to the floor beneath it.
    raised->GetComponent<BoxCollider>()->SetEnabled(false);
    ASSERT_TRUE(Physics::Raycast({-2, 5, 30}, kDown, 20, kPlatformMask, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Floor");

    // A volume only moved since it joined the world.
    GameObject* crate = GameObject::Create("Crate");
    crate->SetLayer(kPlatform);
    crate->AddComponent<BoxCollider>();
    crate->transform().SetPosition({4, 1, 30});
    ASSERT_TRUE(Physics::Raycast({4.3f, 5, 30.2f}, kDown, 20, kPlatformMask, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Crate");
    EXPECT_NEAR(hit.point.y, 1.5f, 1e-5f);
}

// The pickup's near face is at z = 4.5, 1.5 from the centre at z = 3, so a radius of 1.6 reaches
// it and 1.49 does not. A ball wholly inside a volume counts as meeting it.
TEST_F(QueryTest, OverlapSphereFindsTheVolumesItMeets) {
    struct Case {
        const char* name;
        Vector3 center;
        float radius;
        std::uint32_t mask;
        QueryTriggerInteraction triggers;
        std::vector<std::string> found;
    };
    const auto any = QueryTriggerInteraction::UseGlobal;
    const Case cases[] = {
        {"magnet over the pickup", {0, 1.5f, 3}, 1.6f, Physics::kAllLayers, any, {"Floor", "Pickup"}},
        {"pickup layer only", {0, 1.5f, 3}, 1.6f, kPickupMask, any, {"Pickup"}},
        {"just short of the pickup", {0, 1.5f, 3}, 1.49f, kPickupMask, any, {}},
        {"triggers left out", {0, 1.5f, 3}, 1.6f, kPickupMask, QueryTriggerInteraction::Ignore, {}},
        // The diamond's corner points along +x at x = 20 + sqrt(2). The first ball lies inside the
        // axis-aligned box around the diamond but 0.77 off its slope: a turned box must miss it.
        {"beside a turned cube's slope", {21.3f, 1.2f, 0}, 0.2f, 1u, any, {}},
        {"reaching a turned cube's corner", {21.6f, 0, 0}, 0.2f, 1u, any, {"Diamond"}},
        {"inside the ball", {0, 3, 40}, 0.1f, Physics::kAllLayers, any, {"Ball"}},
        {"between everything", {0, 10, -30}, 1, Physics::kAllLayers, any, {}},
    };
    // One list serves all cases, so each query must replace what the previous one left in it; the
    // cases expecting nothing would fail otherwise.
    std::vector<Collider*> out;
    out.reserve(8);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int n = Physics::OverlapSphere(c.center, c.radius, c.mask, out, c.triggers);
        std::vector<std::string> names;
        for (Collider* col : out) names.push_back(col->gameObject().name());
        EXPECT_EQ(n, static_cast<int>(out.size()));
        EXPECT_THAT(names, UnorderedElementsAreArray(c.found));
    }
}

// The track carries its volumes along: a turned parent with a collider off its object's centre.
TEST_F(QueryTest, VolumesCarriedByTheirParentFollowIt) {
    GameObject* track = GameObject::Create("Track");
    track->transform().SetEulerAngles({0, 90, 0});  // local +x is world -z, local +z world +x
    GameObject* step = Place("Step", {0, 0, 0}, {1, 1, 1}, kPlatform, false);
    // Passing false lets the step take on the track's turn; the world offsets noted below depend
    // on it.
    step->transform().SetParent(&track->transform(), false);
    step->GetComponent<BoxCollider>()->SetCenter({2, 0.25f, 0});  // world (0, 0.25, -2) from the track
    step->transform().SetLocalPosition({0, 0, -3});                // world (-3, 0, 0) from the track
    for (int i = 1; i <= 50; ++i) {
        track->transform().SetPosition({0, 0, -0.5f * static_cast<float>(i)});
        rig.Step();
    }
    // Track at z = -25: the step's box is centred on (-3, 0.25, -27), its top at 0.75.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({-3, 5, -27.4f}, kDown, 20, kPlatformMask, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Step");
    EXPECT_NEAR(hit.point.y, 0.75f, 1e-5f);
    // At y = 0.6 the ray clears the floor's top at 0.5 but still meets the step, which reaches
    // 0.75. The near face is at -27 - 0.5 = -27.5.
    ASSERT_TRUE(Physics::Raycast({-3, 0.6f, -40}, {0, 0, 1}, 20, kPlatformMask, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Step");
    EXPECT_NEAR(hit.point.z, -27.5f, 1e-4f);
}

TEST_F(QueryTest, VolumesLeavingInNumbersLeaveTheRestFindable) {
    constexpr int kCrates = 40;
    std::vector<GameObject*> crates;
    for (int i = 0; i < kCrates; ++i) {
        // Each crate is 0.5 deep and they stand 1 apart, so a ray at z = i can meet only crate i.
        // At x = 30 there is no floor below, so a missing crate means no hit at all.
        crates.push_back(Place("Crate", {30, 1, static_cast<float>(i)}, {1, 1, 0.5f}, kPlatform, false));
    }
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({30, 5, 7}, kDown, 20, kPlatformMask, hit));
    // Three in four leave, more than enough for the index to sweep out what they left behind.
    for (int i = 0; i < kCrates; ++i) {
        if (i % 4 != 0) crates[static_cast<std::size_t>(i)]->SetActive(false);
    }
    // One crate returns before any step has run, so leaving and rejoining within a frame is
    // covered too.
    crates[9]->SetActive(true);
    rig.Step();
    for (int i = 0; i < kCrates; ++i) {
        const bool present = i % 4 == 0 || i == 9;
        EXPECT_EQ(Physics::Raycast({30, 5, static_cast<float>(i)}, kDown, 20, kPlatformMask, hit), present) << i;
        if (present) {
            // The crates share one name, so the collider itself is compared.
            EXPECT_EQ(hit.collider, crates[static_cast<std::size_t>(i)]->GetComponent<BoxCollider>());
        }
    }
    // Only a parent moves between two queries: the second still sees it.
    GameObject* rack = GameObject::Create("Rack");
    crates[8]->transform().SetParent(&rack->transform());
    // This first query gives the index a chance to take in the crate's current place; only then
    // does moving the rack show whether a parent's move is noticed. The top goes from 1.5 to 3.5.
    ASSERT_TRUE(Physics::Raycast({30, 5, 8}, kDown, 20, kPlatformMask, hit));
    rack->transform().SetPosition({0, 2, 0});
    ASSERT_TRUE(Physics::Raycast({30, 5, 8}, kDown, 20, kPlatformMask, hit));
    EXPECT_NEAR(hit.point.y, 3.5f, 1e-5f);
}
