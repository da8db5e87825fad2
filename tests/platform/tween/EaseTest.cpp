/*
 * Checks a table of curves against EaseValue at the quarter points, at both ends and outside 0 to
 * 1, then sends each curve's name through EnumName and back through EnumFromName. A final count
 * ties the table to the enum.
 */
#include <gtest/gtest.h>

#include "platform/tween/Ease.h"

#include <string>

using namespace engine;

namespace {

// Expected eased progress at times 0.25, 0.5 and 0.75. InBack at 0.5 gives 0.25 * (2.70158 * 0.5 -
// 1.70158) = -0.0876975, so values may leave 0 to 1.
struct EaseCase {
    Ease ease;
    double at25, at50, at75;
};

// Values of the textbook formulas (Back overshoot 1.70158), worked out independently.
const EaseCase kCases[] = {
    {Ease::Linear, 0.25, 0.5, 0.75},
    {Ease::InSine, 0.076120467489, 0.292893218813, 0.617316567635},
    {Ease::OutSine, 0.382683432365, 0.707106781187, 0.923879532511},
    {Ease::InOutSine, 0.146446609407, 0.5, 0.853553390593},
    {Ease::InQuad, 0.0625, 0.25, 0.5625},
    {Ease::OutQuad, 0.4375, 0.75, 0.9375},
    {Ease::InOutQuad, 0.125, 0.5, 0.875},
    {Ease::InExpo, 0.005524271728, 0.03125, 0.176776695297},
    {Ease::InBack, -0.0641365625, -0.0876975, 0.1825903125},
    {Ease::OutBack, 0.8174096875, 1.0876975, 1.0641365625},
};

TEST(EaseTest, EveryCurveMatchesItsFormulaAndHitsBothEndsExactly) {
    for (const EaseCase& c : kCases) {
        const std::string name(EnumName(c.ease));
        SCOPED_TRACE(name);
        // The ends are compared exactly; only the points between get a tolerance.
        EXPECT_EQ(EaseValue(c.ease, 0.0), 0.0);
        EXPECT_NEAR(EaseValue(c.ease, 0.25), c.at25, 1e-9);
        EXPECT_NEAR(EaseValue(c.ease, 0.5), c.at50, 1e-9);
        EXPECT_NEAR(EaseValue(c.ease, 0.75), c.at75, 1e-9);
        EXPECT_EQ(EaseValue(c.ease, 1.0), 1.0);
        // Out-of-range times clamp rather than extrapolate.
        EXPECT_EQ(EaseValue(c.ease, -0.5), 0.0);
        EXPECT_EQ(EaseValue(c.ease, 1.5), 1.0);

        Ease parsed = Ease::Linear;
        ASSERT_TRUE(EnumFromName(name, parsed));
        EXPECT_EQ(parsed, c.ease);
    }
    // A curve added to the enum without a row above fails here.
    EXPECT_EQ(std::size(kCases), std::size(EnumTraits<Ease>::entries));
}

}  // namespace
