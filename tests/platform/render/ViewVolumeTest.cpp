#include <gtest/gtest.h>

#include "platform/render/ViewVolume.h"

#include <glm/gtc/matrix_transform.hpp>

using namespace engine;

namespace {

// A camera at the origin looking down +z (the world is left-handed; the view flips z into GL's),
// portrait like the game, seeing 0.3 to 200 ahead.
ViewVolume Volume(const Vector2& bend = {0, 0}) {
    const Matrix4 view = glm::scale(Matrix4(1.0f), Vector3(1, 1, -1));
    const Matrix4 projection = glm::perspective(60.0f * kDeg2Rad, 9.0f / 16.0f, 0.3f, 200.0f);
    return ViewVolume(view, projection, bend);
}

struct SphereCase {
    const char* what;
    Vector3 center;
    float radius;
    bool seen;
};

TEST(ViewVolumeTest, KeepsWhatCrossesTheViewAndLeavesOutWhatLiesWhollyOutside) {
    const SphereCase cases[] = {
        {"straight ahead", {0, 0, 10}, 0.5f, true},
        {"behind the camera", {0, 0, -5}, 1.0f, false},
        {"round the camera", {0, 0, -0.5f}, 1.0f, true},
        {"beyond the far plane", {0, 0, 205}, 2.0f, false},
        {"reaching back over the far plane", {0, 0, 201}, 2.0f, true},
        // At 10 ahead the view is about ±3.25 wide and ±5.8 high.
        {"off to the right", {6, 0, 10}, 1.0f, false},
        {"off to the left", {-6, 0, 10}, 1.0f, false},
        {"overlapping the right edge", {3.8f, 0, 10}, 1.0f, true},
        {"above the top", {0, 8, 10}, 1.0f, false},
        {"overlapping the bottom edge", {0, -6.3f, 10}, 1.0f, true},
        {"a long piece beside the camera reaching into view", {4, 0, 0}, 6.0f, true},
    };
    const ViewVolume volume = Volume();
    for (const SphereCase& c : cases) EXPECT_EQ(volume.Sees(c.center, c.radius), c.seen) << c.what;
}

TEST(ViewVolumeTest, ThePlacedMeshSphereGrowsWithTheLargestScale) {
    const ViewVolume volume = Volume();
    // A unit sphere 6 to the right at 10 ahead: out at its own size, in once stretched along x.
    const Matrix4 at = glm::translate(Matrix4(1.0f), Vector3(6, 0, 10));
    EXPECT_FALSE(volume.Sees(at, Vector3(0), 0.5f));
    EXPECT_TRUE(volume.Sees(glm::scale(at, Vector3(8, 1, 1)), Vector3(0), 0.5f));
    // The mesh's own centre is placed too: off-centre geometry moves with it.
    EXPECT_TRUE(volume.Sees(at, Vector3(-6, 0, 0), 0.5f));
}

TEST(ViewVolumeTest, TheWorldBendMovesWhatIsSeenFarAhead) {
    // An offset of 12 moves what is 100 ahead 12 to the side, 25 ahead 0.75.
    const ViewVolume bent = Volume({12, 0});
    EXPECT_NEAR(bent.BendAt(100).x, 12.0f, 1e-4f);
    EXPECT_NEAR(bent.BendAt(25).x, 0.75f, 1e-4f);
    EXPECT_EQ(bent.BendAt(-10).x, 0.0f) << "nothing behind the camera bends";
    const ViewVolume straight = Volume();
    // At 100 ahead the view is about ±32 wide: a piece 40 to the left is bent into it, one in the
    // middle bent out of it only when it is not the sky.
    const Vector3 left(-40, 0, 100);
    const Vector3 farRight(25, 0, 100);
    EXPECT_FALSE(straight.Sees(left, 1.0f));
    EXPECT_TRUE(bent.Sees(left, 1.0f));
    EXPECT_TRUE(straight.Sees(farRight, 1.0f));
    EXPECT_FALSE(bent.Sees(farRight, 1.0f));
    EXPECT_TRUE(bent.Sees(farRight, 1.0f, false)) << "the sky is not bent";
    // A big piece off to the right whose far side (45 aside, 100 ahead) the bend brings to −15.
    EXPECT_FALSE(straight.Sees({60, 0, 80}, 25.0f));
    EXPECT_TRUE(Volume({-60, 0}).Sees({60, 0, 80}, 25.0f));
}

}  // namespace

namespace {

TEST(ViewVolumeTest, ScreenRadiusShrinksWithDepthInPerspectiveOnly) {
    // tan 30° = 0.577: a sphere of radius 1 at 10 ahead is a tenth of 5.77, half the view's height.
    EXPECT_NEAR(Volume().ScreenRadius(Vector3(0, 0, 10), 1.0f), 0.1732f, 1e-3f);
    EXPECT_NEAR(Volume().ScreenRadius(Vector3(3, 0, 100), 1.0f), 0.01732f, 1e-4f);
    EXPECT_EQ(Volume().ScreenRadius(Vector3(0, 0, 0.5f), 1.0f), 1.0f) << "round the camera, it fills the view";
    const ViewVolume flat(Matrix4(1.0f), glm::ortho(-2.0f, 2.0f, -4.0f, 4.0f, 0.3f, 100.0f), {0, 0});
    EXPECT_NEAR(flat.ScreenRadius(Vector3(0, 0, -50), 1.0f), 0.25f, 1e-5f);
}

}  // namespace
