// The contract every KeyValueStore keeps, run over the in-memory, the SQLite and the file store alike.

#include "TempFolder.h"
#include "platform/core/Log.h"
#include "platform/sqlite/SqliteStore.h"
#include "platform/store/MemoryStore.h"
#include "platform/web/FileStore.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>

namespace engine {
namespace {

using namespace std::string_view_literals;

// Runs one set of checks against three stores through the KeyValueStore interface. A backend
// supplies Open for a store and Reopen, which stands for ending one session and beginning the
// next; the typed fixture owns the backend, so any folder it has outlives both sessions. Most
// expectations sit in the kCases table, whose rows pair a write with the reads it must lead to,
// and ExpectStored checks a row both before and after Reopen. Separate tests cover reads as the
// other type, with what they log, and flushing.
struct MemoryBackend {
    std::unique_ptr<KeyValueStore> Open() { return std::make_unique<MemoryStore>(); }
    // Memory has nothing to reopen from: the same object is what a later session would see.
    std::unique_ptr<KeyValueStore> Reopen(std::unique_ptr<KeyValueStore> store) { return store; }
};

// The folder is a member so that both calls to Open use the same path. An unflushed change would
// be lost on reset, so Reopen flushes first.
struct SqliteBackend {
    testing::TempFolder folder;
    std::unique_ptr<KeyValueStore> Open() { return SqliteStore::Open(folder / SqliteStore::kFileName); }
    std::unique_ptr<KeyValueStore> Reopen(std::unique_ptr<KeyValueStore> store) {
        // EXPECT rather than ASSERT, because GoogleTest's ASSERT macros return without a value and
        // cannot be used in a function that returns one.
        EXPECT_TRUE(store->Flush());
        store.reset();
        return Open();
    }
};

// The browser's store, with the desktop file system in place of IndexedDB.
struct FileBackend {
    testing::TempFolder folder;
    std::unique_ptr<KeyValueStore> Open() { return FileStore::Open(folder / FileStore::kFileName); }
    std::unique_ptr<KeyValueStore> Reopen(std::unique_ptr<KeyValueStore> store) {
        EXPECT_TRUE(store->Flush());
        store.reset();
        return Open();
    }
};

template <class Backend>
class KeyValueStoreTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, but the rows looped over inside one test
    // share this backend, so each pass clears the store first.
    Backend backend;
};

using Backends = ::testing::Types<MemoryBackend, SqliteBackend, FileBackend>;
TYPED_TEST_SUITE(KeyValueStoreTest, Backends);

// Both optionals may be set, as for the text 42, which reads as a number and as itself; both empty
// means HasKey must be false.
struct Case {
    const char* name;
    std::function<void(KeyValueStore&)> write;
    std::string_view key;
    std::optional<int32_t> storedInt;        // nullopt: GetInt must give the default
    std::optional<std::string> storedText;   // nullopt: GetString must give the default
};

// Must stay above kCases, which copies it during start-up: objects in one source file are
// initialised from top to bottom.
const std::string kBigText(100000, 'x');
// Pasted into SQL text, this would close the literal and drop the table; the row holds only if
// keys are handled as data.
constexpr std::string_view kSqlKey = "k'); DROP TABLE kv; --";
// The sv suffix keeps all 10 bytes; made from a plain char pointer, the view would end at the NUL
// after 6.
constexpr std::string_view kNulKey = "na\xc3\xafve\0key"sv;
constexpr std::string_view kNulText = "a\0b \xe2\x9c\x93"sv;

const Case kCases[] = {
    {"absent key", [](KeyValueStore&) {}, "missing", std::nullopt, std::nullopt},
    {"int", [](KeyValueStore& s) { s.SetInt("a", 42); }, "a", 42, std::nullopt},
    {"string", [](KeyValueStore& s) { s.SetString("a", "hello"); }, "a", std::nullopt, "hello"},
    {"int max", [](KeyValueStore& s) { s.SetInt("a", std::numeric_limits<int32_t>::max()); }, "a",
     std::numeric_limits<int32_t>::max(), std::nullopt},
    {"int min", [](KeyValueStore& s) { s.SetInt("a", std::numeric_limits<int32_t>::min()); }, "a",
     std::numeric_limits<int32_t>::min(), std::nullopt},
    {"int rewritten", [](KeyValueStore& s) { s.SetInt("a", 1); s.SetInt("a", -2); }, "a", -2, std::nullopt},
    {"int replaced by string",
     [](KeyValueStore& s) {
         s.SetInt("a", 5);
         s.SetString("a", "x");
     },
     "a", std::nullopt, "x"},
    {"string replaced by int",
     [](KeyValueStore& s) {
         s.SetString("a", "x");
         s.SetInt("a", 5);
     },
     "a", 5, std::nullopt},
    {"empty string is a value, not absence", [](KeyValueStore& s) { s.SetString("a", ""); }, "a", std::nullopt, ""},
    {"digits in a string read as the int", [](KeyValueStore& s) { s.SetString("a", "42"); }, "a", 42, "42"},
    {"zero int is a value", [](KeyValueStore& s) { s.SetInt("a", 0); }, "a", 0, std::nullopt},
    {"deleted key",
     [](KeyValueStore& s) {
         s.SetInt("a", 1);
         s.DeleteKey("a");
     },
     "a", std::nullopt, std::nullopt},
    {"deleting an absent key is harmless", [](KeyValueStore& s) { s.DeleteKey("a"); }, "a", std::nullopt,
     std::nullopt},
    {"deleted then written as the other type",
     [](KeyValueStore& s) {
         // No flush separates these three changes, so the single flush in Reopen has to leave only
         // the last.
         s.SetInt("a", 1);
         s.DeleteKey("a");
         s.SetString("a", "back");
     },
     "a", std::nullopt, "back"},
    {"delete leaves other keys",
     [](KeyValueStore& s) {
         s.SetInt("a", 1);
         s.SetInt("b", 2);
         s.DeleteKey("a");
     },
     "b", 2, std::nullopt},
    {"DeleteAll removes everything",
     [](KeyValueStore& s) {
         s.SetInt("a", 1);
         s.SetString("b", "x");
         s.DeleteAll();
     },
     "b", std::nullopt, std::nullopt},
    {"writes after DeleteAll stay",
     [](KeyValueStore& s) {
         s.SetInt("a", 1);
         s.DeleteAll();
         s.SetInt("c", 3);
     },
     "c", 3, std::nullopt},
    {"key with SQL in it", [](KeyValueStore& s) { s.SetString(kSqlKey, "v'\""); }, kSqlKey, std::nullopt, "v'\""},
    {"empty key", [](KeyValueStore& s) { s.SetInt("", 9); }, "", 9, std::nullopt},
    {"NUL bytes and UTF-8 in key and value", [](KeyValueStore& s) { s.SetString(kNulKey, kNulText); }, kNulKey,
     std::nullopt, std::string(kNulText)},
    {"key differs only after a NUL",
     [](KeyValueStore& s) {
         // This key is the first 6 bytes of kNulKey. Comparing only up to the NUL would merge the
         // two, and the text would replace the 1.
         s.SetInt("na\xc3\xafve", 1);
         s.SetString(kNulKey, kNulText);
     },
     "na\xc3\xafve", 1, std::nullopt},
    {"long string", [](KeyValueStore& s) { s.SetString("big", kBigText); }, "big", std::nullopt, kBigText},
};

void ExpectStored(const KeyValueStore& store, const Case& c) {
    // No row stores -77, so a default cannot pass for a stored value. The row that stores 0 needs
    // this: GetInt without a default gives 0 whether or not the key exists.
    constexpr int32_t kDefault = -77;
    EXPECT_EQ(store.GetInt(c.key, kDefault), c.storedInt.value_or(kDefault));
    EXPECT_EQ(store.GetInt(c.key), c.storedInt.value_or(0));
    EXPECT_EQ(store.GetString(c.key, "default"), c.storedText.value_or("default"));
    EXPECT_EQ(store.GetString(c.key), c.storedText.value_or(""));
    EXPECT_EQ(store.HasKey(c.key), c.storedInt.has_value() || c.storedText.has_value());
}

TYPED_TEST(KeyValueStoreTest, TypesAndDefaultsHoldBeforeAndAfterReopen) {
    LogCapture log;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<KeyValueStore> store = this->backend.Open();
        store->DeleteAll();
        // Clears the previous row on disk too, so the row's own changes are the only ones pending
        // at Reopen.
        ASSERT_TRUE(store->Flush());
        c.write(*store);
        ExpectStored(*store, c);
        store = this->backend.Reopen(std::move(store));
        ExpectStored(*store, c);
    }
    // Reading each key as the other type too is deliberate here; those reads are logged by design.
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error) - log.CountContaining("Saved key '"), 0);
}

