// Command lines and start-ups that cannot work are refused at once, naming what is wrong, instead
// of running an empty or enormous game.

#include "GameProcess.h"

namespace resilience {
namespace {

// Runs the binary with input it has to turn down and checks both the exit code and the message.
// Command lines that cannot work must exit with 2, name the bad part and print the usage; build
// settings that offer no game scene must exit with 1 and name the settings file.
TEST(StartUpTest, ImpossibleCommandLinesAreRefusedWithTheUsage) {
    struct Case {
        std::vector<std::string> args;
        const char* named;
    };
    const Case cases[] = {
        {{"--headless", "--size", "16384x16384"}, "--size"},
        {{"--screenshot", "big.png", "--frames", "1", "--size", "4097x960"}, "--size"},
        {{"--headless", "--assets", "/nonexistent/lanes-assets"}, "/nonexistent/lanes-assets"},
        {{"--validate-content", "--assets", "/nonexistent/lanes-assets"}, "/nonexistent/lanes-assets"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        // CopyAssets is not called, so Run adds no --assets of its own and the path in a case is
        // the only one on the command line.
        const GameProcess game;
        const Outcome outcome = game.Run(c.args);
        EXPECT_EQ(outcome.exitCode, 2) << outcome.err;
        EXPECT_NE(outcome.err.find(c.named), std::string::npos) << outcome.err;
        EXPECT_NE(outcome.err.find("usage: lanes"), std::string::npos);
    }
}

TEST(StartUpTest, BuildSettingsWithoutAGameSceneAreNamedAtOnce) {
    const char* settings[] = {R"({"scenes": []})", R"({"scenes": ["NoSuchScene", "Transition"]})"};
    for (const char* text : settings) {
        SCOPED_TRACE(text);
        GameProcess game;
        game.CopyAssets();
        game.WriteAsset("scenes/BuildSettings.json", text);
        const Outcome outcome = game.Run({"--headless", "--autoplay", "--runs", "1"});
        EXPECT_EQ(outcome.exitCode, 1);
        EXPECT_NE(outcome.err.find("scenes/BuildSettings.json"), std::string::npos) << outcome.err;
        // Autoplay is on, so this message must not take the place of the one naming the settings
        // file.
        EXPECT_EQ(outcome.err.find("no run started"), std::string::npos) << "the runner is not what is missing";
    }
}

}  // namespace
}  // namespace resilience
