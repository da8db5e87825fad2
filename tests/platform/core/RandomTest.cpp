/*
 * Pins down the random streams in three ways: exact outputs for known states and seeds, exact
 * results at the ends of a range, and statistics over many draws. For the ends, StateYielding
 * builds a state whose next raw output is known, so extreme draws needn't be waited for. The
 * statistical tests use fixed seeds, so they give the same result on each run. Saving a state,
 * drawing, restoring it and drawing again must repeat the same values.
 */
#include "platform/core/Random.h"

#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>

namespace engine {
namespace {

// A state whose next raw output is `raw`: inverts result = rotl(s1 * 5, 7) * 9.
RandomStream::State StateYielding(std::uint32_t raw) {
    // These are inverses modulo 2^32: 9 * 0x38E38E39 = 2 * 2^32 + 1 and 5 * 0xCCCCCCCD = 4 * 2^32
    // + 1, so each product wraps to 1.
    constexpr std::uint32_t kInverse9 = 0x38E38E39u;
    constexpr std::uint32_t kInverse5 = 0xCCCCCCCDu;
    const std::uint32_t rotated = raw * kInverse9;
    // The steps are undone in reverse order: first the factor 9, then the left rotation by 7 with
    // a right rotation by 7, then the factor 5.
    const std::uint32_t s1 = ((rotated >> 7) | (rotated << 25)) * kInverse5;
    // The other three words don't affect the next output. They are non-zero so that the state is
    // valid even for raw = 0, where s1 is 0 too.
    return RandomStream::State{{1u, s1, 3u, 4u}};
}

TEST(RandomStreamTest, GeneratorMatchesReferenceXoshiro128StarStar) {
    RandomStream stream;
    stream.SetState(RandomStream::State{{1u, 2u, 3u, 4u}});
    // Worked by hand: s1 is 2, 2 * 5 = 10, rotated left by 7 gives 1280, and 1280 * 9 = 11520. The
    // step then leaves s1 at 0, so the next output is a genuine 0.
    EXPECT_EQ(stream.NextUInt(), 11520u);
    EXPECT_EQ(stream.NextUInt(), 0u);
    EXPECT_EQ(stream.NextUInt(), 5927040u);
    EXPECT_EQ(stream.NextUInt(), 70819200u);
}

TEST(RandomStreamTest, SeedingIsFixedAcrossPlatforms) {
    // SplitMix64 expansion of the seed, then xoshiro128**; values computed independently.
    RandomStream zero(0);
    // Each 64-bit SplitMix64 output fills two words, low half first: 0xe220a8397b1dcdaf gives the
    // first two. Swapping the halves would change the sequence of each seed.
    EXPECT_EQ(zero.GetState(), (RandomStream::State{{0x7b1dcdafu, 0xe220a839u, 0xa1b965f4u, 0x6e789e6au}}));
    EXPECT_EQ(zero.NextUInt(), 3737715805u);
    EXPECT_EQ(zero.NextUInt(), 2584255861u);
    RandomStream other(12345);
    EXPECT_EQ(other.NextUInt(), 2314518269u);
    EXPECT_EQ(other.NextUInt(), 2498321016u);
    EXPECT_EQ(other.NextUInt(), 2055377852u);
}

TEST(RandomStreamTest, SameSeedSameDrawsAndStateReplays) {
    RandomStream a(99);
    RandomStream b(99);
    RandomStream c(100);
    int differences = 0;
    for (int i = 0; i < 200; ++i) {
        const int ra = a.Range(0, 1000);
        EXPECT_EQ(ra, b.Range(0, 1000));
        differences += ra != c.Range(0, 1000) ? 1 : 0;
        EXPECT_EQ(a.Value(), b.Value());
        // Keeps c making the same calls as a, so that the two differ only by seed.
        c.Value();
    }
    // Two unrelated draws from 1000 values agree about once in a thousand, so 150 differences out
    // of 200 is a very loose floor.
    EXPECT_GT(differences, 150);

    const RandomStream::State saved = a.GetState();
    const Vector3 first = a.InsideUnitSphere();
    const float second = a.Range(-2.0f, 2.0f);
    a.SetState(saved);
    EXPECT_EQ(a.InsideUnitSphere(), first);
    EXPECT_EQ(a.Range(-2.0f, 2.0f), second);
}

// Mixing the kinds of draw means that a shared function using more or fewer raw outputs than the
// stream's own would shift the results that follow.
TEST(RandomStreamTest, SharedGeneratorFollowsItsSeed) {
    Random::InitState(4242);
    RandomStream reference(4242);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(Random::Range(-50, 50), reference.Range(-50, 50));
        EXPECT_EQ(Random::Value(), reference.Value());
        EXPECT_EQ(Random::OnUnitSphere(), reference.OnUnitSphere());
        EXPECT_EQ(Random::InsideUnitCircle(), reference.InsideUnitCircle());
    }
    const RandomStream::State saved = Random::GetState();
    const int next = Random::Range(0, 1 << 30);
    Random::SetState(saved);
    EXPECT_EQ(Random::Range(0, 1 << 30), next);
}

// Shifts, rotations and XOR turn an all-zero state into itself, so the generator would return 0
// for ever.
TEST(RandomStreamTest, ZeroStateIsRefusedNotStuck) {
    LogCapture log;
    RandomStream stream;
    stream.SetState(RandomStream::State{});
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_NE(stream.GetState(), RandomStream::State{});
    // One output of 0 is legitimate, so two are combined and at least one must be non-zero.
    EXPECT_NE(stream.NextUInt() | stream.NextUInt(), 0u);
}

TEST(RandomStreamTest, UnitMappingReachesBothEndsExactly) {
    EXPECT_EQ(RandomStream::UnitFromBits(0u), 0.0f);
    EXPECT_EQ(RandomStream::UnitFromBits(0xFFu), 0.0f);  // only the top 24 bits count
    EXPECT_EQ(RandomStream::UnitFromBits(0xFFFFFFFFu), 1.0f);
    EXPECT_EQ(RandomStream::UnitFromBits(0xFFFFFF00u), 1.0f);
    EXPECT_LT(RandomStream::UnitFromBits(0xFFFFFEFFu), 1.0f);
    EXPECT_GT(RandomStream::UnitFromBits(0x100u), 0.0f);
    // With both ends reached, the 24-bit values run from 0 to 16777215. The middle, 8388607.5, is
    // not one of them, so this input lands just above one half and needs the tolerant comparison.
    EXPECT_FLOAT_EQ(RandomStream::UnitFromBits(0x80000000u), 0.5f);

    RandomStream stream;
    stream.SetState(StateYielding(0xFFFFFFFFu));
    EXPECT_EQ(stream.Value(), 1.0f);
    stream.SetState(StateYielding(0u));
    EXPECT_EQ(stream.Value(), 0.0f);
}

TEST(RandomStreamTest, FloatRangeIncludesBothEnds) {
    RandomStream stream;
    stream.SetState(StateYielding(0xFFFFFFFFu));
    // Exact equality is intended: low + (high - low) can be rounded in float and miss the upper
    // bound.
    EXPECT_EQ(stream.Range(-2.3f, 7.9f), 7.9f);
    stream.SetState(StateYielding(0u));
    EXPECT_EQ(stream.Range(-2.3f, 7.9f), -2.3f);
    stream.SetState(StateYielding(0xFFFFFFFFu));
    EXPECT_EQ(stream.Range(5.0f, 1.0f), 1.0f);  // reversed bounds are allowed

    stream.InitState(7);
    for (int i = 0; i < 10000; ++i) {
        const float v = stream.Range(0.25f, 0.75f);
        ASSERT_GE(v, 0.25f);
        ASSERT_LE(v, 0.75f);
        const float w = stream.Value();
        ASSERT_GE(w, 0.0f);
        ASSERT_LE(w, 1.0f);
    }
    EXPECT_EQ(stream.Range(2.0f, 2.0f), 2.0f);
}

TEST(RandomStreamTest, IntRangeBoundsAndEmptyRanges) {
    RandomStream stream(3);
    EXPECT_EQ(stream.Range(5, 5), 5);
    // A reversed integer range counts as empty and gives its first argument, unlike the float
    // version, which accepts reversed bounds.
    EXPECT_EQ(stream.Range(5, 3), 5);
    for (int i = 0; i < 2000; ++i) {
        const int v = stream.Range(-3, 3);
        ASSERT_GE(v, -3);
        ASSERT_LT(v, 3);
        ASSERT_EQ(stream.Range(7, 8), 7);
        // The span INT_MAX - INT_MIN is 2^32 - 1, which overflows an int and has to be computed
        // unsigned or wider.
        ASSERT_LT(stream.Range(INT_MIN, INT_MAX), INT_MAX);
    }
    stream.SetState(StateYielding(0xFFFFFFFFu));
    // The upper bound is excluded, so the highest raw output gives 4. A plain modulo would give
    // 4294967295 % 10 = 5 and so the value 0.
    EXPECT_EQ(stream.Range(-5, 5), 4);
}

TEST(RandomStreamTest, IntRangeIsRoughlyUniform) {
    RandomStream stream(2024);
    constexpr int kBuckets = 10;
    constexpr int kDraws = 100000;
    std::array<int, kBuckets> counts{};
    for (int i = 0; i < kDraws; ++i) ++counts[static_cast<size_t>(stream.Range(0, kBuckets))];
    const double expected = static_cast<double>(kDraws) / kBuckets;
    double chiSquare = 0.0;
    // A bucket holding 10,100 instead of the expected 10,000 adds 100 * 100 / 10,000 = 1.
    for (const int c : counts) chiSquare += (c - expected) * (c - expected) / expected;
    // 9 degrees of freedom: 27.9 is the 0.1% tail; a fault shows as hundreds or more.
    EXPECT_LT(chiSquare, 30.0);
}

TEST(RandomStreamTest, WideIntRangeHasNoModuloBias) {
    // With span 3 * 2^30, a plain modulo would put half of all draws into the first third.
    RandomStream stream(77);
    constexpr int kDraws = 30000;
    const int low = INT_MIN;
    // Computed as long long because 3 * 2^30 doesn't fit an int, while the sum, 2^30, does.
    const int high = static_cast<int>(static_cast<long long>(INT_MIN) + 3LL * (1LL << 30));
    const int firstThirdEnd = static_cast<int>(static_cast<long long>(INT_MIN) + (1LL << 30));
    int inFirstThird = 0;
    for (int i = 0; i < kDraws; ++i) {
        const int v = stream.Range(low, high);
        ASSERT_LT(v, high);
        inFirstThird += v < firstThirdEnd ? 1 : 0;
    }
    // Raw outputs cover four blocks of 2^30 and the span three, so a modulo would fold the fourth
    // onto the first and give 0.5 here.
    EXPECT_NEAR(static_cast<double>(inFirstThird) / kDraws, 1.0 / 3.0, 0.02);
}

TEST(RandomStreamTest, SpherePointsAreInsideAndSpread) {
    RandomStream stream(11);
    constexpr int kDraws = 20000;
    int innerSphere = 0;
    int innerCircle = 0;
    Vector3 insideSum(0.0f);
    Vector3 onSum(0.0f);
    for (int i = 0; i < kDraws; ++i) {
        const Vector3 inside = stream.InsideUnitSphere();
        ASSERT_LE(glm::length(inside), 1.0f + 1e-6f);
        innerSphere += glm::length(inside) < 0.5f ? 1 : 0;
        insideSum += inside;
        const Vector3 on = stream.OnUnitSphere();
        ASSERT_NEAR(glm::length(on), 1.0f, 1e-5f);
        onSum += on;
        const Vector2 circle = stream.InsideUnitCircle();
        ASSERT_LE(glm::length(circle), 1.0f + 1e-6f);
        innerCircle += glm::length(circle) < 0.5f ? 1 : 0;
    }
    // Half the radius holds 0.5^3 = 0.125 of a ball's volume and 0.5^2 = 0.25 of a disc's area. A
    // radius drawn evenly would put half of the points there in both cases.
    EXPECT_NEAR(static_cast<double>(innerSphere) / kDraws, 0.125, 0.015);
    EXPECT_NEAR(static_cast<double>(innerCircle) / kDraws, 0.25, 0.02);
    for (int axis = 0; axis < 3; ++axis) {
        // Points spread evenly around the centre cancel out, so a mean away from zero shows a lean
        // to one side.
        EXPECT_NEAR(insideSum[axis] / kDraws, 0.0f, 0.02f);
        EXPECT_NEAR(onSum[axis] / kDraws, 0.0f, 0.02f);
    }
}

}  // namespace
}  // namespace engine
