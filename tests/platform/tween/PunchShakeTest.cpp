/*
 * Tests punches and shakes on two levels. The OffsetPath tests build waypoint paths directly and
 * check their offsets and segment end times. The PunchShakeTest ones play whole tweens on a
 * Transform, frame by frame, and check that it swings as asked and comes back to where it was.
 * Shakes draw on the shared Random state, so tests that depend on particular directions seed it
 * first.
 */
#include "TweenFixture.h"

#include "platform/core/Random.h"
#include "platform/tween/detail/OffsetPath.h"

#include <algorithm>
#include <vector>

using namespace engine;
using engine::detail::OffsetPath;
using engine::testing::TweenFixture;

namespace {

// One punch and the waypoints it should give, as fractions of the punch vector. With four swings
// the strength falls by a quarter each time, and every second waypoint is negated and multiplied
// by the elasticity: 0.75 at elasticity 0.5 gives -0.375.
struct PunchCase {
    int vibrato;
    float duration, elasticity;
    std::vector<float> xs;  // waypoint offsets along the punch
};

TEST(OffsetPathTest, PunchSwingsBackByTheElasticityWeakerEachTimeAndEndsAtZero) {
    const PunchCase cases[] = {
        {4, 1.0f, 1.0f, {1, -0.75f, 0.5f, 0}},
        {4, 1.0f, 0.5f, {1, -0.375f, 0.5f, 0}},
        {4, 1.0f, 0.0f, {1, 0, 0.5f, 0}},
        {1, 0.5f, 1.0f, {1, 0}},  // fewer than two swings is still two
        {0, 1.0f, 1.0f, {1, 0}},
    };
    for (const PunchCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "vibrato " << c.vibrato << ", elasticity " << c.elasticity);
        OffsetPath path;
        path.BuildPunch({2, 0, 0}, c.duration, c.vibrato, c.elasticity);
        ASSERT_EQ(path.points().size(), c.xs.size());
        for (std::size_t i = 0; i < c.xs.size(); ++i) {
            // At elasticity 0 a swing back can come out as negative zero; adding 0.0f makes it a
            // plain zero.
            EXPECT_FLOAT_EQ(path.points()[i].x + 0.0f, 2.0f * c.xs[i]) << "waypoint " << i;
            EXPECT_EQ(path.points()[i].y, 0.0f);
        }
        EXPECT_EQ(path.Evaluate(1.0, Ease::OutQuad), Vector3(0.0f));
    }
    // Each swing lasts longer than the one before: 1, 2, 3, 4 tenths.
    OffsetPath path;
    // The parts 1 + 2 + 3 + 4 make ten, so over one second the swings end at 0.1, 0.3, 0.6 and
    // 1.0.
    path.BuildPunch({1, 0, 0}, 1.0f, 4, 1.0f);
    const std::vector<float> ends{0.1f, 0.3f, 0.6f, 1.0f};
    for (std::size_t i = 0; i < ends.size(); ++i) EXPECT_FLOAT_EQ(path.ends()[i], ends[i]);
}

