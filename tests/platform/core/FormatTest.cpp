/*
 * Compares text built by Format, FormatInto and FormatNumber with literal expected strings, and
 * checks which separators a locale name resolves to. The table tests pass a locale explicitly, so
 * they don't depend on the current locale that the two CurrentLocaleTest cases change and put
 * back. Rows are formatted while the table is being built and compared only afterwards. Where
 * logging matters, a LogCapture is created before the first Format call, so its counts cover the
 * calls that follow.
 */
#include "platform/core/Format.h"

#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace engine {
namespace {

// Holds two finished strings, so the Format call has already run by the time a row reaches
// ExpectCases.
struct Case {
    std::string expected;
    std::string actual;
};

// The rows share one assertion line, so the zero-based index is what tells which of them failed.
// EXPECT_EQ lets the later rows still be checked.
void ExpectCases(const std::vector<Case>& cases) {
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(cases[i].actual, cases[i].expected) << "case " << i;
    }
}

// These are initialised before main starts, so ForName has to work that early, ahead of any test
// or fixture setup.
const NumberLocale kEn = NumberLocale::ForName("en-US");
const NumberLocale kDe = NumberLocale::ForName("de-DE");
const NumberLocale kFr = NumberLocale::ForName("fr-FR");
const NumberLocale kInvariant = NumberLocale::ForName("invariant");
constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();

