// Opening a save that is missing, damaged, foreign, locked or impossible to create.

#include "RawDatabase.h"
#include "TempFolder.h"
#include "platform/core/Log.h"
#include "platform/sqlite/SqliteStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <random>
#include <string>

namespace engine {
namespace {

using ::testing::HasSubstr;
using testing::RawDatabase;
using testing::TempFolder;
namespace fs = std::filesystem;

// Puts the save path into one bad state after another, opens it with SqliteStore and checks
// whether the store persists, what was logged and what lies in the folder afterwards. Two outcomes
// matter most. Content that cannot be used is moved aside with one warning and a fresh save takes
// its place; a save that is healthy but out of reach, or a folder that cannot be made, leaves the
// disk alone, logs one error and gives a session in memory whose Flush fails. Several bad files
// are made by spoiling a real save. A last test covers how DefaultFolder chooses.
constexpr std::chrono::milliseconds kNoWait{0};
// Matches a kept journal as well as the kept save. It is written out by hand, so a change to the
// store's naming has to be repeated here.
constexpr const char* kKeptPrefix = "save.db.corrupt-";

// The pointers lead into the log's own entries, so they may be used only until the log changes or
// is destroyed.
std::vector<const LogCapture::Entry*> At(const LogCapture& log, LogLevel level) {
    std::vector<const LogCapture::Entry*> found;
    for (const auto& entry : log.Entries()) {
        if (entry.level == level) found.push_back(&entry);
    }
    return found;
}

std::string RandomBytes(size_t count) {
    std::mt19937 random(7u);
    std::string bytes(count, '\0');
    for (char& c : bytes) c = static_cast<char>(random() & 0xff);
    return bytes;
}

// A real save with enough values to span many pages.
std::string RealSaveBytes(const fs::path& scratch) {
    {
        auto store = SqliteStore::Open(scratch, kNoWait);
        // 200 values of 200 bytes make 40,000 bytes, over nine pages of 4096, so cuts and damage
        // in the middle hit more than the first page.
        for (int i = 0; i < 200; ++i) store->SetString("key" + std::to_string(i), std::string(200, 'v'));
        EXPECT_TRUE(store->Flush());
    }
    return TempFolder::ReadBytes(scratch);
}

// make returns the bytes to plant; the path it gets is a work file outside the place the store
// looks in, so leftovers there do not affect the result.
struct BadFileCase {
    const char* name;
    std::function<std::string(const fs::path& scratch)> make;
    const char* reason;  // part of the warning that says what is wrong
};

const BadFileCase kBadFiles[] = {
    {"random bytes", [](const fs::path&) { return RandomBytes(4096); }, "cannot be read as a database"},
    {"empty file", [](const fs::path&) { return std::string(); }, "the file is empty"},
    {"truncated at a page boundary",
     [](const fs::path& scratch) {
         const std::string bytes = RealSaveBytes(scratch);
         // Integer division rounds half the size down to whole pages: 53248 bytes give 26624, then
         // 6 pages, so 24576 are kept.
         return bytes.substr(0, bytes.size() / 2 / 4096 * 4096);
     },
     "malformed"},
    {"truncated inside a page",
     [](const fs::path& scratch) {
         const std::string bytes = RealSaveBytes(scratch);
         // Half of a whole number of 4096-byte pages is a multiple of 2048, so 1000 more always
         // ends inside a page.
         return bytes.substr(0, bytes.size() / 2 + 1000);
     },
     "malformed"},
    {"damaged page in the middle",
     [](const fs::path& scratch) {
         std::string bytes = RealSaveBytes(scratch);
         const std::string noise = RandomBytes(4096);
         // Overwrites bytes 8192 to 12287, the third page. The header in the first page stays
         // intact, so the file still opens as a database and it takes the integrity check to find
         // the damage.
         bytes.replace(2 * 4096, 4096, noise);
         return bytes;
     },
     "integrity check failed"},
    {"database of another program",
     [](const fs::path& scratch) {
         {
             RawDatabase other(scratch);
             // key0 is the key the test later looks for, so a value taken over from this table
             // would be noticed.
             other.Exec("CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES ('key0', 3)");
         }
         return TempFolder::ReadBytes(scratch);
     },
     "not a save of this game"},
    {"save of a newer game version",
     [](const fs::path& scratch) {
         RealSaveBytes(scratch);
         {
             RawDatabase other(scratch);
             other.Exec("PRAGMA user_version = 2");
         }
         return TempFolder::ReadBytes(scratch);
     },
     "newer version"},
};

// Takes each row through the same path: plant the bytes, open, compare the kept copy, then save
// and open again. The second open must be silent, which shows that the replacement is itself a
// good save.
TEST(SqliteStoreRecoveryTest, BadFileIsKeptAsideAndReplacedByAFreshSave) {
    for (const BadFileCase& c : kBadFiles) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const fs::path file = folder / SqliteStore::kFileName;
        fs::create_directories(folder / "scratch");
        const std::string bytes = c.make(folder / "scratch" / "made.db");
        TempFolder::WriteBytes(file, bytes);

        LogCapture log;
        auto store = SqliteStore::Open(file, kNoWait);
        ASSERT_TRUE(store->IsPersistent());
        const auto warnings = At(log, LogLevel::Warning);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_TRUE(At(log, LogLevel::Error).empty());
        const std::vector<fs::path> kept = folder.FilesStartingWith(kKeptPrefix);
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_THAT(warnings[0]->text, HasSubstr(file.string()));
        EXPECT_THAT(warnings[0]->text, HasSubstr(kept[0].string()));
        EXPECT_THAT(warnings[0]->text, HasSubstr(c.reason));
        EXPECT_EQ(TempFolder::ReadBytes(kept[0]), bytes);

        EXPECT_FALSE(store->HasKey("key0"));  // nothing of the bad file leaks into the fresh save
        store->SetInt("fresh", 1);
        EXPECT_TRUE(store->Flush());
        store.reset();
        log.Clear();
        store = SqliteStore::Open(file, kNoWait);
        EXPECT_EQ(store->GetInt("fresh"), 1);
        EXPECT_TRUE(log.Entries().empty());
    }
}

TEST(SqliteStoreRecoveryTest, EarlierKeptCopiesAreNeverOverwritten) {
    TempFolder folder;
    const fs::path file = folder / SqliteStore::kFileName;
    LogCapture log;
    const std::string first = "first bad file";
    const std::string second = "second bad file";
    TempFolder::WriteBytes(file, first);
    // Opening alone moves the bad file aside and puts a fresh save in its place; reset closes it
    // so the path can be overwritten.
    SqliteStore::Open(file, kNoWait).reset();
    TempFolder::WriteBytes(file, second);  // same second: the kept name needs a counter
    SqliteStore::Open(file, kNoWait).reset();

    const std::vector<fs::path> kept = folder.FilesStartingWith(kKeptPrefix);
    ASSERT_EQ(kept.size(), 2u);
    std::vector<std::string> contents = {TempFolder::ReadBytes(kept[0]), TempFolder::ReadBytes(kept[1])};
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{first, second}));
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}

