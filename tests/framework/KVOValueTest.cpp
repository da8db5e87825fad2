/*
 * Checks how a KVOValue that holds an integer, a float, text or nothing becomes display text and
 * converts to other kinds. Display text follows the process-wide number locale, so both formatting
 * tests hold a scope object that sets a locale first and restores the old one when the test ends.
 * The conversion test sets no locale.
 */
#include <gtest/gtest.h>

#include "framework/KVOValue.h"
#include "platform/core/NumberLocale.h"

using Vellicor::KVOValue;

namespace {

// Puts the process-wide number locale back after a test.
class LocaleScope {
public:
    // The initializer saves the current locale before the body replaces it; the other way round,
    // the destructor would restore the test's own locale.
    explicit LocaleScope(std::string_view name) : saved_(engine::CurrentNumberLocale()) {
        engine::SetNumberLocale(engine::NumberLocale::ForName(name));
    }
    ~LocaleScope() { engine::SetNumberLocale(saved_); }

private:
    engine::NumberLocale saved_;
};

}  // namespace

TEST(KVOValueTest, FormatsAsWholeNumbersWithGrouping) {
    const LocaleScope english("en-US");
    struct Case {
        KVOValue value;
        const char* text;
    };
    const Case cases[] = {
        {KVOValue(1234567), "1,234,567"},
        {KVOValue(0), "0"},
        {KVOValue(-4321), "-4,321"},
        {KVOValue(999), "999"},
        {KVOValue(2.5f), "3"},          // half away from zero
        {KVOValue(1234.4f), "1,234"},
        {KVOValue(0.75f), "1"},
        {KVOValue(std::string("Sir Hops, 1234")), "Sir Hops, 1234"},  // text is used unchanged
        {KVOValue(), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Vellicor::FormatKVOValue(c.value), c.text) << c.text;
}

TEST(KVOValueTest, FollowsTheNumberLocale) {
    const LocaleScope german("de");
    EXPECT_EQ(Vellicor::FormatKVOValue(KVOValue(1234567)), "1.234.567");
    // Under "de" a comma is the decimal sign, yet the text comes back as it was: strings are not
    // parsed as numbers for display.
    EXPECT_EQ(Vellicor::FormatKVOValue(KVOValue(std::string("1,5"))), "1,5");
}

TEST(KVOValueTest, ConvertsBetweenKinds) {
    EXPECT_EQ(Vellicor::KVOValueToInt(KVOValue(2.5f)), 3);
    EXPECT_EQ(Vellicor::KVOValueToInt(KVOValue(-2.5f)), -3);
    // 3.0e10 is above INT32_MAX (2147483647), so the result stops at that limit instead of
    // wrapping.
    EXPECT_EQ(Vellicor::KVOValueToInt(KVOValue(3.0e10f)), INT32_MAX);
    EXPECT_EQ(Vellicor::KVOValueToInt(KVOValue(std::string("42"))), 42);
    EXPECT_EQ(Vellicor::KVOValueToInt(KVOValue(std::string("many"))), 0);
    EXPECT_EQ(Vellicor::KVOValueToInt(KVOValue()), 0);
    EXPECT_FLOAT_EQ(Vellicor::KVOValueToFloat(KVOValue(7)), 7.0f);
    EXPECT_FLOAT_EQ(Vellicor::KVOValueToFloat(KVOValue(std::string("0.25"))), 0.25f);
    // Unlike the display format, this conversion adds no grouping, and the float below keeps its
    // fraction.
    EXPECT_EQ(Vellicor::KVOValueToString(KVOValue(1234567)), "1234567");
    EXPECT_EQ(Vellicor::KVOValueToString(KVOValue(2.5f)), "2.5");
    EXPECT_EQ(Vellicor::KVOValueTypeName(KVOValue(2.5f)), "float");
}
