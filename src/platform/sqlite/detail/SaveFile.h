#pragma once
// SaveFile: opens, checks, creates and sets aside the SQLite file behind SqliteStore.

#include "platform/sqlite/detail/SqliteConnection.h"
#include "platform/store/detail/ValueTable.h"

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace engine::detail {

class SaveFile {
public:
    enum class Status {
        Ok,           // checked and read; the connection is ready for writes
        Missing,      // no file yet
        Bad,          // not a save of ours, or damaged: set it aside
        ReadOnly,     // read, but it cannot be written
        Unavailable,  // healthy as far as we know but locked, out of memory or disk: leave it alone
    };

    struct Loaded {
        Status status = Status::Missing;
        std::unique_ptr<SqliteConnection> connection;  // set for Ok only
        std::string problem;                           // why, for anything but Ok and Missing
    };

    // PRAGMA user_version of the layout below.
    static constexpr int kSchemaVersion = 1;
    // Value type codes of the `type` column.
    static constexpr int kIntType = 1;
    static constexpr int kTextType = 2;

    static constexpr const char* kUpsertSql =
        "INSERT OR REPLACE INTO kv (key, type, int_value, text_value) VALUES (?1, ?2, ?3, ?4)";
    static constexpr const char* kDeleteSql = "DELETE FROM kv WHERE key = ?1";
    static constexpr const char* kDeleteAllSql = "DELETE FROM kv";

    // Opens and checks `file` and reads every row into `values` (rows that make no sense are
    // skipped with a warning). Every handle is closed again unless the status is Ok.
    static Loaded Load(const std::filesystem::path& file, std::chrono::milliseconds busyTimeout, ValueTable& values);

    // Reads every row that can still be read from a damaged save of this game's schema into
    // `values` (rows that make no sense are skipped with a warning); returns how many it read.
    // A file of another schema, or one that cannot be opened at all, gives nothing.
    static std::size_t Salvage(const std::filesystem::path& file, std::chrono::milliseconds busyTimeout,
                               ValueTable& values);

    // Writes an empty save with the schema at `file`, which must not exist yet. The file appears
    // complete or not at all, so an empty or half-made file at `file` is always a fault.
    static bool Create(const std::filesystem::path& file, std::string& error);

    // Renames `file` (and a journal beside it) to a name no earlier copy has; returns that name.
    // NOTE: the file must not be open anywhere in this process.
    static std::optional<std::filesystem::path> KeepAside(const std::filesystem::path& file, std::string& error);
};

}  // namespace engine::detail
