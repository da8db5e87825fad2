#include <gtest/gtest.h>

#include "platform/app/CommandLine.h"

using namespace engine;

TEST(CommandLineTest, UnderstandsEveryFlag) {
    const ParseResult r = ParseCommandLine({"--headless", "--autoplay", "--seed", "42", "--runs", "3", "--frames",
                                            "100", "--data-dir", "/tmp/x", "--report", "json", "--size", "720x1280",
                                            "--screenshot", "a.png", "--validate-content", "--skill", "weak",
                                            "--world", "BurrowbyPark"});
    ASSERT_TRUE(r.ok()) << r.error;
    const LaunchOptions& o = r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_TRUE(o.autoplay);
    EXPECT_TRUE(o.validateContent);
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
}

TEST(CommandLineTest, RejectsUnknownFlagsAndBadValues) {
    const std::vector<std::vector<std::string>> bad = {
        {"--fly"},           {"--seed"},          {"--seed", "-1"},       {"--seed", "x"},
        {"--runs", "0"},     {"--frames", "1e3"}, {"--report", "xml"},    {"--size", "540"},
        {"--size", "0x960"}, {"--data-dir"},      {"--frames", "--headless"}, {"headless"},
        {"--skill", "godlike"}, {"--world", "Atlantis"}, {"--world"},
    };
    for (const auto& args : bad) {
        const ParseResult r = ParseCommandLine(args);
        EXPECT_FALSE(r.ok()) << args[0];
    }
}

TEST(CommandLineTest, DefaultsArePortraitWindowed) {
    const ParseResult r = ParseCommandLine({});
    ASSERT_TRUE(r.ok());
    EXPECT_FALSE(r.options.headless);
    EXPECT_EQ(r.options.width, 540);
    EXPECT_EQ(r.options.height, 960);
    EXPECT_FALSE(r.options.frames.has_value());
    EXPECT_FALSE(r.options.world.has_value());
}
