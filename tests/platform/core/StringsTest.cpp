/*
 * Checks the string helpers on small inputs, with most weight on the edges: empty text, separators
 * at either end, bad patterns and numbers out of range. Splitting keeps empty pieces, so the
 * number of pieces is one more than the number of separators. Helpers given an unusable pattern
 * return the text unchanged and log it, which the tests read through a LogCapture.
 */
#include "platform/core/Strings.h"

#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

using Pieces = std::vector<std::string>;

TEST(StringsTest, RegexSplitKeepsEmptyEndPieces) {
    struct Case {
        std::string text;
        std::string pattern;
        Pieces expected;
    };
    // The pattern \s*<page> takes the white space before a marker with it but leaves what follows,
    // so "Intro  <page>" gives "Intro". An empty pattern matches at four places in "abc", both
    // ends included, which makes five pieces.
    const std::vector<Case> cases{
        {"a1b22c", "\\d+", {"a", "b", "c"}},
        {"1a1", "1", {"", "a", ""}},
        {"a,b,,c", ",", {"a", "b", "", "c"}},
        {"Intro  <page>Page one\n\n<page>Two", "\\s*<page>", {"Intro", "Page one", "Two"}},
        {"<page>First\n<page>", "\\s*<page>", {"", "First", ""}},
        {"no markers", "\\s*<page>", {"no markers"}},
        {"", "x", {""}},
        {"abc", "", {"", "a", "b", "c", ""}},
    };
    LogCapture log;
    for (const Case& c : cases) {
        EXPECT_EQ(RegexSplit(c.text, c.pattern), c.expected) << c.text << " / " << c.pattern;
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST(StringsTest, RegexSplitWithBadPatternKeepsTheText) {
    LogCapture log;
    EXPECT_EQ(RegexSplit("page one<page>two", "([a-"), Pieces{"page one<page>two"});
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("([a-"));
}

TEST(StringsTest, SplitAndTrim) {
    EXPECT_EQ(Split("a, b,c", ','), (Pieces{"a", " b", "c"}));
    // Empty text gives one empty piece, not an empty list.
    EXPECT_EQ(Split("", ','), Pieces{""});
    EXPECT_EQ(Split(",", ','), (Pieces{"", ""}));
    EXPECT_EQ(Split("abc", ','), Pieces{"abc"});

    const std::vector<std::pair<std::string, std::string>> trims{
        {"  a b \t\r\n", "a b"}, {"", ""}, {" \t ", ""}, {"x", "x"}, {"\vx y\f", "x y"}};
    for (const auto& [text, expected] : trims) EXPECT_EQ(Trim(text), expected) << '"' << text << '"';
}

TEST(StringsTest, JoinSplitTrimRoundTrip) {
    const Pieces owned{"Mia", "Leo", "Ada"};
    const std::string stored = Join(owned, ", ");
    EXPECT_EQ(stored, "Mia, Leo, Ada");
    Pieces readBack;
    // Splitting at the comma leaves the space of ", " at the front of each later piece, and Trim
    // removes it. An item that itself contains a comma would not survive the round trip.
    for (const std::string& piece : Split(stored, ',')) readBack.push_back(Trim(piece));
    EXPECT_EQ(readBack, owned);

    EXPECT_EQ(Join(Pieces{}, ", "), "");
    EXPECT_EQ(Join(Pieces{"one"}, ", "), "one");
    const std::vector<std::string_view> views{"a", "", "c"};
    EXPECT_EQ(Join(views, "-"), "a--c");
}

TEST(StringsTest, PrefixSuffixAndCase) {
    EXPECT_TRUE(StartsWith("player_prefs_coins", "player_prefs_"));
    EXPECT_TRUE(StartsWith("abc", ""));
    EXPECT_FALSE(StartsWith("ab", "abc"));
    EXPECT_TRUE(EndsWith("Coin(Clone)", "(Clone)"));
    EXPECT_FALSE(EndsWith("Coin", "(Clone)"));
    // Only ASCII letters change. The two bytes \xC3\x84 are a capital Ä in UTF-8 and must pass
    // through untouched, as altering single bytes would break the character.
    EXPECT_EQ(ToLower("HeLLo W\xC3\x84rld 42"), "hello w\xC3\x84rld 42");
}

// The search goes left to right and continues after the inserted text. "aaa" with aa to b gives
// "ba", and replacing a with aa ends at "aaaa" instead of matching its own output for ever.
TEST(StringsTest, ReplaceAll) {
    struct Case {
        std::string text, from, to, expected;
    };
    const std::vector<Case> cases{
        {"{target} of {target}", "{target}", "2,500", "2,500 of 2,500"},
        {"aaa", "aa", "b", "ba"},
        {"abc", "x", "y", "abc"},
        {"abc", "b", "", "ac"},
        {"aa", "a", "aa", "aaaa"},
        {"", "a", "b", ""},
    };
    LogCapture log;
    for (const Case& c : cases) EXPECT_EQ(ReplaceAll(c.text, c.from, c.to), c.expected) << c.text;
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);

    // An empty search text would match everywhere, so it changes nothing and logs a warning.
    EXPECT_EQ(ReplaceAll("abc", "", "x"), "abc");
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST(StringsTest, ParseInt32ReadsOnlyWholeThirtyTwoBitNumbers) {
    EXPECT_EQ(ParseInt32("3"), 3);
    EXPECT_EQ(ParseInt32(" -12\t"), -12);
    EXPECT_EQ(ParseInt32("2147483647"), 2147483647);
    // White space around the number is accepted, but a plus sign, trailing characters or a value
    // one past the maximum refuse the whole text; no partial number is returned.
    for (const char* text : {"", " ", "3.5", "3x", "lots", "2147483648", "+3"}) {
        EXPECT_FALSE(ParseInt32(text).has_value()) << "'" << text << "'";
    }
}

TEST(StringsTest, ExcerptIsBoundedAndEscaped) {
    using namespace std::string_view_literals;
    EXPECT_EQ(Excerpt("pip"), "pip");
    // The sv suffix keeps the zero byte, where a plain C string would end. The backslash is
    // doubled so that real text can't be mistaken for an escape.
    EXPECT_EQ(Excerpt("a\0b\n\\"sv), "a\\x00b\\x0a\\\\");
    // Here the limit counts the characters shown and not the note after them, unlike the limit of
    // JsonExcerpt.
    EXPECT_EQ(Excerpt(std::string(1000, 'x'), 4), "xxxx... (1000 bytes)");
}

}  // namespace
}  // namespace engine
