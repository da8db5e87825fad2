#include "platform/core/Json.h"

#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace engine {
namespace {

TEST(JsonTest, ParsesValidText) {
    LogCapture log;
    const auto json = ParseJson(R"({"scmBranch": "main", "buildNumber": 42, "list": [1, 2]})", "BuildManifest");
    ASSERT_TRUE(json.has_value());
    EXPECT_EQ((*json)["scmBranch"], "main");
    EXPECT_EQ((*json)["buildNumber"], 42);
    EXPECT_EQ((*json)["list"].size(), 2u);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST(JsonTest, SyntaxErrorNamesSourceAndPlace) {
    LogCapture log;
    const std::string text = "{\n  \"a\": 1,\n  \"b\": ]\n}";
    std::optional<nlohmann::json> json;
    EXPECT_NO_THROW(json = ParseJson(text, "zones/forest.json"));
    EXPECT_FALSE(json.has_value());
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    const std::string& line = log.Entries().front().text;
    EXPECT_NE(line.find("zones/forest.json"), std::string::npos) << line;
    EXPECT_NE(line.find("line 3, column 8"), std::string::npos) << line;
    EXPECT_NE(line.find("byte 20"), std::string::npos) << line;
}

TEST(JsonTest, EmptyAndTruncatedTextFail) {
    LogCapture log;
    EXPECT_FALSE(ParseJson("", "empty.json").has_value());
    EXPECT_FALSE(ParseJson("{\"a\": [1, 2", "cut.json").has_value());
    EXPECT_FALSE(ParseJson("{} trailing", "tail.json").has_value());
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
    EXPECT_TRUE(log.Contains("empty.json"));
    EXPECT_TRUE(log.Contains("cut.json"));
    EXPECT_TRUE(log.Contains("tail.json"));
}

class ReadTextFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::path(::testing::TempDir()) /
               ("lanes_read_text_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::filesystem::path dir_;
};

TEST_F(ReadTextFileTest, ReadsBytesUnchanged) {
    const std::string bytes = std::string("line one\r\nzero:\0:end\n", 21) + std::string(40000, 'x');
    const auto path = dir_ / "text.txt";
    std::ofstream(path, std::ios::binary) << bytes;
    std::ofstream(dir_ / "empty.txt", std::ios::binary).flush();

    LogCapture log;
    EXPECT_EQ(ReadTextFile(path), bytes);
    EXPECT_EQ(ReadTextFile(dir_ / "empty.txt"), std::string());
    EXPECT_EQ(log.Entries().size(), 0u);
}

TEST_F(ReadTextFileTest, MissingFileOrFolderGivesNothingSilently) {
    LogCapture log;
    EXPECT_FALSE(ReadTextFile(dir_ / "missing.txt").has_value());
    EXPECT_FALSE(ReadTextFile(dir_).has_value());
    EXPECT_EQ(log.Entries().size(), 0u);
}

}  // namespace
}  // namespace engine
