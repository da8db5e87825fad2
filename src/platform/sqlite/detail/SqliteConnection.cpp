/*
 * Opens a SQLite file and wraps the raw handle, so that closing, running SQL and reading errors go
 * through one owner. Open is the way in; Prepare hands out statements that must be gone before the
 * destructor runs.
 */
#include "platform/sqlite/detail/SqliteConnection.h"

#include "platform/core/Log.h"

#include <sqlite3.h>

namespace engine::detail {

SqliteConnection::Opened SqliteConnection::Open(const std::filesystem::path& file, bool create,
                                                std::chrono::milliseconds busyTimeout) {
    Opened result;
    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    const int code = sqlite3_open_v2(file.c_str(), &db, flags, nullptr);
    if (code != SQLITE_OK) {
        // The message belongs to the handle, so it is copied before the close. With no handle at
        // all, only the plain code can be explained.
        result.code = db ? sqlite3_extended_errcode(db) : code;
        result.error = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
        sqlite3_close(db);  // SQLite may hand out a handle even when the open failed
        return result;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, static_cast<int>(busyTimeout.count()));
    // The constructor is private, so make_unique could not call it.
    result.connection.reset(new SqliteConnection(db));
    return result;
}

SqliteConnection::~SqliteConnection() {
    // sqlite3_close refuses while a statement is unfinalized and leaves the handle valid, so its
    // message can still be read.
    if (sqlite3_close(db_) != SQLITE_OK) {
        Log::Error("SQLite handle left open: {}. A statement outlived its connection.", sqlite3_errmsg(db_));
    }
}

int SqliteConnection::Exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }

SqliteStatement SqliteConnection::Prepare(const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        return SqliteStatement();
    }
    return SqliteStatement(statement);
}

// Ask right after the failing call; a later call on this connection may overwrite the code.
int SqliteConnection::LastCode() const { return sqlite3_extended_errcode(db_); }

std::string SqliteConnection::LastError() const {
    return fmt::format("{} (SQLite code {})", sqlite3_errmsg(db_), sqlite3_extended_errcode(db_));
}

// SQLite leaves autocommit mode at BEGIN and returns to it at COMMIT or ROLLBACK, including a
// rollback it makes itself after some errors.
bool SqliteConnection::InTransaction() const { return sqlite3_get_autocommit(db_) == 0; }

bool SqliteConnection::IsReadOnly() const { return sqlite3_db_readonly(db_, "main") == 1; }

}  // namespace engine::detail
