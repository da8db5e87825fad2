/*
 * Turns the program's arguments into LaunchOptions and settles the session's random seed.
 * ParseCommandLine walks the arguments once, left to right, and stops at the first one it cannot
 * accept, leaving the reason in the result's error. Values are checked as they are read, with
 * ParseNumber and ParseSize for the numeric ones. SessionSeed then works on the parsed options, so
 * it belongs after a successful parse.
 */
#include "platform/app/CommandLine.h"

#include <charconv>
#include <fmt/format.h>

namespace engine {

namespace {

template <class T>
bool ParseNumber(const std::string& text, T& out) {
    // The whole text must be used up: "12x" fails because parsing stops at the x, and an empty
    // text, a leading space or a plus sign fails as well. A number too large for T comes back as
    // an error code rather than wrapping.
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

bool ParseSize(const std::string& text, int& w, int& h) {
    // Splits at the first lowercase x: "540x960" gives 540 and 960, while "1x2x3" fails on "2x3".
    // On failure w or h may already be overwritten, so the options must not be used then.
    const size_t x = text.find('x');
    if (x == std::string::npos) return false;
    return ParseNumber(text.substr(0, x), w) && ParseNumber(text.substr(x + 1), h) && w > 0 && h > 0 &&
           w <= kMaxWindowSide && h <= kMaxWindowSide;
}

}  // namespace

std::string Usage() {
    // The limits and defaults are typed out here. When kMaxWindowSide, the boost range or a
    // default in LaunchOptions changes, this text has to change with it.
    return "usage: lanes [options]\n"
           "  --headless             no window and no audio device; fixed frame delta\n"
           "  --autoplay             the built-in pilot plays through the swipe input\n"
           "  --seed N               seed of the random generator (unsigned 32-bit)\n"
           "  --runs K               stop after K finished runs (K >= 1)\n"
           "  --frames N             stop after N frames (N >= 1)\n"
           "  --data-dir DIR         where the save lives (default: the platform's preference folder)\n"
           "  --assets DIR           where the game's assets are (default: found next to the binary)\n"
           "  --skill NAME           the pilot's strength: best, good, fair (default) or weak\n"
           "  --world NAME           open in Glimmerton (default) or BurrowbyPark\n"
           "  --boost SECONDS        the runner takes a soda boost SECONDS into each run (0 to 600)\n"
           "  --report json          one JSON object a line per finished run on standard output\n"
           "  --screenshot FILE      write a PNG of the last frame (with --frames N) and exit\n"
           "  --size WxH             window size in pixels, each side at most 4096 (default 540x960)\n"
           "  --validate-content     check every asset against the authoring rules and exit\n"
           "  --fps                  show the frame-rate overlay (F3 toggles it)\n"
           "  --help                 this text\n";
}

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult r;
    LaunchOptions& o = r.options;
    // Used as "return fail(...)": it stores the message, which makes ok() false, and hands back
    // the result as filled so far.
    auto fail = [&](std::string message) {
        r.error = std::move(message);
        return r;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as the option's value and moves i on, so the loop does not read
        // it as an option. A next argument starting with "--" counts as a missing value, so
        // "--data-dir --fps" is an error and not a folder named "--fps". One dash is let through:
        // "--boost -1" gets as far as the range check.
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--validate-content") {
            o.validateContent = true;
        } else if (a == "--fps") {
            o.showFps = true;
        } else if (a == "--help" || a == "-h") {
            // Parsing goes on after this flag, so a bad option later in the line still ends in an
            // error.
            o.help = true;
        } else if (a == "--seed") {
            // Parsed into a local first, so the optional is set only by a valid number; 0 is a
            // valid seed and differs from no seed.
            std::uint32_t seed = 0;
            if (!value(v) || !ParseNumber(v, seed)) return fail("--seed needs an unsigned 32-bit number");
            o.seed = seed;
        } else if (a == "--runs") {
            int runs = 0;
            if (!value(v) || !ParseNumber(v, runs) || runs < 1) return fail("--runs needs a whole number of at least 1");
            // A repeated option overwrites the earlier value: "--runs 3 --runs 5" stops after 5.
            o.runs = runs;
        } else if (a == "--frames") {
            int frames = 0;
            if (!value(v) || !ParseNumber(v, frames) || frames < 1) {
                return fail("--frames needs a whole number of at least 1");
            }
            o.frames = frames;
        } else if (a == "--data-dir") {
            // An argument that is present but empty gets through value(), so it is refused here.
            if (!value(v) || v.empty()) return fail("--data-dir needs a folder");
            o.dataDir = v;
        } else if (a == "--assets") {
            if (!value(v) || v.empty()) return fail("--assets needs a folder");
            o.assetDir = v;
        } else if (a == "--report") {
            if (!value(v) || v != "json") return fail("--report takes one format: json");
            o.reportJson = true;
        } else if (a == "--screenshot") {
            if (!value(v) || v.empty()) return fail("--screenshot needs a file name");
            o.screenshot = v;
        } else if (a == "--skill") {
            if (!value(v) || (v != "best" && v != "good" && v != "fair" && v != "weak")) {
                return fail("--skill takes best, good, fair or weak");
            }
            o.skill = v;
        } else if (a == "--world") {
            if (!value(v) || (v != "Glimmerton" && v != "BurrowbyPark")) {
                return fail("--world takes Glimmerton or BurrowbyPark");
            }
            o.world = v;
        } else if (a == "--boost") {
            float seconds = 0.0f;
            // Written as a negated range so that "nan", which from_chars accepts for a float,
            // fails as well: both comparisons are false for it.
            if (!value(v) || !ParseNumber(v, seconds) || !(seconds >= 0.0f && seconds <= 600.0f)) {
                return fail("--boost needs the seconds into a run, 0 to 600, as 2.5");
            }
            o.boostAfter = seconds;
        } else if (a == "--size") {
            if (!value(v) || !ParseSize(v, o.width, o.height)) {
                return fail(fmt::format("--size needs WIDTHxHEIGHT, each 1 to {}, as 540x960", kMaxWindowSide));
            }
        } else {
            return fail(fmt::format("unknown option '{}'", a));
        }
    }
    return r;
}

std::uint32_t SessionSeed(const LaunchOptions& options, std::uint32_t entropy) {
    if (options.seed) return *options.seed;
    // Autoplay alone does not count as replayable: in a window without --seed it still draws from
    // entropy.
    const bool replayable = options.headless || options.validateContent || options.screenshot.has_value();
    return replayable ? 0u : entropy;
}

}  // namespace engine