// SQLite cannot open a folder, so it never gets to play or drop the journal beside it. That journal
// belongs to the bad copy: left behind, SQLite would play it into the fresh save.
TEST(SqliteStoreRecoveryTest, FolderInPlaceOfTheFileIsKeptAsideWithItsJournal) {
    TempFolder folder;
    const fs::path file = folder / SqliteStore::kFileName;
    fs::create_directories(file);
    TempFolder::WriteBytes(file / "inside.txt", "kept");
    const std::string journal = RandomBytes(1024);
    TempFolder::WriteBytes(folder / "save.db-journal", journal);
    LogCapture log;
    auto store = SqliteStore::Open(file, kNoWait);

    ASSERT_TRUE(store->IsPersistent());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("a folder is in its place"));
    const std::vector<fs::path> kept = folder.FilesStartingWith(kKeptPrefix);
    ASSERT_EQ(kept.size(), 2u);  // the folder and its journal
    EXPECT_EQ(TempFolder::ReadBytes(kept[0] / "inside.txt"), "kept");
    // SQLite looks for a journal under the database's own name plus -journal, so the kept pair
    // must share one name. The shorter name is expected first.
    EXPECT_EQ(kept[1].string(), kept[0].string() + "-journal");
    EXPECT_EQ(TempFolder::ReadBytes(kept[1]), journal);
    EXPECT_FALSE(fs::exists(folder / "save.db-journal"));
    store->SetInt("fresh", 1);
    EXPECT_TRUE(store->Flush());
}

