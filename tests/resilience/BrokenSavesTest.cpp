// A save damaged or edited outside the game: every value that can still be read survives the
// session, and a session that cannot save says so instead of reporting success.

#include "GameProcess.h"

#include <sqlite3.h>

#include <algorithm>
#include <functional>

namespace resilience {
namespace {

// Runs SQL on the save as the sqlite3 client would; the game is not running.
void EditSave(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

bool HasKeptCopy(const GameProcess& game) {
    for (const auto& entry : fs::directory_iterator(game.DataDir())) {
        if (entry.path().filename().string().starts_with("save.db.corrupt-")) return true;
    }
    return false;
}

struct EditedSave {
    const char* name;
    const char* sql;
    bool setAside;  // the damaged file is kept beside the fresh save
};

TEST(BrokenSavesTest, EveryReadableValueSurvivesTheSession) {
    const EditedSave cases[] = {
        {"a row of an unknown type",
         "PRAGMA ignore_check_constraints = ON; INSERT INTO kv VALUES ('odd', 3, NULL, NULL)", true},
        {"coins stored as text", "UPDATE kv SET type = 2, int_value = NULL, text_value = '3100' "
                                 "WHERE key = 'player_prefs_coin'",
         false},
        {"rank stored as text in the int row", "UPDATE kv SET int_value = NULL, text_value = '12' "
                                               "WHERE key = 'player_prefs_challenge_rank'",
         false},
        {"rank stored as a text row", "UPDATE kv SET type = 2, int_value = NULL, text_value = ' 12' "
                                      "WHERE key = 'player_prefs_challenge_rank'",
         false},
    };
    for (const EditedSave& c : cases) {
        SCOPED_TRACE(c.name);
        GameProcess game;
        const SaveValues before = SeasonedPlayer();
        game.WriteSave(before);
        EditSave(game.SaveFile(), c.sql);

        const Outcome outcome = game.PlayTwoRuns();
        EXPECT_EQ(outcome.signal, 0);
        EXPECT_EQ(outcome.exitCode, 0) << outcome.err.substr(0, 2000);
        EXPECT_EQ(HasKeptCopy(game), c.setAside);
        ExpectNothingLost(before, game.ReadSave());
    }
}

// Values a tamperer typed: each is clamped or refused with one bounded line, never printed whole.
TEST(BrokenSavesTest, OddValuesAreClampedAndQuotedSafely) {
    GameProcess game;
    SaveValues values = SeasonedPlayer();
    values["player_prefs_coin"] = -50;
    values["player_prefs_selected_character"] = std::string("ju\0niper", 8) + std::string(1'000'000, 'x');
    values["player_prefs_purchased_characters"] = std::string("juniper,,") + std::string(1'000'000, 'y');
    game.WriteSave(values);
    const Outcome outcome = game.PlayTwoRuns();
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_NE(outcome.err.find("\"player_prefs_coin\" is -50; a coin balance cannot be negative"), std::string::npos);
    EXPECT_NE(outcome.err.find("ju\\x00niper"), std::string::npos);
    EXPECT_EQ(outcome.err.find('\0'), std::string::npos);
    size_t longest = 0;
    for (size_t start = 0; start < outcome.err.size();) {
        const size_t end = std::min(outcome.err.find('\n', start), outcome.err.size());
        longest = std::max(longest, end - start);
        start = end + 1;
    }
    EXPECT_LT(longest, 1000u);
    EXPECT_GE(Int(game.ReadSave(), "player_prefs_coin"), 0);
}

TEST(BrokenSavesTest, ALinkToNothingAtTheSavePathIsSetAsideAndTheSessionSaves) {
    GameProcess game;
    fs::create_symlink(game.DataDir() / "gone" / "save.db", game.SaveFile());
    const Outcome outcome = game.PlayTwoRuns();
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err.substr(0, 2000);
    EXPECT_NE(outcome.err.find("which does not exist"), std::string::npos);
    EXPECT_TRUE(HasKeptCopy(game));
    ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(game.SaveFile())));
    EXPECT_GT(Int(game.ReadSave(), "player_prefs_top_score"), 0);
}

TEST(BrokenSavesTest, ASessionThatCannotSaveSaysSoAtExitAndFails) {
    GameProcess game;
    game.WriteSave(SeasonedPlayer());
    // The journal cannot be made (it would go through a link into a missing folder), so no flush
    // can start. A read-only folder does the same, but not for root, which CI may run as.
    fs::create_symlink(game.DataDir() / "missing" / "journal", game.DataDir() / "save.db-journal");
    const Outcome outcome = game.PlayTwoRuns();
    EXPECT_EQ(outcome.signal, 0);
    EXPECT_NE(outcome.exitCode, 0);
    EXPECT_NE(outcome.err.find("lanes: progress since the last good save was NOT saved"), std::string::npos)
        << outcome.err.substr(outcome.err.size() > 3000 ? outcome.err.size() - 3000 : 0);
    EXPECT_NE(outcome.err.find(game.DataDir().string()), std::string::npos);
}

}  // namespace
}  // namespace resilience
