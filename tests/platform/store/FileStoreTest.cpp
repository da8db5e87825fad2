// The file store's own promises beyond the shared contract: what survives a reopen, and how a
// damaged save, a failing persist step and a place without storage are met.

#include "TempFolder.h"
#include "platform/core/Log.h"
#include "platform/web/FileStore.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace engine {
namespace {

using testing::TempFolder;

// Replaces the whole file, byte for byte in binary mode. The stream closes on return, so a store
// opened next sees the full contents.
void WriteFile(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A file that cannot be opened reads as an empty string, so a comparison against non-empty
// contents fails.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The bytes of an intact save, made by the store's own encoder; several damaged variants are
// derived from them.
std::string ValidSave() {
    detail::ValueTable values;
    values.SetInt("player_prefs_coin", 120);
    values.SetString("player_prefs_selected_character", "Character_Zephyr");
    return FileStore::Encode(values);
}

TEST(FileStoreTest, OnlyFlushedWritesSurviveAReopen) {
    TempFolder folder;
    const auto file = folder / FileStore::kFileName;
    auto store = FileStore::Open(file);
    store->SetInt("kept", 1);
    ASSERT_TRUE(store->Flush());
    store->SetInt("lost", 2);
    // Destroys the store with "lost" still unflushed. Closing must not write it, or the reopen
    // below would find it.
    store.reset();
    store = FileStore::Open(file);
    EXPECT_EQ(store->GetInt("kept"), 1);
    EXPECT_FALSE(store->HasKey("lost"));
}

TEST(FileStoreTest, DamagedSavesAreKeptAsideAndANewSaveStarts) {
    const std::string good = ValidSave();
    struct Damage {
        const char* name;
        std::string bytes;
    };
    const Damage damages[] = {
        {"empty file", ""},
        {"not a save", "SQLite format 3\0 and more"},
        {"cut short", good.substr(0, good.size() - 7)},
        {"one byte flipped", [&] {
             std::string b = good;
             // Flips a single bit and leaves the length alone, so the damage has to be found from
             // the contents and not from the size.
             b[12] = static_cast<char>(b[12] ^ 0x40);
             return b;
         }()},
        {"bytes appended", good + "x"},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        TempFolder folder;
        const auto file = folder / FileStore::kFileName;
        WriteFile(file, d.bytes);
        LogCapture log;
        auto store = FileStore::Open(file);
        EXPECT_FALSE(store->HasKey("player_prefs_coin"));
        // The player's values are gone but the loss is announced once, and the damaged bytes can
        // still be read, unchanged, at the path KeptAside returns.
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
        ASSERT_FALSE(store->KeptAside().empty());
        EXPECT_EQ(ReadFile(store->KeptAside()), d.bytes);
        store->SetInt("player_prefs_coin", 5);
        ASSERT_TRUE(store->Flush());
        // The damaged file no longer blocks its old place: the new save written there opens
        // normally and gives back 5.
        EXPECT_EQ(FileStore::Open(file)->GetInt("player_prefs_coin"), 5);
    }
}

TEST(FileStoreTest, ASecondDamagedSaveDoesNotOverwriteTheFirstKeptAside) {
    TempFolder folder;
    const auto file = folder / FileStore::kFileName;
    WriteFile(file, "first");
    // The store lives for this statement alone, while auto makes a copy of the path that stays
    // valid after it. The second damaged file then needs a path of its own.
    const auto first = FileStore::Open(file)->KeptAside();
    WriteFile(file, "second");
    const auto second = FileStore::Open(file)->KeptAside();
    EXPECT_NE(first, second);
    EXPECT_EQ(ReadFile(first), "first");
    EXPECT_EQ(ReadFile(second), "second");
}

TEST(FileStoreTest, AFailedPersistStepFailsTheFlushAndTheNextOneRetries) {
    TempFolder folder;
    bool storageWorks = false;
    int persisted = 0;
    // Flush calls this as its last word on whether the data is stored. The flag is captured by
    // reference so the test can repair the storage between two flushes.
    auto store = FileStore::Open(folder / FileStore::kFileName, [&] {
        ++persisted;
        return storageWorks;
    });
    store->SetInt("a", 1);
    LogCapture log;
    EXPECT_FALSE(store->Flush());
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    storageWorks = true;
    // Nothing was set since the failed flush, so the store must remember that its data is still
    // unsaved. That makes two calls of the persist step in all.
    EXPECT_TRUE(store->Flush());
    EXPECT_EQ(persisted, 2);
}

TEST(FileStoreTest, WithoutStorageTheGamePlaysOnAndEverySaveSaysItFailed) {
    LogCapture log;
    // No path means no storage: values are kept in memory for this run and opening warns once.
    auto store = FileStore::Open(std::nullopt);
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    store->SetInt("player_prefs_top_score", 900);
    EXPECT_EQ(store->GetInt("player_prefs_top_score"), 900);
    // The failure is returned and logged as an error, although the value itself can still be read.
    EXPECT_FALSE(store->Flush());
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

}  // namespace
}  // namespace engine