// The extremes guard the step that separates sign and digits. The magnitude of kIntMin is
// 2147483648, one more than an int can hold, so negating it as an int would overflow. The same
// goes for the 64-bit minimum, while the unsigned maximum doesn't fit a signed 64-bit value. 1e20
// is beyond both, so its digits can't come from a cast to an integer.
TEST(FormatTest, GroupedNumbers) {
    // Must exist before the rows below are formatted, or errors logged by them would not be
    // counted at the end.
    LogCapture log;
    ExpectCases({
        {"1,234,567", Format(kEn, "{0:n0}", 1234567)},
        {"0", Format(kEn, "{0:n0}", 0)},
        {"-1,234", Format(kEn, "{0:N0}", -1234)},
        {"999", Format(kEn, "{0:n0}", 999)},
        {"2,147,483,647", Format(kEn, "{0:n0}", kIntMax)},
        {"-2,147,483,648", Format(kEn, "{0:n0}", kIntMin)},
        {"-9,223,372,036,854,775,808", Format(kEn, "{0:n0}", std::numeric_limits<std::int64_t>::min())},
        {"18,446,744,073,709,551,615", Format(kEn, "{0:n0}", std::numeric_limits<std::uint64_t>::max())},
        {"1,234.00", Format(kEn, "{0:n}", 1234)},
        {"123.000", Format(kEn, "{0:n3}", short{123})},
        {"1,234.50", Format(kEn, "{0:n2}", 1234.5)},
        {"1,500", Format(kEn, "{0:n0}", 1500.0f)},
        {"100,000,000,000,000,000,000", Format(kEn, "{0:n0}", 1e20)},
        {"+250", Format(kEn, "+{0:n0}", 250)},
        {"+1,500", Format(kEn, "+{0:n0}", 1500)},
        {"120/2,500", Format(kEn, "{0:n0}/{1:n0}", 120, 2500)},
        {"<sprite name=\"Coin\">2,500", Format(kEn, "<sprite name=\"Coin\">{0:n0}", 2500u)},
    });
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// Rounding works on the shortest decimal digits that identify the value, not on its exact binary
// expansion. For 2.675 the digits are 2.675, the dropped 5 rounds away from zero, and the result
// is 2.68; rounding the stored binary value would give 2.67. A carry may lengthen the number, as
// 999999.999 becomes 1,000,000.00, and the grouping has to follow the carry. The sign goes when
// nothing but zeros is left.
TEST(FormatTest, RoundingIsHalfAwayFromZeroOnTheDecimalValue) {
    ExpectCases({
        {"3", Format(kEn, "{0:n0}", 2.5)},
        {"-3", Format(kEn, "{0:n0}", -2.5)},
        {"1", Format(kEn, "{0:n0}", 0.5)},
        {"0", Format(kEn, "{0:n0}", 0.49)},
        {"0", Format(kEn, "{0:n0}", -0.4)},  // no "-0"
        {"1,000", Format(kEn, "{0:n0}", 999.5)},
        {"2.68", Format(kEn, "{0:f2}", 2.675)},  // binary 2.67499999... still reads as 2.675
        {"1.01", Format(kEn, "{0:f2}", 1.005)},
        {"0.13", Format(kEn, "{0:f2}", 0.125)},
        {"-0.13", Format(kEn, "{0:F2}", -0.125)},
        {"60.00", Format(kEn, "{0:f2}", 59.996)},
        {"0.01", Format(kEn, "{0:f2}", 0.005)},
        {"0.00", Format(kEn, "{0:f2}", 0.0049)},
        {"0.0", Format(kEn, "{0:F1}", 1e-10)},
        {"0.1000000000", Format(kEn, "{0:f10}", 0.1f)},  // a float's own shortest digits, no binary noise
        {"1,000,000.00", Format(kEn, "{0:n}", 999999.999)},
    });
}

// For D the number is a minimum count of digits, and the sign is not counted: -5 with D2 gives
// -05. Longer values are never cut, so 123 stays 123 and kIntMin with D5 keeps its ten digits. For
// F it is the exact number of decimals, two when left out.
TEST(FormatTest, FixedAndPaddedIntegers) {
    ExpectCases({
        {"3.00", Format(kEn, "{0:F}", 3)},
        {"1234567.89", Format(kEn, "{0:f2}", 1234567.891)},
        {"59.50\nZone A", Format(kEn, "{0:f2}\n{1}", 59.5f, "Zone A")},
        {"-7", Format(kEn, "{0:f0}", -7.0)},
        {"02", Format(kEn, "{0:D2}", 2)},
        {"40", Format(kEn, "{0:D2}", 40)},
        {"123", Format(kEn, "{0:D2}", 123)},
        {"-05", Format(kEn, "{0:D2}", -5)},
        {"00", Format(kEn, "{0:d2}", 0)},
        {"-42", Format(kEn, "{0:D}", -42)},
        {"-2147483648", Format(kEn, "{0:D5}", kIntMin)},
        {"002147483647", Format(kEn, "{0:D12}", kIntMax)},
        {"0255", Format(kEn, "{0:D4}", std::uint8_t{255})},
        {"challenge_rank_02", Format(kEn, "challenge_rank_{0:D2}", 2)},
        {"challenge_rank_40", Format(kEn, "challenge_rank_{0:D2}", 40)},
    });
}

TEST(FormatTest, GeneralIsPlainForIntegersAndShortestForReals) {
    ExpectCases({
        {"1.5", Format(kEn, "{0}", 1.5)},
        {"2", Format(kEn, "{0}", 2.0)},
        {"0.1", Format(kEn, "{0}", 0.1)},
        {"0.1", Format(kEn, "{0}", 0.1f)},
        {"0.3333333333333333", Format(kEn, "{0}", 1.0 / 3.0)},
        {"0.33333334", Format(kEn, "{0}", 1.0f / 3.0f)},
        {"-60", Format(kEn, "{0:G}", -60.0)},
        {"123456790", Format(kEn, "{0}", 123456789.0f)},
        {"1E+09", Format(kEn, "{0}", 1e9f)},
        {"1E+17", Format(kEn, "{0}", 1e17)},
        {"0.0001", Format(kEn, "{0}", 0.0001)},
        {"1E-05", Format(kEn, "{0}", 0.00001)},
        {"1e-05", Format(kEn, "{0:g}", 0.00001)},
        {"0", Format(kEn, "{0}", -0.0)},
        {"1000", Format(kEn, "{0}", 1000)},
        {"-2147483648", Format(kEn, "{0}", kIntMin)},
        {"18446744073709551615", Format(kEn, "{0}", std::numeric_limits<std::uint64_t>::max())},
        {"-128", Format(kEn, "{0}", std::int8_t{-128})},
        {"1.23E+04", Format(kEn, "{0:G3}", 12345)},
        {"0.00123", Format(kEn, "{0:g3}", 0.0012345)},
        {"1.3", Format(kEn, "{0:G2}", 1.25)},
        {"NaN", Format(kEn, "{0:n0}", std::numeric_limits<double>::quiet_NaN())},
        {"-\u221E", Format(kEn, "{0}", -std::numeric_limits<float>::infinity())},
    });
}

// Hex shows the two's complement bits at the argument's own width, so -1 gives two digits as
// int8_t, eight as int and sixteen as int64_t; widening the argument first would add digits.
// Percent scales by 100 before rounding: 0.1234 with p1 becomes 12.34, then 12.3%. In E0 the
// mantissa of 999999 rounds from 9.99999 to 10, which has to carry into the exponent and give
// 1E+006.
TEST(FormatTest, HexPercentAndScientific) {
    ExpectCases({
        {"FF", Format(kEn, "{0:X}", 255)},
        {"00ff", Format(kEn, "{0:x4}", 255)},
        {"0", Format(kEn, "{0:x}", 0)},
        {"FFFFFFFF", Format(kEn, "{0:X}", -1)},
        {"FF", Format(kEn, "{0:X}", std::int8_t{-1})},
        {"FFFFFFFFFFFFFFFF", Format(kEn, "{0:X}", std::int64_t{-1})},
        {"80000000", Format(kEn, "{0:X8}", kIntMin)},
        {"50%", Format(kEn, "{0:P0}", 0.5)},
        {"12.3%", Format(kEn, "{0:p1}", 0.1234)},
        {"-5.00%", Format(kEn, "{0:P}", -0.05)},
        {"12,345.00%", Format(kEn, "{0:P}", 123.45)},
        {"200%", Format(kEn, "{0:P0}", 2)},
        {"1.234500E+003", Format(kEn, "{0:E}", 1234.5)},
        {"-1.23e-004", Format(kEn, "{0:e2}", -0.000123)},
        {"0.000000E+000", Format(kEn, "{0:E}", 0)},
        {"1E+006", Format(kEn, "{0:E0}", 999999)},
    });
}

// Escapes are read from the left, so {{{0}}} is an escaped brace, a placeholder and another
// escaped brace. A positive width pads on the left, a negative one on the right, and a value
// longer than the width is kept whole. Spaces are accepted around the comma and before the colon,
// though not before the index, which the faulty placeholder test covers.
TEST(FormatTest, TextArgumentsEscapesAndAlignment) {
    const std::string branch = "main";
    const std::string_view commit = "abc123";
    // A null C string has to come out as empty text, so the formatter may not measure it with
    // strlen.
    const char* const none = nullptr;
    ExpectCases({
        {"main\nabc123\n42", Format(kEn, "{0}\n{1}\n{2}", branch, commit, "42")},
        {"Tap the red circle to continue", Format(kEn, "Tap the {0} {1} to continue", "red", "circle")},
        {"Label (2)", Format(kEn, "{0} ({1})", "Label", 2)},
        {"Mia", Format(kEn, "{0:n0}", "Mia")},  // text ignores the specifier
        {"True/False", Format(kEn, "{0}/{1}", true, false)},
        {"x", Format(kEn, "{0}", 'x')},
        {"[]", Format(kEn, "[{0}]", none)},
        {"bab", Format(kEn, "{1}{0}{1}", 'a', 'b')},
        {"unused args are fine", Format(kEn, "unused args are fine", 1, 2)},
        {"{0}", Format(kEn, "{{0}}", 5)},
        {"{5}", Format(kEn, "{{{0}}}", 5)},
        {"a}b{c", Format(kEn, "a}}b{{c")},
        {"", Format(kEn, "")},
        {"[   42]", Format(kEn, "[{0,5}]", 42)},
        {"[42   ]", Format(kEn, "[{0,-5}]", 42)},
        {"[12345]", Format(kEn, "[{0,3}]", 12345)},
        {"[   1,234]", Format(kEn, "[{0,8:n0}]", 1234)},
        {"[07  ]", Format(kEn, "[{0 , -4 :D2}]", 7)},
        {"[  ab]", Format(kEn, "[{0,4}]", "ab")},
        // The narrow no-break space is one character wide, though three bytes long.
        {"[ 1\u202F234]", Format(kFr, "[{0,6:n0}]", 1234)},
    });
}

TEST(FormatTest, LocalesChangeSeparators) {
    ExpectCases({
        {"1.234.567", Format(kDe, "{0:n0}", 1234567)},
        {"-1.234,50", Format(kDe, "{0:n2}", -1234.5)},
        {"0,50", Format(kDe, "{0:f2}", 0.5)},
        {"1,5", Format(kDe, "{0}", 1.5)},
        {"25\u00A0%", Format(kDe, "{0:P0}", 0.25)},
        {"1\u202F234\u202F567", Format(kFr, "{0:n0}", 1234567)},
        {"1\u202F234,50", Format(kFr, "{0:n}", 1234.5)},
        {"25\u202F%", Format(kFr, "{0:P0}", 0.25)},
        {"1,234.5", Format(kInvariant, "{0:n1}", 1234.5)},
        {"25 %", Format(kInvariant, "{0:P0}", 0.25)},
        {"25%", Format(kEn, "{0:P0}", 0.25)},
        {"1234567", Format(NumberLocale{" ", ".", 0, "%"}, "{0:n0}", 1234567)},
        {"1'23'45'67", Format(NumberLocale{"'", ".", 2, "%"}, "{0:n0}", 1234567)},
    });
}

// Letter case, the - or _ after the language and an encoding suffix make no difference to the
// lookup. An empty name is a valid request and logs nothing.
TEST(FormatTest, LocaleNamesResolveByLanguage) {
    LogCapture log;
    EXPECT_EQ(NumberLocale::ForName("de_DE.UTF-8").groupSeparator, ".");
    EXPECT_EQ(NumberLocale::ForName("de").decimalSeparator, ",");
    EXPECT_EQ(NumberLocale::ForName("FR-fr").groupSeparator, "\u202F");
    EXPECT_EQ(NumberLocale::ForName("en-GB").groupSeparator, ",");
    EXPECT_EQ(NumberLocale::ForName("").percentSuffix, " %");
    // Checked before the unknown name is looked up, because the same capture goes on counting and
    // expects exactly one warning afterwards.
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);

    const NumberLocale unknown = NumberLocale::ForName("xx-YY");
    EXPECT_EQ(unknown.groupSeparator, ",");
    EXPECT_EQ(unknown.decimalSeparator, ".");
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("xx-YY"));
}