TEST(SqliteStoreRecoveryTest, RowsThatMakeNoSenseAreSkippedAndTheRestLoads) {
    TempFolder folder;
    const fs::path file = folder / SqliteStore::kFileName;
    {
        auto store = SqliteStore::Open(file, kNoWait);
        store->SetInt("good int", 5);
        store->SetString("good text", "ok");
        ASSERT_TRUE(store->Flush());
    }
    {
        RawDatabase other(file);
        // The second column is the type, 1 for an int in the third column and 2 for text in the
        // fourth. 1099511627776 is 2 to the power 40 and does not fit 32 bits; the other two rows
        // leave the column their type needs NULL.
        other.Exec("INSERT INTO kv VALUES ('too big', 1, 1099511627776, NULL);"
                   "INSERT INTO kv VALUES ('text without text', 2, 5, NULL);"
                   "INSERT INTO kv VALUES ('int as text', 1, NULL, '12')");
    }
    LogCapture log;
    auto store = SqliteStore::Open(file, kNoWait);
    EXPECT_EQ(log.Count(LogLevel::Warning), 3);
    EXPECT_TRUE(log.Contains("'too big'"));
    EXPECT_TRUE(log.Contains("'text without text'"));
    EXPECT_TRUE(log.Contains("'int as text'"));
    EXPECT_EQ(store->GetInt("good int"), 5);
    EXPECT_EQ(store->GetString("good text"), "ok");
    EXPECT_FALSE(store->HasKey("too big"));
    EXPECT_EQ(store->GetInt("int as text"), 12);  // an edited save's number in text is still read
    EXPECT_TRUE(folder.FilesStartingWith(kKeptPrefix).empty());
    // Writing a skipped key again replaces its bad row; deleting it removes the row.
    store->SetInt("too big", 1);
    // The delete has to reach the file even though the row was skipped at load; treated as nothing
    // to do, it would leave a row that is reported again at the next open.
    store->DeleteKey("text without text");
    ASSERT_TRUE(store->Flush());
    store.reset();
    log.Clear();
    store = SqliteStore::Open(file, kNoWait);
    EXPECT_EQ(store->GetInt("too big"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("'int as text'"));
}

// A healthy save that another program holds locked is not damaged: it must stay where it is.
TEST(SqliteStoreRecoveryTest, LockedSaveIsLeftAloneAndTheSessionRunsInMemory) {
    TempFolder folder;
    const fs::path file = folder / SqliteStore::kFileName;
    {
        auto store = SqliteStore::Open(file, kNoWait);
        store->SetInt("progress", 7);
        ASSERT_TRUE(store->Flush());
    }
    {
        RawDatabase other(file);
        // An exclusive lock keeps readers out too, so the open cannot even look at the rows, and
        // with no wait it gives up at once.
        other.Exec("BEGIN EXCLUSIVE");
        LogCapture log;
        auto store = SqliteStore::Open(file, kNoWait);
        EXPECT_FALSE(store->IsPersistent());
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains(file.string()));
        EXPECT_TRUE(folder.FilesStartingWith(kKeptPrefix).empty());
        store->SetInt("progress", 8);
        EXPECT_EQ(store->GetInt("progress"), 8);
        EXPECT_FALSE(store->Flush());
        EXPECT_EQ(log.Count(LogLevel::Error), 2);
        // Frees the file while the store still exists. Were the store to write its 8 when
        // destroyed, nothing would stop it, and the check below for 7 would fail.
        other.Exec("ROLLBACK");
    }
    auto store = SqliteStore::Open(file, kNoWait);
    EXPECT_EQ(store->GetInt("progress"), 7);
}

// A folder where SQLite keeps its journal (or WAL files) says nothing about the save itself.
TEST(SqliteStoreRecoveryTest, FolderInPlaceOfAJournalLeavesTheHealthySaveAlone) {
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        SCOPED_TRACE(suffix);
        TempFolder folder;
        const fs::path file = folder / SqliteStore::kFileName;
        {
            auto store = SqliteStore::Open(file, kNoWait);
            store->SetInt("progress", 7);
            ASSERT_TRUE(store->Flush());
        }
        const std::string before = TempFolder::ReadBytes(file);
        fs::path companion = file;
        companion += suffix;
        fs::create_directories(companion);
        {
            LogCapture log;
            auto store = SqliteStore::Open(file, kNoWait);
            EXPECT_FALSE(store->IsPersistent());
            EXPECT_EQ(log.Count(LogLevel::Error), 1);
            EXPECT_TRUE(log.Contains(companion.string()));
            EXPECT_TRUE(folder.FilesStartingWith(kKeptPrefix).empty());
            store->SetInt("progress", 8);
            EXPECT_FALSE(store->Flush());
        }
        EXPECT_EQ(TempFolder::ReadBytes(file), before);
        fs::remove(companion);
        auto store = SqliteStore::Open(file, kNoWait);
        EXPECT_TRUE(store->IsPersistent());
        EXPECT_EQ(store->GetInt("progress"), 7);
    }
}

