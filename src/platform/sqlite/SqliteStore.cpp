/*
 * Serves values from memory and carries the changes to a SQLite file. Open runs Attach, which ends
 * either in Adopt, with a connection and prepared statements, or in Detach, with memory only.
 * Setters and deletes change values_ at once and leave a note in dirty_ or wipe_. DoFlush turns
 * those notes into one transaction, looking up the current value of each noted key, and clears
 * them only after COMMIT.
 */
#include "platform/sqlite/SqliteStore.h"

#include "platform/core/Log.h"
#include "platform/sqlite/detail/SaveFile.h"
#include "platform/sqlite/detail/SqliteConnection.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <exception>
#include <system_error>
#include <utility>

namespace engine {

namespace fs = std::filesystem;
using detail::SaveFile;

std::unique_ptr<SqliteStore> SqliteStore::Open(const fs::path& file, std::chrono::milliseconds busyTimeout) {
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<SqliteStore> store(new SqliteStore(file));
    try {
        store->Attach(busyTimeout);
    } catch (const std::exception& e) {
        // The exception may have come halfway through loading, so a partly filled table is dropped
        // rather than shown as the player's progress.
        store->values_.Clear();
        store->Detach(fmt::format("opening it failed unexpectedly: {}", e.what()));
    } catch (...) {
        store->values_.Clear();
        store->Detach("opening it failed with an unknown exception");
    }
    return store;
}

fs::path SqliteStore::DefaultFolder() {
    // A variable that is set but empty counts as unset, here and for HOME below.
    if (const char* dataHome = std::getenv("XDG_DATA_HOME"); dataHome && *dataHome) {
        const fs::path folder(dataHome);
        if (folder.is_absolute()) return folder / "lanes";
        Log::Warning("XDG_DATA_HOME is the relative path '{}', which XDG says to ignore; using HOME instead.",
                     dataHome);
    }
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local" / "share" / "lanes";
    std::error_code ec;
    const fs::path here = fs::current_path(ec);
    Log::Warning("Neither XDG_DATA_HOME nor HOME is set, so the save goes to the current folder '{}'. "
                 "Set HOME or pass --data-dir to choose where the save lives.",
                 ec ? "." : here.string());
    return ec ? fs::path(".") : here;
}

SqliteStore::SqliteStore(fs::path file) : file_(std::move(file)) {}

// Defined here because the header only forward-declares SqliteConnection, and unique_ptr needs the
// complete type to delete it.
SqliteStore::~SqliteStore() = default;

void SqliteStore::Attach(std::chrono::milliseconds busyTimeout) {
    const fs::path folder = file_.parent_path();
    // A bare file name such as "save.db" has an empty parent path, so there is no folder to
    // create.
    if (!folder.empty()) {
        std::error_code ec;
        fs::create_directories(folder, ec);
        if (ec) {
            Detach(fmt::format("its folder {} cannot be created: {}", folder.string(), ec.message()));
            return;
        }
    }
    SaveFile::Loaded loaded = SaveFile::Load(file_, busyTimeout, values_);
    // Only Missing and Bad lead to a new file. Unavailable may be a healthy save that is locked,
    // so the file stays in place and the session runs from memory.
    switch (loaded.status) {
        case SaveFile::Status::Ok: Adopt(std::move(loaded.connection)); return;
        case SaveFile::Status::Missing: UseFreshFile(busyTimeout); return;
        case SaveFile::Status::Bad: ReplaceBadFile(loaded.problem, busyTimeout); return;
        case SaveFile::Status::ReadOnly: Detach(loaded.problem); return;  // keeps what it read
        case SaveFile::Status::Unavailable:
            values_.Clear();
            Detach(loaded.problem);
            return;
    }
}

// The order matters: Salvage reads the file while it is still at file_, KeepAside then moves it
// away, and only then can UseFreshFile work, because Create refuses a path where something exists.
// If the move fails, the salvaged values still serve this session from memory.
void SqliteStore::ReplaceBadFile(const std::string& problem, std::chrono::milliseconds busyTimeout) {
    values_.Clear();
    // NOTE: one bad row or page must not cost the player every other value.
    const std::size_t salvaged = SaveFile::Salvage(file_, busyTimeout, values_);
    std::string error;
    const std::optional<fs::path> kept = SaveFile::KeepAside(file_, error);
    if (!kept) {
        Detach(fmt::format("it is unusable ({}) and could not be set aside ({}); move or delete it by hand",
                           problem, error));
        return;
    }
    Log::Warning("Save file {} was unusable ({}). Kept the bad copy as {} and started a fresh save{}.",
                 file_.string(), problem, kept->string(),
                 salvaged > 0 ? fmt::format(" holding the {} value(s) that could still be read", salvaged) : "");
    // The new file has no rows, so loading it adds nothing to values_ and the salvaged values stay
    // there.
    UseFreshFile(busyTimeout);
    if (!connection_ || salvaged == 0) return;
    // The salvaged values exist only in memory so far. Marking each key makes the flush write them
    // all to the new file at once; if it fails, the marks remain for the next flush.
    for (const auto& entry : values_.Entries()) MarkDirty(entry.first);
    Flush();
}

void SqliteStore::UseFreshFile(std::chrono::milliseconds busyTimeout) {
    std::string error;
    if (!SaveFile::Create(file_, error)) {
        Detach(fmt::format("a new save cannot be created: {}; make its folder {} writable", error,
                           file_.parent_path().string()));
        return;
    }
    // The new file goes through the same checks as an existing one, and this load supplies the
    // connection that Adopt takes over.
    SaveFile::Loaded loaded = SaveFile::Load(file_, busyTimeout, values_);
    if (loaded.status != SaveFile::Status::Ok) {
        values_.Clear();
        Detach(fmt::format("the new save cannot be opened: {}", loaded.problem));
        return;
    }
    Adopt(std::move(loaded.connection));
}

void SqliteStore::Adopt(std::unique_ptr<detail::SqliteConnection> connection) {
    // The connection is stored first because the statements are prepared on it. They are prepared
    // once and reused by every flush.
    connection_ = std::move(connection);
    upsert_ = connection_->Prepare(SaveFile::kUpsertSql);
    deleteOne_ = connection_->Prepare(SaveFile::kDeleteSql);
    deleteAll_ = connection_->Prepare(SaveFile::kDeleteAllSql);
    if (!upsert_.Valid() || !deleteOne_.Valid() || !deleteAll_.Valid()) {
        Detach(fmt::format("its statements cannot be prepared: {}", connection_->LastError()));
    }
}

// Statements are released before their connection, as SQLite expects them to be finalized before
// it closes. values_ is left alone, so a caller that does not want the loaded values must clear
// them itself.
void SqliteStore::Detach(const std::string& reason) {
    upsert_ = {};
    deleteOne_ = {};
    deleteAll_ = {};
    connection_.reset();
    detachedReason_ = reason;
    Log::Error("Save file {}: {}. Progress is kept in memory only this session and will not be saved.",
               file_.string(), reason);
}

void SqliteStore::MarkDirty(std::string_view key) {
    // The set compares with std::less<>, so the lookup works on the string_view and a std::string
    // is built only for a key not yet marked.
    if (dirty_.find(key) == dirty_.end()) dirty_.emplace(key);
}

int32_t SqliteStore::DoGetInt(std::string_view key, int32_t defaultValue) const {
    return values_.ReadInt(key, defaultValue);
}

void SqliteStore::DoSetInt(std::string_view key, int32_t value) {
    values_.SetInt(key, value);
    MarkDirty(key);
}

std::string SqliteStore::DoGetString(std::string_view key, std::string_view defaultValue) const {
    return values_.ReadString(key, defaultValue);
}

void SqliteStore::DoSetString(std::string_view key, std::string_view value) {
    values_.SetString(key, value);
    MarkDirty(key);
}

bool SqliteStore::DoHasKey(std::string_view key) const { return values_.Find(key) != nullptr; }

void SqliteStore::DoDeleteKey(std::string_view key) {
    values_.Erase(key);
    MarkDirty(key);  // also for keys not in memory: a row skipped at load must go too
}

void SqliteStore::DoDeleteAll() {
    values_.Clear();
    // Earlier marks are pointless once the whole table is to be emptied. Setting a, deleting all,
    // then setting b flushes as one wipe and one write for b.
    dirty_.clear();
    wipe_ = true;
}

bool SqliteStore::DoFlush() {
    // Checked before the test for pending changes, so a memory-only store reports failure even
    // when there is nothing to write.
    if (!connection_) {
        lastFailure_ = fmt::format("the save could not be opened ({})", detachedReason_);
        Log::Error("Progress not saved to {}: {}.", file_.string(), lastFailure_);
        return false;
    }
    if (!wipe_ && dirty_.empty()) return true;

    // IMMEDIATE takes the write lock now, so a file locked by another program fails here, before
    // any statement has run.
    if (connection_->Exec("BEGIN IMMEDIATE") != SQLITE_OK) return FailFlush("starting", connection_->LastError());
    std::string error;
    // The wipe must come before the writes, or it would delete the rows they had just put in.
    if (wipe_ && !Run(deleteAll_, error)) return FailFlush("clearing the old values", error);
    for (const std::string& key : dirty_) {
        if (!WriteKey(key, error)) return FailFlush(fmt::format("writing key '{}'", key), error);
    }
    if (connection_->Exec("COMMIT") != SQLITE_OK) return FailFlush("committing", connection_->LastError());
    dirty_.clear();
    wipe_ = false;
    lastFailure_.clear();
    return true;
}

std::string SqliteStore::DoUnsavedChanges() const {
    // Changes that are merely waiting for their first flush are not reported; a flush must have
    // failed. The wipe counts as one change, so a wipe with 2 marked keys gives 3.
    if (lastFailure_.empty() || (!wipe_ && dirty_.empty())) return {};
    return fmt::format("{} change(s) could not be written to {}: {}", wipe_ ? dirty_.size() + 1 : dirty_.size(),
                       file_.string(), lastFailure_);
}

bool SqliteStore::Run(detail::SqliteStatement& statement, std::string& error) {
    const bool done = statement.Step() == SQLITE_DONE;
    // The message is read before Reset, since later SQLite calls can replace it.
    if (!done) error = connection_->LastError();
    statement.Reset();
    return done;
}

// Writes the key's state as of now, not its history: a key set twice needs one upsert, and a key
// set and then deleted is absent from values_ and needs one delete.
bool SqliteStore::WriteKey(const std::string& key, std::string& error) {
    const detail::ValueTable::Value* value = values_.Find(key);
    if (!value) {
        deleteOne_.BindText(1, key);
        return Run(deleteOne_, error);
    }
    upsert_.BindText(1, key);
    if (const int32_t* number = std::get_if<int32_t>(value)) {
        upsert_.BindInt(2, SaveFile::kIntType);
        upsert_.BindInt(3, *number);
        // The column of the other type is set to null, so a key that changes from text to number
        // keeps no old text in its row.
        upsert_.BindNull(4);
    } else {
        upsert_.BindInt(2, SaveFile::kTextType);
        upsert_.BindNull(3);
        upsert_.BindText(4, std::get<std::string>(*value));
    }
    return Run(upsert_, error);
}

// Undoes the partial transaction but leaves dirty_ and wipe_ as they are, so the next flush
// repeats the whole set. The result is false in every case, which lets DoFlush return it directly.
bool SqliteStore::FailFlush(std::string_view step, const std::string& error) {
    // Some failures end the transaction by themselves; the rest still need the rollback.
    if (connection_->InTransaction()) connection_->Exec("ROLLBACK");
    const fs::path folder = file_.parent_path().empty() ? fs::path(".") : file_.parent_path();
    const std::string advice =
        ::access(folder.c_str(), W_OK | X_OK) != 0
            ? fmt::format("its folder {} is not writable, and the save keeps its journal there: make the folder "
                          "writable",
                          folder.string())
            : fmt::format("check that the disk holding {} has room and no other program holds the file",
                          folder.string());
    lastFailure_ = fmt::format("{} failed: {}; {}", step, error, advice);
    Log::Error("Could not save progress to {}: {}. The changes stay pending and the next save retries them.",
               file_.string(), lastFailure_);
    return false;
}

}  // namespace engine