// The current locale outlives a test, so one left at de-DE would change the results of later tests
// that rely on it. GoogleTest builds a new fixture for each test, which saves the locale before
// the body runs, and TearDown restores it even after a failed assertion.
class CurrentLocaleTest : public ::testing::Test {
protected:
    void TearDown() override { SetNumberLocale(saved_); }

private:
    NumberLocale saved_ = CurrentNumberLocale();
};

TEST_F(CurrentLocaleTest, FormatUsesTheCurrentLocale) {
    SetNumberLocale(NumberLocale::ForName("de-DE"));
    EXPECT_EQ(Format("{0:n0}", 2500), "2.500");
    EXPECT_EQ(FormatNumber(1234.5, 1), "1.234,5");
    SetNumberLocale(NumberLocale::ForName("en-US"));
    EXPECT_EQ(CurrentNumberLocale().decimalSeparator, ".");
    EXPECT_EQ(Format("{0:n0}", 2500), "2,500");
    EXPECT_EQ(FormatNumber(-1234.5, 0), "-1,235");
    // A negative number of decimals is treated as zero.
    EXPECT_EQ(FormatNumber(2.0, -3), "2");
}

TEST_F(CurrentLocaleTest, FormatIntoReusesTheBuffer) {
    SetNumberLocale(NumberLocale::ForName("en-US"));
    std::string label;
    label.reserve(64);
    // Taken after reserve, which may itself move the storage. The longer result has 16 characters
    // and fits the reserved 64, so an unchanged pointer at the end shows that FormatInto wrote
    // into the existing buffer rather than swapping in a new string.
    const char* const storage = label.data();
    FormatInto(label, "{0:f2}\n{1}", 59.5, "Segment_03");
    EXPECT_EQ(label, "59.50\nSegment_03");
    FormatInto(label, "{0:n0}", 1234567);
    EXPECT_EQ(label, "1,234,567");
    EXPECT_EQ(label.data(), storage);
}

