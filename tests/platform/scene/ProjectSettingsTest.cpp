/*
 * Checks how project settings turn into the tags and layers that names are looked up in. One test
 * loads the project's own file; the other feeds small JSON texts to ApplyProjectSettings, which
 * returns the number of bad entries and logs each under the source name it was given.
 */
#include "SceneTestSupport.h"

using namespace engine;

namespace {

class ProjectSettingsTest : public scenetest::SceneFixture {};

}  // namespace

TEST_F(ProjectSettingsTest, TheProjectFileDefinesTheGamesTagsAndLayers) {
    Resources::SetRoot(scenetest::AssetRoot());
    LogCapture capture;
    ASSERT_TRUE(LoadProjectSettings());
    EXPECT_EQ(capture.Count(LogLevel::Error), 0);
    for (const char* tag : {"Untagged", "Player", "MainCamera", "DanceFloorEnter", "MusicNoteSystem", "CharacterCamera"}) {
        EXPECT_TRUE(Tags::IsDefined(tag)) << tag;
    }
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
    // The game's own layers are only required to be numbered 8 or above, so they can be renumbered
    // within that range.
    EXPECT_GE(LayerMask::NameToLayer("Platform"), 8);
    EXPECT_GE(LayerMask::NameToLayer("Boost"), 8);
}

TEST_F(ProjectSettingsTest, BadEntriesAreReportedAndSkipped) {
    struct Case {
        const char* json;
        const char* expected;
    };
    // Each row has exactly one fault. In the tags row "Player" is accepted and only index 1 is
    // reported.
    const Case cases[] = {
        {R"({"layers": {"0": "Floor"}})", "test: layers[\"0\"]: layer 0 is always \"Default\""},
        {R"({"layers": {"40": "Far"}})", "test: layers[\"40\"]: the key must be a layer number 0..31"},
        {R"({"layers": {"8": "UI"}})", "test: layers[\"8\"]: 'UI' is already layer 5"},
        {R"({"tags": ["Player", 3]})", "test: tags[1]: expected a tag name, got 3"},
        {R"({"sorting": []})", "test: unknown key 'sorting'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        LogCapture capture;
        EXPECT_EQ(ApplyProjectSettings(nlohmann::json::parse(c.json), "test"), 1);
        EXPECT_TRUE(capture.Contains(c.expected)) << (capture.Entries().empty() ? "" : capture.Entries()[0].text);
        // A rejected entry must leave the fixed layers alone: "Default" stays 0 and "UI" stays 5.
        EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
        EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
    }
    EXPECT_EQ(ApplyProjectSettings(nlohmann::json::parse(R"({"tags": ["Goal"], "layers": {"9": "Boost"}})"), "test"), 0);
    EXPECT_TRUE(Tags::IsDefined("Goal"));
    EXPECT_EQ(LayerMask::NameToLayer("Boost"), 9);
}
