#pragma once
// SqliteStore: the KeyValueStore kept in a SQLite file, the game's save on every platform.

#include "platform/sqlite/detail/SqliteStatement.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/detail/ValueTable.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>

namespace engine {

namespace detail {
class SqliteConnection;
}

// Every value lives in memory; reads never touch the disk. Writes mark their key, and Flush
// writes the marked keys in one transaction, so a crash loses at most what was not flushed.
// Destroying the store does not flush.
class SqliteStore final : public KeyValueStore {
public:
    static constexpr std::string_view kFileName = "save.db";
    // How long a flush waits for another program that holds the file locked.
    static constexpr std::chrono::milliseconds kDefaultBusyTimeout{500};

    // Always returns a usable store. A missing file (and its folders) is created; a damaged file
    // or one that is not a save is kept aside under a new name and replaced by a fresh save. When
    // no file can be used at all the store keeps values in memory only and every Flush fails.
    static std::unique_ptr<SqliteStore> Open(const std::filesystem::path& file,
                                             std::chrono::milliseconds busyTimeout = kDefaultBusyTimeout);

    // $XDG_DATA_HOME/lanes, else $HOME/.local/share/lanes, else the current folder (with a warning).
    static std::filesystem::path DefaultFolder();

    ~SqliteStore() override;

    const std::filesystem::path& File() const { return file_; }
    // False when the store fell back to memory only.
    bool IsPersistent() const { return connection_ != nullptr; }

private:
    explicit SqliteStore(std::filesystem::path file);

    void Attach(std::chrono::milliseconds busyTimeout);
    void ReplaceBadFile(const std::string& problem, std::chrono::milliseconds busyTimeout);
    void UseFreshFile(std::chrono::milliseconds busyTimeout);
    void Adopt(std::unique_ptr<detail::SqliteConnection> connection);
    void Detach(const std::string& reason);

    void MarkDirty(std::string_view key);
    // Runs one write statement and resets it; on failure `error` says why.
    bool Run(detail::SqliteStatement& statement, std::string& error);
    bool WriteKey(const std::string& key, std::string& error);
    bool FailFlush(std::string_view step, const std::string& error);

    int32_t DoGetInt(std::string_view key, int32_t defaultValue) const override;
    void DoSetInt(std::string_view key, int32_t value) override;
    std::string DoGetString(std::string_view key, std::string_view defaultValue) const override;
    void DoSetString(std::string_view key, std::string_view value) override;
    bool DoHasKey(std::string_view key) const override;
    void DoDeleteKey(std::string_view key) override;
    void DoDeleteAll() override;
    bool DoFlush() override;
    std::string DoUnsavedChanges() const override;

    std::filesystem::path file_;
    detail::ValueTable values_;
    // Keys written or deleted since the last successful flush.
    std::set<std::string, std::less<>> dirty_;
    // DeleteAll happened since the last successful flush: the table is emptied before the writes.
    bool wipe_ = false;
    std::string detachedReason_;
    // Why the last flush failed; empty once one succeeds.
    std::string lastFailure_;
    // NOTE: the connection is declared before the statements so they are finalized first.
    std::unique_ptr<detail::SqliteConnection> connection_;
    detail::SqliteStatement upsert_;
    detail::SqliteStatement deleteOne_;
    detail::SqliteStatement deleteAll_;
};

}  // namespace engine