struct ErrorCase {
    std::string expected;
    std::string actual;
    std::string pattern;
    std::string why;  // a piece of the log line
};

// A faulty placeholder stays in the output unchanged, while valid ones around it are still filled
// in. Each call logs a single error that quotes the whole pattern and gives the reason.
TEST(FormatTest, FaultyPlaceholdersAreLoggedAndWrittenAsTheyStand) {
    LogCapture log;
    // Takes a callable rather than finished text because Clear has to come first. If the formatted
    // string were passed in, it would be built before the call, and Clear would wipe the very
    // error being checked.
    const auto run = [&log](std::string pattern, auto produce, std::string expected, std::string why) {
        log.Clear();
        // The pattern is moved into c here, so the messages below must read c.pattern and not the
        // emptied parameter.
        ErrorCase c{std::move(expected), produce(), std::move(pattern), std::move(why)};
        EXPECT_EQ(c.actual, c.expected) << c.pattern;
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << c.pattern;
        EXPECT_TRUE(log.Contains("\"" + c.pattern + "\"")) << c.pattern;
        EXPECT_TRUE(log.Contains(c.why)) << c.pattern << " should log " << c.why;
    };
    run("{2}", [] { return Format(kEn, "{2}", 1, 2); }, "{2}", "2 argument(s) were given");
    run("{0}", [] { return Format(kEn, "{0}"); }, "{0}", "0 argument(s)");
    run("Score {0", [] { return Format(kEn, "Score {0", 5); }, "Score {0", "not closed");
    run("a } b", [] { return Format(kEn, "a } b"); }, "a } b", "lone '}'");
    run("{0:q}", [] { return Format(kEn, "{0:q}", 5); }, "{0:q}", "format 'q'");
    run("{0:D2}", [] { return Format(kEn, "{0:D2}", 1.5); }, "{0:D2}", "real number");
    run("{0:X}", [] { return Format(kEn, "{0:X}", 2.0f); }, "{0:X}", "real number");
    run("{0:n100}", [] { return Format(kEn, "{0:n100}", 5); }, "{0:n100}", "format 'n100'");
    run("{0:n-1}", [] { return Format(kEn, "{0:n-1}", 5); }, "{0:n-1}", "format 'n-1'");
    run("{x}", [] { return Format(kEn, "{x}", 5); }, "{x}", "not a placeholder");
    run("{}", [] { return Format(kEn, "{}", 5); }, "{}", "not a placeholder");
    run("{-1}", [] { return Format(kEn, "{-1}", 5); }, "{-1}", "not a placeholder");
    run("{ 0}", [] { return Format(kEn, "{ 0}", 5); }, "{ 0}", "not a placeholder");
    run("{0,}", [] { return Format(kEn, "{0,}", 5); }, "{0,}", "not a placeholder");
    // The inner {1} is not filled in, although argument 1 exists: the text from the first brace to
    // the closing one counts as one faulty placeholder.
    run("{0{1}", [] { return Format(kEn, "{0{1}", 5, 6); }, "{0{1}", "not a placeholder");
    run("{0} {5} {1}", [] { return Format(kEn, "{0} {5} {1}", "a", "b"); }, "a {5} b", "argument 5");
    // Two faults in one pattern still give one log line, which describes the first and counts the
    // rest as "1 more".
    run("{0} {5} {6:n0}", [] { return Format(kEn, "{0} {5} {6:n0}", "a"); }, "a {5} {6:n0}", "1 more");
}

}  // namespace
}  // namespace engine
