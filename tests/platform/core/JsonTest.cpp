/*
 * Checks that ParseJson gives a value or an empty optional with one logged error, that JsonExcerpt
 * stays short and printable, and that ReadTextFile returns a file's exact bytes. Each test reads
 * its own LogCapture, since the log is where the reason for a failed parse appears. The file tests
 * work in a temporary folder that their fixture creates and removes.
 */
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
    // ASSERT stops the test here, since dereferencing an empty optional below would be undefined.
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
    // Has to be an ASSERT, because front() on an empty list is undefined.
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    const std::string& line = log.Entries().front().text;
    EXPECT_NE(line.find("zones/forest.json"), std::string::npos) << line;
    EXPECT_NE(line.find("line 3, column 8"), std::string::npos) << line;
    EXPECT_NE(line.find("byte 20"), std::string::npos) << line;
}

// Wraps a single 1 in exactly the given number of brackets, so Nested(2) is [[1]] and the count
// equals the depth.
std::string Nested(int levels, const char* open = "[", const char* close = "]") {
    std::string text;
    for (int i = 0; i < levels; ++i) text += open;
    text += "1";
    for (int i = 0; i < levels; ++i) text += close;
    return text;
}

// Deep nesting is refused up front (naming the source and the limit), so neither the parse nor
// anything that walks the value later can exhaust the stack.
TEST(JsonTest, NestingBeyondTheLimitIsRefusedNamingTheSource) {
    struct Case {
        const char* name;
        std::string text;
        bool accepted;
    };
    std::string children = "{\"name\": \"a\"}";
    // Each round adds an object and an array around the previous text, so 16,000 rounds nest about
    // 32,000 levels deep.
    for (int i = 0; i < 16000; ++i) children = "{\"name\": \"a\", \"children\": [" + children + "]}";
    const Case cases[] = {
        {"at the limit", Nested(kMaxJsonDepth), true},
        {"one past the limit", Nested(kMaxJsonDepth + 1), false},
        {"64,000 arrays", Nested(64000), false},
        {"16,000 levels of children", children, false},
        {"brackets inside strings do not count", "[\"" + Nested(500) + "\"]", true},
        {"an escaped quote does not end a string", "[\"\\\"" + Nested(500) + "\"]", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Created anew for each case, so the count of one error below belongs to this text alone.
        LogCapture log;
        const auto json = ParseJson(c.text, "prefabs/Deep.json");
        EXPECT_EQ(json.has_value(), c.accepted);
        if (c.accepted) continue;
        ASSERT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_NE(log.Entries()[0].text.find("prefabs/Deep.json"), std::string::npos);
        EXPECT_NE(log.Entries()[0].text.find(std::to_string(kMaxJsonDepth)), std::string::npos);
    }
}

// The excerpt must stop early instead of writing out the value and cutting it, as recursing
// through 100,000 levels could exhaust the stack.
TEST(JsonTest, AnExcerptIsBoundedAndEscapedHoweverBigTheValue) {
    nlohmann::json deep = 1;
    // Moving hands the value built so far to its new parent; copying it would repeat the whole
    // depth in each round.
    for (int i = 0; i < 100000; ++i) deep = nlohmann::json::array({std::move(deep)});
    const nlohmann::json cases[] = {
        deep,
        nlohmann::json(std::string(1'000'000, 'x')),
        nlohmann::json(std::string("a\0b\nc", 5)),
        nlohmann::json::array({1, "two", nlohmann::json::object({{"three", 3}})}),
    };
    for (const nlohmann::json& value : cases) {
        // The limit of 60 covers the whole result, with any dots and closing brackets included.
        const std::string excerpt = JsonExcerpt(value, 60);
        EXPECT_LE(excerpt.size(), 60u) << excerpt;
        EXPECT_EQ(excerpt.find('\0'), std::string::npos);
        EXPECT_EQ(excerpt.find('\n'), std::string::npos);
    }
    EXPECT_EQ(JsonExcerpt(cases[3]), R"([1, "two", {"three": 3}])");
    EXPECT_EQ(JsonExcerpt(cases[2]), R"("a\x00b\x0ac")");
    // Four levels are opened, the rest becomes dots, and the brackets are still closed.
    EXPECT_EQ(JsonExcerpt(cases[0]), "[[[[...]]]]");
}

// Empty text is an error, not an empty document, and a complete value followed by more text is
// refused as well.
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

// The folder carries the test's name, so tests of this fixture don't share files even when run
// side by side.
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
    // The length 21 is given because the literal contains a zero byte, at which a plain C string
    // would end.
    const std::string bytes = std::string("line one\r\nzero:\0:end\n", 21) + std::string(40000, 'x');
    const auto path = dir_ / "text.txt";
    // Binary mode keeps line endings from being translated. The temporary stream closes at the end
    // of the statement, so the bytes are on file before they are read back.
    std::ofstream(path, std::ios::binary) << bytes;
    std::ofstream(dir_ / "empty.txt", std::ios::binary).flush();

    LogCapture log;
    EXPECT_EQ(ReadTextFile(path), bytes);
    // An empty file gives a present but empty string, which differs from the empty optional for a
    // missing file.
    EXPECT_EQ(ReadTextFile(dir_ / "empty.txt"), std::string());
    EXPECT_EQ(log.Entries().size(), 0u);
}

// A folder counts as absent too. Nothing is logged, so a caller that needs the file must report
// the failure itself.
TEST_F(ReadTextFileTest, MissingFileOrFolderGivesNothingSilently) {
    LogCapture log;
    EXPECT_FALSE(ReadTextFile(dir_ / "missing.txt").has_value());
    EXPECT_FALSE(ReadTextFile(dir_).has_value());
    EXPECT_EQ(log.Entries().size(), 0u);
}

}  // namespace
}  // namespace engine
