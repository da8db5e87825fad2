/*
 * Wraps a prepared statement through its cycle of bind, Step, read columns and Reset. One object
 * owns the handle at a time, and Finalize releases it on destruction or when another statement is
 * moved in.
 */
#include "platform/sqlite/detail/SqliteStatement.h"

#include <sqlite3.h>

#include <utility>

namespace engine::detail {

SqliteStatement::~SqliteStatement() { Finalize(); }

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : statement_(std::exchange(other.statement_, nullptr)) {}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept {
    // Without this check a self-move would finalize the very statement it is meant to keep.
    if (this != &other) {
        Finalize();
        statement_ = std::exchange(other.statement_, nullptr);
    }
    return *this;
}

void SqliteStatement::Finalize() {
    if (statement_) sqlite3_finalize(statement_);
    statement_ = nullptr;
}

int SqliteStatement::BindInt(int index, int64_t value) {
    return sqlite3_bind_int64(statement_, index, static_cast<sqlite3_int64>(value));
}

int SqliteStatement::BindText(int index, std::string_view value) {
    // An empty view may carry a null pointer, which SQLite would store as NULL instead of ''.
    const char* data = value.data() ? value.data() : "";
    // SQLITE_STATIC makes SQLite keep the pointer, not a copy. The explicit size keeps text with
    // embedded zero bytes whole.
    return sqlite3_bind_text64(statement_, index, data, value.size(), SQLITE_STATIC, SQLITE_UTF8);
}

int SqliteStatement::BindNull(int index) { return sqlite3_bind_null(statement_, index); }

int SqliteStatement::Step() { return sqlite3_step(statement_); }

void SqliteStatement::Reset() {
    sqlite3_reset(statement_);
    // sqlite3_reset keeps the bindings, which could leave pointers to text that is gone.
    sqlite3_clear_bindings(statement_);
}

int SqliteStatement::ColumnType(int column) const { return sqlite3_column_type(statement_, column); }

int64_t SqliteStatement::ColumnInt(int column) const { return sqlite3_column_int64(statement_, column); }

std::string_view SqliteStatement::ColumnText(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    // The length is asked after the text, because fetching the text may convert the value and
    // change its size.
    const int bytes = sqlite3_column_bytes(statement_, column);
    if (!text || bytes <= 0) return {};
    return {text, static_cast<std::size_t>(bytes)};
}

}  // namespace engine::detail
