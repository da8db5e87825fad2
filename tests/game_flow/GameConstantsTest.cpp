/*
 * Checks how the game's tuning values are read from data/GameConstants.json and what they fall
 * back to. SetUp points the resources at an empty temporary folder and drops the cached instance.
 * A test then writes its asset, opens a log capture and calls Instance(), in that order, because
 * the first call after a reset does the loading. The cases cover a missing asset, a full one, one
 * with bad fields, broken JSON and the shipped file.
 */
#include <gtest/gtest.h>

#include "game_flow/GameFlow.h"
#include "platform/core/Log.h"
#include "platform/resources/Resources.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr const char* kMissingWarning = "No instance of GameConstants found, using default values";

// Points the resources at an empty asset folder of its own for one test.
class GameConstantsTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterGameFlowTypes();
        savedRoot = engine::Resources::Root();
        static int counter = 0;
        // Process id plus counter keeps the folders apart, both between test processes running
        // side by side and between the tests of one process.
        root = std::filesystem::temp_directory_path() /
               ("lanes-constants-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "data");
        engine::Resources::SetRoot(root);
        // The instance and the root outlive a test, so both are reset here and again in TearDown.
        GameConstants::ResetInstance();
    }
    void TearDown() override {
        GameConstants::ResetInstance();
        engine::Resources::SetRoot(savedRoot);
        // The error_code overload reports a failed clean-up instead of throwing out of TearDown.
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }

    void WriteAsset(const std::string& json) const {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // Instance() reads it.
        std::ofstream(root / "data" / "GameConstants.json") << json;
    }

    std::filesystem::path savedRoot;
    std::filesystem::path root;
};

void ExpectDefaults(const GameConstants& c) {
    EXPECT_FLOAT_EQ(c.BoostFlyHeight(), 8.0f);
    EXPECT_FLOAT_EQ(c.BoostFlySpeed(), 15.0f);
    EXPECT_EQ(c.BoostSegmentCount(), 4);
    EXPECT_EQ(c.CandyScoreBonus(), 10);
    EXPECT_EQ(c.BalloonScoreBonus(), 10);
    EXPECT_EQ(c.BoostScoreBonus(), 10);
    EXPECT_EQ(c.LeafPileScoreBonus(), 10);
    EXPECT_EQ(c.MusicNoteScoreBonus(), 10);
}

TEST_F(GameConstantsTest, WithoutTheAssetTheDefaultsApplyWithExactlyOneWarning) {
    engine::LogCapture log;
    for (int i = 0; i < 3; ++i) ExpectDefaults(GameConstants::Instance());
    EXPECT_EQ(&GameConstants::Instance(), &GameConstants::Instance());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
    EXPECT_EQ(log.CountContaining(kMissingWarning), 1);
    EXPECT_EQ(log.Entries().size(), 1u);
}

TEST_F(GameConstantsTest, TheAssetsValuesAreUsedAndNothingIsLogged) {
    // Every value differs from its default and from the other seven, so a skipped or swapped field
    // shows up.
    WriteAsset(R"({"boostFlyHeight": 6.5, "boostFlySpeed": 20, "boostSegmentCount": 5, "candyScoreBonus": 11,
                   "balloonScoreBonus": 12, "boostScoreBonus": 13, "leafPileScoreBonus": 14,
                   "musicNoteScoreBonus": 15})");
    engine::LogCapture log;
    const GameConstants& c = GameConstants::Instance();
    EXPECT_FLOAT_EQ(c.BoostFlyHeight(), 6.5f);
    EXPECT_FLOAT_EQ(c.BoostFlySpeed(), 20.0f);
    EXPECT_EQ(c.BoostSegmentCount(), 5);
    EXPECT_EQ(c.CandyScoreBonus(), 11);
    EXPECT_EQ(c.BalloonScoreBonus(), 12);
    EXPECT_EQ(c.BoostScoreBonus(), 13);
    EXPECT_EQ(c.LeafPileScoreBonus(), 14);
    EXPECT_EQ(c.MusicNoteScoreBonus(), 15);
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(GameConstantsTest, AFieldOfTheWrongTypeIsLoggedWithFileAndFieldAndKeepsItsDefault) {
    // A string for a float, a fraction for a whole number and a misspelt key stand beside one good
    // field.
    WriteAsset(R"({"boostFlySpeed": "fast", "boostSegmentCount": 2.5, "candyScoreBonus": 25, "boostFlyHieght": 3})");
    engine::LogCapture log;
    const GameConstants& c = GameConstants::Instance();
    EXPECT_FLOAT_EQ(c.BoostFlySpeed(), 15.0f);
    EXPECT_EQ(c.BoostSegmentCount(), 4);
    EXPECT_EQ(c.CandyScoreBonus(), 25) << "the good fields of the asset are still used";
    EXPECT_FLOAT_EQ(c.BoostFlyHeight(), 8.0f);

    for (const char* field : {"GameConstants.boostFlySpeed", "GameConstants.boostSegmentCount",
                              "GameConstants.boostFlyHieght"}) {
        int lines = 0;
        for (const auto& e : log.Entries()) {
            if (e.level == engine::LogLevel::Error && e.text.find(field) != std::string::npos &&
                e.text.find("data/GameConstants.json") != std::string::npos) {
                ++lines;
            }
        }
        EXPECT_EQ(lines, 1) << field;
    }
    EXPECT_FALSE(log.Contains(kMissingWarning)) << "the asset exists; only its bad fields fall back";
}

TEST_F(GameConstantsTest, AnAssetThatIsNotJsonGivesTheDefaults) {
    // The text stops after the comma, so the asset fails as a whole: even the readable 20 is
    // dropped and boostFlySpeed stays 15.
    WriteAsset(R"({"boostFlySpeed": 20,)");
    engine::LogCapture log;
    ExpectDefaults(GameConstants::Instance());
    EXPECT_TRUE(log.Contains("data/GameConstants.json"));
    EXPECT_EQ(log.CountContaining(kMissingWarning), 1);
}

TEST_F(GameConstantsTest, TheShippedAssetLoadsCleanlyWithTheDefaultValues) {
    // SetUp reset the instance and nothing has loaded since, so the next Instance() reads from
    // this root.
    engine::Resources::SetRoot(savedRoot);
    engine::LogCapture log;
    ExpectDefaults(GameConstants::Instance());
    EXPECT_TRUE(log.Entries().empty());
}

}  // namespace