TEST(SqliteStoreRecoveryTest, UncreatableFolderFallsBackToMemory) {
    TempFolder folder;
    TempFolder::WriteBytes(folder / "blocker", "a file where a folder should be");
    // blocker is a regular file, so no folder can be made below it, whatever rights the test runs
    // with.
    const fs::path file = folder / "blocker" / "lanes" / SqliteStore::kFileName;
    LogCapture log;
    auto store = SqliteStore::Open(file, kNoWait);

    ASSERT_NE(store, nullptr);
    EXPECT_FALSE(store->IsPersistent());
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(file.string()));
    store->SetString("name", "still works");
    EXPECT_EQ(store->GetString("name"), "still works");
    EXPECT_FALSE(store->Flush());
    // One error from Open and one from Flush: the caller learns again that nothing was saved.
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

TEST(SqliteStoreRecoveryTest, MissingFileAndFoldersAreCreatedSilently) {
    TempFolder folder;
    const fs::path file = folder / "a" / "b" / SqliteStore::kFileName;
    LogCapture log;
    auto store = SqliteStore::Open(file, kNoWait);
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_TRUE(fs::is_regular_file(file));
    EXPECT_FALSE(store->HasKey("anything"));
    EXPECT_TRUE(log.Entries().empty());
}

// Making a new save writes it beside its final name first; a crash there leaves only that file.
TEST(SqliteStoreRecoveryTest, HalfMadeNewSaveFromACrashIsReplaced) {
    TempFolder folder;
    const fs::path file = folder / SqliteStore::kFileName;
    const fs::path halfMade = fs::path(file) += ".new";
    TempFolder::WriteBytes(halfMade, "left by a crash while the save was being made");
    LogCapture log;
    auto store = SqliteStore::Open(file, kNoWait);
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_FALSE(fs::exists(halfMade));
    EXPECT_TRUE(log.Entries().empty());
    store->SetInt("a", 1);
    EXPECT_TRUE(store->Flush());
}

// Remembers one environment variable and puts it back when the scope ends, also after a failed
// assertion. An unset variable and an empty one are kept apart: the first is removed again, the
// second set to an empty string.
class EnvironmentGuard {
public:
    explicit EnvironmentGuard(const char* name) : name_(name) {
        // Copies the text, because the pointer from getenv may stop being valid once the variable
        // is changed.
        if (const char* value = std::getenv(name)) saved_ = value;
    }
    ~EnvironmentGuard() { Set(saved_ ? saved_->c_str() : nullptr); }
    void Set(const char* value) const {
        if (value) {
            setenv(name_, value, 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    const char* name_;
    std::optional<std::string> saved_;
};

TEST(SqliteStoreDefaultFolderTest, FollowsXdgThenHomeThenTheCurrentFolder) {
    struct Case {
        const char* name;
        const char* dataHome;
        const char* home;
        fs::path expected;
        bool warns;
    };
    // Only an absolute XDG_DATA_HOME is used. An empty one counts as unset and passes silently, a
    // relative one is skipped with a warning, and with neither variable the current folder is
    // used, also with a warning.
    const Case cases[] = {
        {"XDG_DATA_HOME wins", "/x/data", "/home/u", "/x/data/lanes", false},
        {"HOME without XDG_DATA_HOME", nullptr, "/home/u", "/home/u/.local/share/lanes", false},
        {"empty XDG_DATA_HOME is unset", "", "/home/u", "/home/u/.local/share/lanes", false},
        {"relative XDG_DATA_HOME is ignored", "rel/data", "/home/u", "/home/u/.local/share/lanes", true},
        {"neither", nullptr, nullptr, fs::current_path(), true},
    };
    // Both guards stand outside the loop, so they save the real values before the first row
    // changes them.
    EnvironmentGuard dataHome("XDG_DATA_HOME");
    EnvironmentGuard home("HOME");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dataHome.Set(c.dataHome);
        home.Set(c.home);
        LogCapture log;
        EXPECT_EQ(SqliteStore::DefaultFolder(), c.expected);
        EXPECT_EQ(log.Count(LogLevel::Warning), c.warns ? 1 : 0);
    }
}

}  // namespace
}  // namespace engine
