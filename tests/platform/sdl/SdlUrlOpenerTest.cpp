/*
 * Checks which links SdlUrlOpener hands to its launcher, what it logs when it refuses one, and how
 * it searches a path list for a program. A launcher that notes each link stands in for the
 * system's. It writes into a list owned by the test, so that list has to outlive the opener
 * holding the launcher.
 */
#include <gtest/gtest.h>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/sdl/SdlUrlOpener.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Records what would have been opened; nothing reaches the system in these tests.
struct FakeLauncher {
    // A pointer because the launcher is passed by value: its copies must add to the one list the
    // test reads, also from a const call.
    std::vector<std::string>* opened;
    // What the launch reports back. With false the link is still noted, which shows it was tried.
    bool result = true;
    bool operator()(const std::string& url) const {
        opened->push_back(url);
        return result;
    }
};

class SdlUrlOpenerRefuses : public ::testing::TestWithParam<const char*> {};

TEST_P(SdlUrlOpenerRefuses, AnythingButAPlainWebLink) {
    LogCapture log;
    std::vector<std::string> opened;
    const SdlUrlOpener opener(FakeLauncher{&opened});
    EXPECT_FALSE(opener.Open(GetParam()));
    EXPECT_TRUE(opened.empty());
    // One refusal writes one matching log entry, and the launcher is not reached.
    EXPECT_EQ(log.CountContaining("not opening the link"), 1);
}

// The table covers an empty link, other schemes, no scheme, a near miss (httpx), a single slash, a
// missing host, a space, control characters and bytes outside ASCII.
INSTANTIATE_TEST_SUITE_P(Table, SdlUrlOpenerRefuses,
                         ::testing::Values("", "ftp://example.com/file", "file:///etc/passwd", "javascript:alert(1)",
                                           "mailto:someone@example.com", "example.com", "httpx://example.com",
                                           "http:/example.com", "https://", "https:///path", "https://exa mple.com",
                                           "https://example.com/\n--help", "https://example.com/'$(reboot)'\t",
                                           "https://example.com/caf\xc3\xa9"));

TEST(SdlUrlOpener, OpensWebLinksExactlyAsGiven) {
    std::vector<std::string> opened;
    const SdlUrlOpener opener(FakeLauncher{&opened});
    EXPECT_TRUE(opener.Open("https://example.com/shop?item=1&ref=menu#top"));
    // The scheme is matched without regard to case, but the link is passed on as written and not
    // lowered.
    EXPECT_TRUE(opener.Open("HTTP://Example.com"));
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], "https://example.com/shop?item=1&ref=menu#top");
    EXPECT_EQ(opened[1], "HTTP://Example.com");
}

TEST(SdlUrlOpener, ALaunchThatFailsReadsAsNotOpened) {
    std::vector<std::string> opened;
    const SdlUrlOpener opener(FakeLauncher{&opened, false});
    EXPECT_FALSE(opener.Open("https://example.com"));
    // Asked once: a failed launch is reported and not repeated.
    EXPECT_EQ(opened.size(), 1u);
}

TEST(SdlUrlOpener, RefusalLogsThePrintablePartOnly) {
    LogCapture log;
    std::vector<std::string> opened;
    const SdlUrlOpener opener(FakeLauncher{&opened});
    opener.Open("gopher://a\nFAKE LOG LINE");
    ASSERT_EQ(log.Entries().size(), 1u);
    // With the line break left out, text inside a link cannot pass for a log entry of its own.
    EXPECT_EQ(log.Entries()[0].text.find('\n'), std::string::npos);
    EXPECT_TRUE(log.Contains("only http:// and https://")) << "says why";
}

TEST(SdlUrlOpener, InstallRoutesApplicationOpenURL) {
    std::vector<std::string> opened;
    SdlUrlOpener::Install(FakeLauncher{&opened});
    EXPECT_TRUE(Application::OpenURL("https://example.com/privacy"));
    EXPECT_FALSE(Application::OpenURL("file:///tmp/x"));
    // The installed launcher points at the local list, so it is taken out before the list goes out
    // of scope.
    Application::SetUrlOpener({});
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.com/privacy"});
}

// SDL reports success even when xdg-open is missing, so the opener looks for it up front.
TEST(SdlUrlOpener, FindsAProgramOnlyWhereItIsAnExecutableInThePath) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "lanes-url-opener-path";
    // Clears what an interrupted earlier run may have left behind.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "bin");
    // The unnamed stream closes at the end of the statement, so the file is complete before its
    // permissions change.
    std::ofstream(dir / "bin" / "opener") << "#!/bin/sh\n";
    std::ofstream(dir / "bin" / "plain") << "text\n";
    // Opener alone is made executable here, which is the difference between it and plain.
    std::filesystem::permissions(dir / "bin" / "opener", std::filesystem::perms::owner_all);
    const std::string bin = (dir / "bin").string();
    // The second case puts a missing folder before the right one and ends in an empty entry;
    // neither may stop the search. An empty path finds nothing.
    const struct {
        std::string program;
        std::string path;
        bool found;
    } cases[] = {
        {"opener", bin, true},
        {"opener", "/nonexistent:" + bin + ":", true},
        {"opener", "/nonexistent", false},
        {"opener", "", false},
        {"plain", bin, false},  // not executable
        {"missing", bin, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SdlUrlOpener::FindInPath(c.program, c.path), c.found) << c.program << " in " << c.path;
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
