/*
 * Runs BuildManifest::VersionText over a table of manifests and checks both the text and the log.
 * A JSON object gives branch, commit and build number on three lines, with an empty line for a
 * value that is missing, null or nested. A manifest that is absent, or is not a JSON object, gives
 * an empty string, which differs from the two line breaks of an empty object.
 */
#include <gtest/gtest.h>

#include "game_flow/BuildManifest.h"
#include "platform/core/Log.h"

#include <optional>
#include <string>

namespace {

TEST(BuildManifestTest, ThreeLinesFromTheManifestWithEmptyLinesForWhatIsMissing) {
    const struct {
        const char* what;
        std::optional<std::string> manifest;
        std::string version;
        const char* logged;  // nullptr: nothing logged
    } cases[] = {
        {"complete", R"({"scmBranch": "main", "scmCommitId": "9f1c2ab", "buildNumber": "41"})", "main\n9f1c2ab\n41",
         nullptr},
        {"no commit", R"({"scmBranch": "main", "buildNumber": "41"})", "main\n\n41", nullptr},
        {"empty object", "{}", "\n\n", nullptr},
        {"bare build number", R"({"scmBranch": "main", "scmCommitId": "9f1c2ab", "buildNumber": 41})",
         "main\n9f1c2ab\n41", nullptr},
        {"null commit", R"({"scmBranch": "main", "scmCommitId": null, "buildNumber": "41"})", "main\n\n41", nullptr},
        {"nested value", R"({"scmBranch": {"name": "main"}, "buildNumber": "41"})", "\n\n41",
         "\"scmBranch\" is object, not a string"},
        {"absent", std::nullopt, "", nullptr},
        {"not JSON", "branch=main", "", "'BuildManifest' is not valid JSON"},
        {"not an object", R"(["main", "9f1c2ab", "41"])", "", "BuildManifest holds array instead of one JSON object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Created anew for each case, so the entry counts below concern this case alone.
        engine::LogCapture log;
        EXPECT_EQ(BuildManifest::VersionText(c.manifest), c.version);
        if (c.logged) {
            EXPECT_EQ(log.CountContaining(c.logged), 1) << (log.Entries().empty() ? "" : log.Entries()[0].text);
            EXPECT_EQ(log.Entries().size(), 1u);
        } else {
            // The streamed message is evaluated only when the check fails, and then there is at
            // least one entry to index.
            EXPECT_TRUE(log.Entries().empty()) << log.Entries()[0].text;
        }
    }
}

}  // namespace