TEST(OffsetPathTest, ShakeDirectionsFollowTheRandomnessAndFadeOut) {
    Random::InitState(11);
    OffsetPath line;
    line.BuildShake(Vector3(0.5f), 1.0f, 8, 0.0f, false);
    ASSERT_EQ(line.segmentCount(), 8);
    // Compares neighbours up to the second last waypoint. The last one is zero and has no
    // direction, so its dot product could not be negative.
    for (int i = 0; i + 2 < line.segmentCount(); ++i) {
        const Vector3 a = line.points()[static_cast<std::size_t>(i)];
        const Vector3 b = line.points()[static_cast<std::size_t>(i + 1)];
        EXPECT_NEAR(glm::length(a), 0.5f, 1e-5);
        EXPECT_NEAR(glm::length(glm::cross(a, b)), 0.0f, 1e-5);  // no randomness: back and forth on a line
        EXPECT_LT(glm::dot(a, b), 0.0f);
    }
    EXPECT_EQ(line.points().back(), Vector3(0.0f));

    OffsetPath fading;
    fading.BuildShake(Vector3(1.0f), 1.0f, 10, 90.0f, true);
    // Ten segments without randomness in their length lose a tenth each: 1.0, 0.9, down to 0.2 at
    // the ninth waypoint. The last waypoint is left out because it goes straight to rest.
    for (int i = 0; i + 1 < fading.segmentCount(); ++i) {
        EXPECT_NEAR(glm::length(fading.points()[static_cast<std::size_t>(i)]), 1.0f - 0.1f * i, 1e-5);
    }
    // Growing segments: the shake slows as it fades.
    EXPECT_LT(fading.ends()[0], fading.ends()[fading.segmentCount() - 1] - fading.ends()[fading.segmentCount() - 2]);

    OffsetPath wild;
    wild.BuildShake(Vector3(1.0f), 1.0f, 10, 180.0f, false);
    // For waypoints of length 1 the cross product is the sine of the angle between them. On a line
    // it would stay near 0; one pair more than about 6 degrees off the line is enough to pass.
    float spread = 0.0f;
    for (int i = 0; i + 2 < wild.segmentCount(); ++i) {
        spread = std::max(spread, glm::length(glm::cross(wild.points()[static_cast<std::size_t>(i)],
                                                         wild.points()[static_cast<std::size_t>(i + 1)])));
    }
    EXPECT_GT(spread, 0.1f);
}

// Adds a way to record a whole tween to the stepped engine of the fixture.
class PunchShakeTest : public TweenFixture {
protected:
    // Plays `tween` to its end in 1/120 s frames, returning the positions seen.
    std::vector<Vector3> Play(TweenHandle tween, Transform& t) {
        std::vector<Vector3> seen;
        // The handle goes inactive once the tween finishes, so an endless tween would keep this
        // loop running. Positions are read after each step: the start is not in the list, the
        // resting place is its last entry.
        while (tween.IsActive()) {
            engine.Step(1.0f / 120.0f);
            seen.push_back(t.localPosition());
        }
        return seen;
    }
};

