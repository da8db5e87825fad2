#include "platform/sqlite/detail/SaveFile.h"

#include "platform/core/Log.h"
#include "platform/core/Strings.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <fmt/chrono.h>

#include <algorithm>
#include <optional>
#include <ctime>
#include <limits>
#include <string_view>

namespace engine::detail {

namespace fs = std::filesystem;

namespace {

constexpr const char* kCreateTableSql =
    "CREATE TABLE kv ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type INTEGER NOT NULL CHECK (type IN (1, 2)),"
    " int_value INTEGER,"
    " text_value TEXT"
    ") WITHOUT ROWID";
constexpr const char* kSelectAllSql = "SELECT key, type, int_value, text_value FROM kv";
// Files SQLite keeps beside the database; they belong to it and must move with it.
constexpr std::string_view kCompanionSuffixes[] = {"-journal", "-wal", "-shm"};

fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
    fs::path result = file;
    result += std::string(suffix);
    return result;
}

// Only a file that is damaged or not ours is set aside; a healthy save that is merely locked or
// that we lack the memory or disk to read is left exactly where it is.
SaveFile::Status StatusFor(int code) {
    switch (code & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_INTERRUPT:
        case SQLITE_FULL:
        case SQLITE_READONLY: return SaveFile::Status::Unavailable;
        default: return SaveFile::Status::Bad;
    }
}

SaveFile::Loaded Failure(SaveFile::Status status, std::string problem) {
    return SaveFile::Loaded{status, nullptr, std::move(problem)};
}

SaveFile::Loaded FailureOf(const SqliteConnection& db, std::string_view what) {
    const SaveFile::Status status = StatusFor(db.LastCode());
    if (status == SaveFile::Status::Unavailable) {
        return Failure(status, fmt::format("it cannot be used right now: {}; close any other program or copy of "
                                           "the game using it, and check there is free memory and disk space",
                                           db.LastError()));
    }
    return Failure(status, fmt::format("{}: {}", what, db.LastError()));
}

// Makes renames and unlinks in `folder` survive a power cut.
void SyncFolder(const fs::path& folder) {
    const fs::path target = folder.empty() ? fs::path(".") : folder;
    const int fd = ::open(target.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// A flush is one transaction in a rollback journal (DELETE mode); its commit point is the unlink
// of the journal. synchronous=EXTRA is FULL plus an fsync of the folder after that unlink, so a
// power cut just after Flush returns cannot bring the journal back and undo the flush. Rollback
// journal over WAL: at rest the save is a single file, which is what is set aside when damaged and
// what players copy; a game flushes a few times a run, so WAL's faster commits buy nothing.
bool ApplySettings(SqliteConnection& db) {
    {
        SqliteStatement mode = db.Prepare("PRAGMA journal_mode=DELETE");
        if (!mode.Valid() || mode.Step() != SQLITE_ROW || mode.ColumnText(0) != "delete") return false;
    }
    return db.Exec("PRAGMA synchronous=EXTRA") == SQLITE_OK;
}

std::string SchemaProblem(int version, std::uintmax_t fileSize) {
    if (fileSize == 0) return "the file is empty";
    if (version == 0) return "it is not a save of this game (it has no schema version)";
    if (version > SaveFile::kSchemaVersion) {
        return fmt::format("it was written by a newer version of the game (schema version {}, this build reads {})",
                           version, SaveFile::kSchemaVersion);
    }
    return fmt::format("it has an unknown schema version {} (expected {})", version, SaveFile::kSchemaVersion);
}

// A number written as text into an int row ("12"), as an edited save may hold it.
std::optional<int32_t> NumberInText(const SqliteStatement& row, int column) {
    if (row.ColumnType(column) != SQLITE_TEXT) return std::nullopt;
    return ParseInt32(row.ColumnText(column));
}

void ReadRow(const SqliteStatement& row, const fs::path& file, ValueTable& values) {
    if (row.ColumnType(0) != SQLITE_TEXT) {
        Log::Warning("Save file {}: skipped a row whose key is not text.", file.string());
        return;
    }
    const std::string_view key = row.ColumnText(0);
    const int64_t type = row.ColumnInt(1);
    if (type == SaveFile::kIntType && row.ColumnType(2) == SQLITE_INTEGER) {
        const int64_t value = row.ColumnInt(2);
        if (value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max()) {
            values.SetInt(key, static_cast<int32_t>(value));
            return;
        }
    } else if (type == SaveFile::kIntType) {
        for (const int column : {2, 3}) {
            if (const std::optional<int32_t> number = NumberInText(row, column)) {
                Log::Warning("Save file {}: key '{}' holds its number as the text '{}'; reading it as {}",
                             file.string(), Excerpt(key), Excerpt(row.ColumnText(column)), *number);
                values.SetInt(key, *number);
                return;
            }
        }
    } else if (type == SaveFile::kTextType && row.ColumnType(3) == SQLITE_TEXT) {
        values.SetString(key, row.ColumnText(3));
        return;
    }
    Log::Warning("Save file {}: skipped key '{}': its row (type {}) holds neither a 32-bit int_value (type 1) "
                 "nor a text_value (type 2). The key reads as absent until the game writes it again.",
                 file.string(), Excerpt(key), type);
}

// SQLite would take a folder beside the save for a hot journal it cannot play and report the save as
// damaged; the save itself is healthy, so it must be left where it is rather than set aside.
std::optional<std::string> FolderInPlaceOfACompanion(const fs::path& file) {
    for (std::string_view suffix : kCompanionSuffixes) {
        const fs::path companion = WithSuffix(file, suffix);
        std::error_code ec;
        if (fs::is_directory(fs::status(companion, ec))) {
            return fmt::format("a folder is in the place of SQLite's {}, so the save can be neither read nor "
                               "written; move that folder away (the save itself is left untouched)",
                               companion.string());
        }
    }
    return std::nullopt;
}

bool Taken(const fs::path& candidate) {
    for (std::string_view suffix : {std::string_view(), kCompanionSuffixes[0], kCompanionSuffixes[1],
                                    kCompanionSuffixes[2]}) {
        std::error_code ec;
        const fs::file_status status = fs::symlink_status(WithSuffix(candidate, suffix), ec);
        if (status.type() != fs::file_type::not_found) return true;  // also when it cannot be inspected
    }
    return false;
}

}  // namespace

SaveFile::Loaded SaveFile::Load(const fs::path& file, std::chrono::milliseconds busyTimeout, ValueTable& values) {
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    if (status.type() == fs::file_type::not_found) {
        // A link to nothing is in the way of a new save, so it is set aside like a bad file.
        if (fs::is_symlink(fs::symlink_status(file, ec))) {
            return Failure(Status::Bad, fmt::format("it is a link to {}, which does not exist",
                                                    fs::read_symlink(file, ec).string()));
        }
        return Failure(Status::Missing, {});
    }
    if (ec) return Failure(Status::Bad, fmt::format("it cannot be inspected: {}", ec.message()));
    if (fs::is_directory(status)) return Failure(Status::Bad, "a folder is in its place");
    if (std::optional<std::string> blocked = FolderInPlaceOfACompanion(file)) {
        return Failure(Status::Unavailable, std::move(*blocked));
    }
    const std::uintmax_t fileSize = fs::file_size(file, ec);

    SqliteConnection::Opened opened = SqliteConnection::Open(file, false, busyTimeout);
    if (!opened.connection) {
        return Failure(StatusFor(opened.code),
                       fmt::format("it cannot be opened: {} (SQLite code {})", opened.error, opened.code));
    }
    SqliteConnection& db = *opened.connection;

    // The first read also rolls back the journal of a flush that a crash interrupted.
    int version = 0;
    {
        SqliteStatement read = db.Prepare("PRAGMA user_version");
        if (!read.Valid() || read.Step() != SQLITE_ROW) return FailureOf(db, "it cannot be read as a database");
        version = static_cast<int>(read.ColumnInt(0));
    }
    {
        SqliteStatement check = db.Prepare("PRAGMA integrity_check(1)");
        if (!check.Valid() || check.Step() != SQLITE_ROW) return FailureOf(db, "its integrity check could not run");
        if (check.ColumnText(0) != "ok") {
            std::string verdict(check.ColumnText(0));
            std::replace(verdict.begin(), verdict.end(), '\n', ' ');
            return Failure(Status::Bad, fmt::format("its integrity check failed: {}", verdict));
        }
    }
    if (version != kSchemaVersion) return Failure(Status::Bad, SchemaProblem(version, fileSize));

    SqliteStatement select = db.Prepare(kSelectAllSql);
    if (!select.Valid()) return FailureOf(db, "it lacks the table of values");
    if (!ApplySettings(db)) {
        return Failure(Status::Unavailable,
                       fmt::format("it cannot be switched to a rollback journal with synchronous=EXTRA ({}); "
                                   "another program may have it open",
                                   db.LastError()));
    }
    int code = SQLITE_ROW;
    while ((code = select.Step()) == SQLITE_ROW) ReadRow(select, file, values);
    if (code != SQLITE_DONE) {
        values.Clear();
        return FailureOf(db, "reading its values failed");
    }
    if (db.IsReadOnly()) return Failure(Status::ReadOnly, "it is write-protected; make it writable");
    return Loaded{Status::Ok, std::move(opened.connection), {}};
}

std::size_t SaveFile::Salvage(const fs::path& file, std::chrono::milliseconds busyTimeout, ValueTable& values) {
    SqliteConnection::Opened opened = SqliteConnection::Open(file, false, busyTimeout);
    if (!opened.connection) return 0;
    SqliteConnection& db = *opened.connection;
    {
        SqliteStatement read = db.Prepare("PRAGMA user_version");
        if (!read.Valid() || read.Step() != SQLITE_ROW || read.ColumnInt(0) != kSchemaVersion) return 0;
    }
    SqliteStatement select = db.Prepare(kSelectAllSql);
    if (!select.Valid()) return 0;
    // NOTE: a damaged page ends the scan early; what was read before it is kept.
    while (select.Step() == SQLITE_ROW) ReadRow(select, file, values);
    return values.Size();
}

bool SaveFile::Create(const fs::path& file, std::string& error) {
    const fs::path temp = WithSuffix(file, ".new");
    std::error_code ec;
    // Left by a crash during an earlier creation; they never held values.
    fs::remove(temp, ec);
    fs::remove(WithSuffix(temp, "-journal"), ec);
    {
        SqliteConnection::Opened opened = SqliteConnection::Open(temp, true, std::chrono::milliseconds(0));
        if (!opened.connection) {
            error = fmt::format("cannot create {}: {} (SQLite code {})", temp.string(), opened.error, opened.code);
            return false;
        }
        SqliteConnection& db = *opened.connection;
        const std::string setVersion = fmt::format("PRAGMA user_version = {}", kSchemaVersion);
        const bool written = ApplySettings(db) && db.Exec("BEGIN") == SQLITE_OK &&
                             db.Exec(kCreateTableSql) == SQLITE_OK && db.Exec(setVersion.c_str()) == SQLITE_OK &&
                             db.Exec("COMMIT") == SQLITE_OK;
        if (!written) error = fmt::format("cannot write {}: {}", temp.string(), db.LastError());
    }
    if (error.empty() && fs::symlink_status(file, ec).type() != fs::file_type::not_found) {
        error = fmt::format("something appeared at {} while the new save was made", file.string());
    }
    if (error.empty()) {
        fs::rename(temp, file, ec);
        if (ec) error = fmt::format("cannot rename {} to {}: {}", temp.string(), file.string(), ec.message());
    }
    if (!error.empty()) {
        fs::remove(temp, ec);
        return false;
    }
    SyncFolder(file.parent_path());
    return true;
}

std::optional<fs::path> SaveFile::KeepAside(const fs::path& file, std::string& error) {
    const std::string stamp = fmt::format("{:%Y%m%dT%H%M%SZ}", fmt::gmtime(std::time(nullptr)));
    constexpr int kMaxAttempts = 1000;
    for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
        const fs::path candidate = WithSuffix(
            file, attempt == 0 ? fmt::format(".corrupt-{}", stamp) : fmt::format(".corrupt-{}-{}", stamp, attempt));
        // NOTE: never rename onto an existing name: that would destroy an earlier kept copy.
        if (Taken(candidate)) continue;
        std::error_code ec;
        fs::rename(file, candidate, ec);
        if (ec) {
            error = fmt::format("cannot rename it to {}: {}", candidate.string(), ec.message());
            return std::nullopt;
        }
        for (std::string_view suffix : kCompanionSuffixes) {
            const fs::path from = WithSuffix(file, suffix);
            if (fs::symlink_status(from, ec).type() == fs::file_type::not_found) continue;
            fs::rename(from, WithSuffix(candidate, suffix), ec);
            if (ec) {
                error = fmt::format("moved it to {} but its {} file could not follow: {}", candidate.string(),
                                    from.string(), ec.message());
                return std::nullopt;
            }
        }
        SyncFolder(file.parent_path());
        return candidate;
    }
    error = fmt::format("all {} kept-aside names for {} are taken", kMaxAttempts, stamp);
    return std::nullopt;
}

}  // namespace engine::detail