// A value of the other type is said once per key, with the key and a bounded, escaped excerpt; a
// text that holds a whole 32-bit number reads as that number, so the next save keeps it.
TYPED_TEST(KeyValueStoreTest, AValueOfTheOtherTypeIsLoggedOnceAndANumberInTextIsRead) {
    struct WrongType {
        const char* name;
        std::string text;
        int32_t read;  // GetInt with the default -5
        const char* said;
    };
    // The length 2 keeps the NUL in the string. Parsing that stopped there would read 9 instead of
    // falling back to -5.
    const std::string huge = std::string("9\0", 2) + std::string(1'000'000, 'x');
    const WrongType cases[] = {
        {"digits", "3", 3, "reading it as 3"},
        {"padded digits", " -12 ", -12, "reading it as -12"},
        {"word", "lots", -5, "using -5"},
        {"fraction", "3.5", -5, "using -5"},
        {"beyond 32 bits", "99999999999", -5, "using -5"},
        {"a megabyte with a NUL", huge, -5, "'9\\x00xxx"},
    };
    for (const WrongType& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<KeyValueStore> store = this->backend.Open();
        store->DeleteAll();
        store->SetString("player_prefs_coin", c.text);
        store = this->backend.Reopen(std::move(store));
        // Starts after Reopen so that it counts only the two reads below, which must share one
        // warning.
        LogCapture log;
        EXPECT_EQ(store->GetInt("player_prefs_coin", -5), c.read);
        EXPECT_EQ(store->GetInt("player_prefs_coin", -5), c.read);
        ASSERT_EQ(log.Count(LogLevel::Warning), 1);
        const std::string& line = log.Entries().front().text;
        EXPECT_NE(line.find("player_prefs_coin"), std::string::npos) << line;
        EXPECT_NE(line.find(c.said), std::string::npos) << line;
        EXPECT_LT(line.size(), 400u);
        EXPECT_EQ(line.find('\0'), std::string::npos);
    }
    std::unique_ptr<KeyValueStore> store = this->backend.Open();
    // The other direction has no conversion: the stored 4 does not come back as text, and the
    // caller's default is used.
    store->SetInt("player_prefs_selected_character", 4);
    LogCapture log;
    EXPECT_EQ(store->GetString("player_prefs_selected_character", "pip"), "pip");
    EXPECT_EQ(log.CountContaining("player_prefs_selected_character"), 1);
}

TYPED_TEST(KeyValueStoreTest, FlushSucceedsWithAndWithoutPendingWrites) {
    std::unique_ptr<KeyValueStore> store = this->backend.Open();
    EXPECT_TRUE(store->Flush());
    store->SetInt("a", 1);
    EXPECT_TRUE(store->Flush());
    EXPECT_TRUE(store->Flush());
    EXPECT_EQ(store->GetInt("a"), 1);
}

TEST(MemoryStoreTest, CountsFlushes) {
    MemoryStore store;
    EXPECT_EQ(store.FlushCount(), 0);
    store.SetInt("a", 1);
    EXPECT_TRUE(store.Flush());
    // Calls are counted, not changes: this one has nothing new to save and still raises the count
    // to 2.
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(store.FlushCount(), 2);
}

}  // namespace
}  // namespace engine
