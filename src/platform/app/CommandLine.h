#pragma once
// CommandLine: the flags of the `lanes` binary that tests, tools and players rely on.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct LaunchOptions {
    bool headless = false;
    bool autoplay = false;
    bool validateContent = false;
    bool help = false;
    std::optional<std::uint32_t> seed;
    std::optional<int> runs;
    std::optional<int> frames;
    std::optional<std::string> dataDir;
    std::optional<std::string> assetDir;
    std::optional<std::string> screenshot;
    // The pilot's strength with --autoplay: best, good, fair (the default) or weak.
    std::string skill = "fair";
    // The world to open in (Glimmerton or BurrowbyPark); the game's own choice when absent.
    std::optional<std::string> world;
    bool reportJson = false;
    int width = 540;
    int height = 960;
};

struct ParseResult {
    LaunchOptions options;
    std::string error;  // empty when the command line was understood
    bool ok() const { return error.empty(); }
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string Usage();

}  // namespace engine
