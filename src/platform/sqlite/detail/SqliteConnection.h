#pragma once
// SqliteConnection: owns one open SQLite database handle.

#include "platform/sqlite/detail/SqliteStatement.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

struct sqlite3;

namespace engine::detail {

class SqliteConnection {
public:
    struct Opened {
        std::unique_ptr<SqliteConnection> connection;  // null on failure
        int code = 0;                                   // SQLite result code of the failure
        std::string error;
    };

    // Opens `file` for reading and writing; creates it only when `create` is set. Never throws.
    static Opened Open(const std::filesystem::path& file, bool create, std::chrono::milliseconds busyTimeout);

    // NOTE: every statement prepared on this connection must be destroyed before it.
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    // Runs fixed SQL text (never text built from keys or values); returns the result code.
    int Exec(const char* sql);
    // Invalid statement on failure; LastError says why.
    SqliteStatement Prepare(const char* sql);

    int LastCode() const;
    std::string LastError() const;
    bool InTransaction() const;
    // SQLite opens a write-protected file read-only without failing.
    bool IsReadOnly() const;

private:
    explicit SqliteConnection(sqlite3* db) : db_(db) {}

    sqlite3* db_ = nullptr;
};

}  // namespace engine::detail
