#pragma once
// SqliteStatement: owns one prepared statement; values are only ever bound, never spliced into SQL.

#include <cstdint>
#include <string_view>

struct sqlite3_stmt;

namespace engine::detail {

class SqliteStatement {
public:
    SqliteStatement() = default;
    explicit SqliteStatement(sqlite3_stmt* statement) : statement_(statement) {}
    ~SqliteStatement();
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement& operator=(SqliteStatement&& other) noexcept;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    bool Valid() const { return statement_ != nullptr; }

    // Parameters are 1-based, as in SQL. Each returns the SQLite result code.
    // NOTE: text is bound without a copy; it must outlive the next Step and Reset.
    int BindInt(int index, int64_t value);
    int BindText(int index, std::string_view value);
    int BindNull(int index);

    int Step();
    // Makes the statement ready to run again and drops its bound values.
    void Reset();

    // Columns are 0-based. The text view lives until the next Step or Reset.
    int ColumnType(int column) const;
    int64_t ColumnInt(int column) const;
    std::string_view ColumnText(int column) const;

private:
    void Finalize();

    sqlite3_stmt* statement_ = nullptr;
};

}  // namespace engine::detail
