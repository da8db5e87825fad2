#pragma once
// CommandLine: the flags of the `lanes` binary that tests, tools and players rely on.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// A window (and a screenshot) larger than this on either side is refused: a phone screen is far
// smaller, and 4096 x 4096 already takes 64 MB a frame to read back.
inline constexpr int kMaxWindowSide = 4096;

struct LaunchOptions {
    bool headless = false;
    bool autoplay = false;
    bool validateContent = false;
    // The developer overlay (frame rate, current segment) from the start; F3 toggles it in a window.
    bool showFps = false;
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
    // Game seconds into each run after which the runner takes a soda boost (for pictures of a flight).
    std::optional<float> boostAfter;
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

// The session's random seed: --seed when given; 0 for headless runs and screenshots, so they
// replay; otherwise (a player's window) `entropy`, so no two sessions draw alike.
std::uint32_t SessionSeed(const LaunchOptions& options, std::uint32_t entropy);

}  // namespace engine
