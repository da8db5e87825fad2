/*
 * Checks the command line parser and the choice of a session's random seed. ParseCommandLine
 * returns options together with an error, so tests confirm ok() before they read the options.
 * Accepted flags, refused input, the size limit and the defaults are covered first; the last test
 * passes parsed options on to SessionSeed.
 */
#include <gtest/gtest.h>

#include "platform/app/CommandLine.h"

using namespace engine;

TEST(CommandLineTest, UnderstandsEveryFlag) {
    // Flags without a value, such as --validate-content and --fps, stand directly before other
    // flags, which shows that they do not swallow the next argument.
    const ParseResult r = ParseCommandLine({"--headless", "--autoplay", "--seed", "42", "--runs", "3", "--frames",
                                            "100", "--data-dir", "/tmp/x", "--report", "json", "--size", "720x1280",
                                            "--screenshot", "a.png", "--validate-content", "--skill", "weak", "--fps",
                                            "--world", "BurrowbyPark", "--boost", "2.5"});
    ASSERT_TRUE(r.ok()) << r.error;
    const LaunchOptions& o = r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_TRUE(o.autoplay);
    EXPECT_TRUE(o.validateContent);
    EXPECT_TRUE(o.showFps);
    EXPECT_TRUE(o.reportJson);
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.runs, 3);
    EXPECT_EQ(o.frames, 100);
    EXPECT_EQ(o.dataDir, "/tmp/x");
    EXPECT_EQ(o.screenshot, "a.png");
    EXPECT_EQ(o.width, 720);
    EXPECT_EQ(o.height, 1280);
    EXPECT_EQ(o.skill, "weak");
    EXPECT_EQ(o.world, "BurrowbyPark");
    EXPECT_EQ(o.boostAfter, 2.5f);
}

TEST(CommandLineTest, RejectsUnknownFlagsAndBadValues) {
    // The cases cover unknown flags, missing values, malformed numbers and values out of range or
    // not in a known set. A flag is not taken as a value ("--frames" before "--headless"), and a
    // bare "headless" is no flag. "0x960" asks for a width of 0. In 4097x960 and 540x4097 one side
    // alone is too large, so both sides must be checked.
    const std::vector<std::vector<std::string>> bad = {
        {"--fly"},           {"--seed"},          {"--seed", "-1"},       {"--seed", "x"},
        {"--runs", "0"},     {"--frames", "1e3"}, {"--report", "xml"},    {"--size", "540"},
        {"--size", "0x960"}, {"--data-dir"},      {"--frames", "--headless"}, {"headless"},
        {"--skill", "godlike"}, {"--size", "16384x16384"}, {"--size", "4097x960"}, {"--size", "540x4097"},
        {"--world", "Atlantis"}, {"--world"},
        {"--boost"}, {"--boost", "-1"}, {"--boost", "601"}, {"--boost", "nan"}, {"--boost", "soon"},
    };
    for (const auto& args : bad) {
        const ParseResult r = ParseCommandLine(args);
        EXPECT_FALSE(r.ok()) << args[0];
    }
}

TEST(CommandLineTest, TheLargestWindowIsAccepted) {
    // Together with the refused 4097 above, this pins the limit at exactly 4096 for both sides.
    const ParseResult r = ParseCommandLine({"--size", "4096x4096"});
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.options.width, kMaxWindowSide);
    EXPECT_EQ(r.options.height, kMaxWindowSide);
}

TEST(CommandLineTest, DefaultsArePortraitWindowed) {
    const ParseResult r = ParseCommandLine({});
    ASSERT_TRUE(r.ok());
    EXPECT_FALSE(r.options.headless);
    EXPECT_EQ(r.options.width, 540);
    EXPECT_EQ(r.options.height, 960);
    // These options stay empty when not given, so a caller can tell "not asked for" from a value.
    EXPECT_FALSE(r.options.frames.has_value());
    EXPECT_FALSE(r.options.world.has_value());
    EXPECT_FALSE(r.options.boostAfter.has_value());
}

TEST(SessionSeed, ReplayableRunsStartFromZeroOrTheirSeedAndAPlayersWindowFromEntropy) {
    // 4242 plays the part of the entropy, which the caller passes in, so the result can be
    // predicted. A given seed wins in both kinds of run. Without one, headless, screenshot and
    // validation runs get 0 and so repeat themselves, while a window gets the entropy, even with
    // --autoplay.
    const struct {
        std::vector<std::string> args;
        std::uint32_t seed;
    } cases[] = {
        {{}, 4242u},                                   // a window to play in
        {{"--autoplay"}, 4242u},                       // attract mode in a window
        {{"--seed", "9"}, 9u},
        {{"--headless"}, 0u},
        {{"--headless", "--autoplay", "--seed", "3"}, 3u},
        {{"--screenshot", "shot.png"}, 0u},
        {{"--validate-content"}, 0u},
    };
    for (const auto& c : cases) {
        const engine::ParseResult parsed = engine::ParseCommandLine(c.args);
        ASSERT_TRUE(parsed.ok()) << parsed.error;
        EXPECT_EQ(engine::SessionSeed(parsed.options, 4242u), c.seed) << ::testing::PrintToString(c.args);
    }
}
