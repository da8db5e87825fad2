/*
 * Tests Achievements against a real SQLite file in a temporary folder: when answers arrive, what
 * survives reopening the store, and which reports are refused. The fixture starts each test with
 * an emptied folder and a newly opened store. Answers come only as the engine steps, so the tests
 * call Frame() before checking them.
 */
#include "ChallengeTestSupport.h"

#include "platform/sqlite/SqliteStore.h"

#include <unistd.h>

#include <filesystem>

namespace {

class AchievementsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        folder = std::filesystem::temp_directory_path() / ("lanes_achievements_" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        engine::Prefs::SetStore(engine::SqliteStore::Open(folder / engine::SqliteStore::kFileName));
    }
    void TearDown() override {
        // Sign-in and the prefs store are static state that outlives the fixture, so both are
        // cleared for the next test.
        Achievements::SignOut();
        engine::Prefs::Reset();
        std::filesystem::remove_all(folder);
    }
    void Frame() { engine.Step(1.0f / 60.0f); }

    engine::Engine engine;
    std::filesystem::path folder;
};

TEST_F(AchievementsTest, SignInAnswersOnALaterFrame) {
    int answers = 0;
    bool ok = false;
    Achievements::Authenticate([&](bool success) {
        ++answers;
        ok = success;
    });
    // Signing in takes effect at once; only the answer waits for a frame.
    EXPECT_EQ(answers, 0);
    EXPECT_TRUE(Achievements::IsAuthenticated());
    Frame();
    EXPECT_EQ(answers, 1);
    EXPECT_TRUE(ok);
    // A further frame shows that the answer is given once and not repeated.
    Frame();
    EXPECT_EQ(answers, 1);
}

TEST_F(AchievementsTest, AReportIsDurableAndListedOnce) {
    std::vector<bool> answers;
    auto answer = [&answers](bool success) { answers.push_back(success); };
    Achievements::ReportProgress("challenge_rank_02", 100.0, answer);
    Achievements::ReportProgress("challenge_rank_03", 100.0, answer);
    // The repeated id gets an answer of its own but no second entry in Earned().
    Achievements::ReportProgress("challenge_rank_02", 100.0, answer);
    Achievements::ReportProgress("challenge_rank_04", 50.0, answer);  // accepted, not earned
    EXPECT_TRUE(answers.empty());
    Frame();
    EXPECT_EQ(answers, (std::vector<bool>{true, true, true, true}));

    // Reopen the file as a restarted application does; nothing else flushed.
    engine::Prefs::SetStore(engine::SqliteStore::Open(folder / engine::SqliteStore::kFileName));
    EXPECT_EQ(Achievements::Earned(), (std::vector<std::string>{"challenge_rank_02", "challenge_rank_03"}));
    EXPECT_TRUE(Achievements::IsEarned("challenge_rank_03"));
    EXPECT_FALSE(Achievements::IsEarned("challenge_rank_04"));
}

TEST_F(AchievementsTest, BadReportsFailAndRecordNothing) {
    std::vector<bool> answers;
    auto answer = [&answers](bool success) { answers.push_back(success); };
    engine::LogCapture log;
    // An empty id, an id with a comma and a negative percentage are each refused, with one logged
    // error and an answer of false.
    Achievements::ReportProgress("", 100.0, answer);
    Achievements::ReportProgress("two,ids", 100.0, answer);
    Achievements::ReportProgress("challenge_rank_05", -1.0, answer);
    Frame();
    EXPECT_EQ(answers, (std::vector<bool>{false, false, false}));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 3);
    EXPECT_TRUE(Achievements::Earned().empty());
}

}  // namespace