TEST_F(PunchShakeTest, PunchesAndShakesEndExactlyWhereTheyStarted) {
    // The lambdas capture nothing and so convert to plain function pointers. They spell out
    // `Tween&` because a deduced return type would drop the reference.
    struct Case {
        const char* name;
        Tween& (*make)(Transform&);
    };
    const Case cases[] = {
        {"punch position", [](Transform& t) -> Tween& { return Tweens::PunchPosition(t, {0, 0, 1}, 0.5f, 1, 1); }},
        {"punch rotation", [](Transform& t) -> Tween& { return Tweens::PunchRotation(t, {-10, 0, 0}, 1.0f, 1, 1); }},
        {"punch scale",
         [](Transform& t) -> Tween& { return Tweens::PunchScale(t, Vector3(-0.25f), 1.25f, 3, 1).SetEase(Ease::InOutSine); }},
        {"shake position", [](Transform& t) -> Tween& { return Tweens::ShakePosition(t, 0.5f, 0.25f, 10, 90, true); }},
        {"shake rotation", [](Transform& t) -> Tween& { return Tweens::ShakeRotation(t, 0.5f, 20.0f, 10, 90, false); }},
        {"shake scale", [](Transform& t) -> Tween& { return Tweens::ShakeScale(t, 1.0f, 0.8f, 8, 90, true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // None of the moved channels starts at a default value, so a tween that ends at zero
        // offset from the origin, or at scale one, is not mistaken for one that came back.
        Transform& t = MakeTransform("shaken", {0.3f, 1.7f, -2.1f});
        t.SetLocalEulerAngles({5, 33, 0});
        t.SetLocalScale({1.1f, 0.9f, 1.3f});
        const Vector3 position = t.localPosition();
        const Quaternion rotation = t.localRotation();
        const Vector3 scale = t.localScale();
        TweenHandle h = c.make(t);
        bool moved = false;
        while (h.IsActive()) {
            Frames(1, 1.0f / 60.0f);
            // Each case drives a single channel, so movement in any of the three counts. Without
            // this flag a tween that did nothing would pass the checks below.
            moved = moved || t.localPosition() != position || t.localScale() != scale ||
                    std::abs(glm::dot(t.localRotation(), rotation)) < 1.0f - 1e-6f;
        }
        EXPECT_TRUE(moved);
        EXPECT_EQ(t.localPosition(), position);
        EXPECT_EQ(t.localScale(), scale);
        // A quaternion and its negative are the same rotation, hence the absolute dot product.
        EXPECT_NEAR(std::abs(glm::dot(t.localRotation(), rotation)), 1.0f, 1e-6);
    }
}

TEST_F(PunchShakeTest, ElasticityDecidesWhetherAPunchSwingsPastTheStart) {
    for (const float elasticity : {0.0f, 1.0f}) {
        SCOPED_TRACE(elasticity);
        Transform& t = MakeTransform();
        // The swings end at 0.1, 0.3, 0.6 and 1.0 s, which are frames 12, 36, 72 and 120 at 1/120
        // s. The turning points are therefore sampled, and the deepest swing back at elasticity 1
        // is -0.75.
        const std::vector<Vector3> seen = Play(Tweens::PunchPosition(t, {0, 0, 1}, 1.0f, 4, elasticity), t);
        float nearest = 0.0f, farthest = 0.0f;
        for (const Vector3& p : seen) {
            nearest = std::min(nearest, p.z);
            farthest = std::max(farthest, p.z);
            EXPECT_EQ(p.x, 0.0f);
        }
        EXPECT_NEAR(farthest, 1.0f, 1e-3);
        if (elasticity == 0.0f) {
            EXPECT_GE(nearest, 0.0f);
        } else {
            EXPECT_NEAR(nearest, -0.75f, 1e-3);
        }
    }
}

TEST_F(PunchShakeTest, ShakesReplayFromTheSeed) {
    // Each run gets a new transform at the origin, so the recorded positions can be compared
    // directly and differ only through the seed.
    auto shakeWith = [&](std::uint32_t seed) {
        Random::InitState(seed);
        Transform& t = MakeTransform();
        return Play(Tweens::ShakePosition(t, 0.5f, 0.25f, 10, 90.0f, true), t);
    };
    const std::vector<Vector3> first = shakeWith(42);
    EXPECT_EQ(shakeWith(42), first);
    EXPECT_NE(shakeWith(43), first);
}

TEST_F(PunchShakeTest, AShakeStartsFromWhereTheObjectIsWhenItBegins) {
    Transform& t = MakeTransform();
    TweenHandle h = Tweens::ShakePosition(t, 0.5f).SetDelay(0.25f);
    // One frame is 0.125 s, half of the delay, so the object is moved before the shake has begun.
    Frames(1);
    t.SetLocalPosition({4, 5, 6});
    while (h.IsActive()) Frames(1, 1.0f / 60.0f);
    EXPECT_EQ(t.localPosition(), Vector3(4, 5, 6));
}

TEST_F(PunchShakeTest, AnEndlessShakeThenPauseComesBackToRestEveryCycle) {
    Transform& badge = MakeTransform();
    const Vector3 rest = badge.localScale();
    // A cycle is 1 s of shake and 2 s of pause, 24 frames of 0.125 s. The loop below looks after 4
    // of them and again after the remaining 20, right at the end of the cycle.
    Tweens::Sequence().Append(Tweens::ShakeScale(badge, 1.0f, 0.8f, 8, 90, true)).AppendInterval(2.0f).SetLoops(-1);
    for (int cycle = 0; cycle < 3; ++cycle) {
        Frames(4);  // half a second into the shake
        EXPECT_NE(badge.localScale(), rest);
        Frames(20);
        EXPECT_EQ(badge.localScale(), rest);
    }
}

}  // namespace
