/*
 * Runs single SQL statements on one SQLite connection. Execute and Query both go through Prepare,
 * which compiles the text, refuses a second statement and binds the values; Execute then steps to
 * the end itself, while Query hands the statement to a reader that steps row by row. Open must
 * succeed first. Failures before the first step are kept in the database's error text, which the
 * next Prepare clears, while a failure during reading is kept in the reader.
 */
#include "platform/io/Sqlite.hpp"

#include <sqlite3.h>

namespace platform {

SqlDatabase::~SqlDatabase() { Close(); }

// "URI=file:data/a.db" gives "data/a.db"; text without the prefix is returned unchanged.
std::string SqlDatabase::PathOf(std::string_view connection) {
    constexpr std::string_view kPrefix = "URI=file:";
    if (connection.substr(0, kPrefix.size()) == kPrefix) connection.remove_prefix(kPrefix.size());
    return std::string(connection);
}

bool SqlDatabase::Open(std::string_view connection, bool readOnly, bool create) {
    // The old connection goes first, so a failed Open leaves the database closed rather than on
    // the previous file.
    Close();
    error_.clear();
    const std::string path = PathOf(connection);
    if (path.empty()) {
        error_ = "no database file named";
        return false;
    }
    // A plain file name: no URI parsing of outside text, no extension loading.
    const int flags = readOnly ? SQLITE_OPEN_READONLY : (SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0));
    sqlite3* db = nullptr;
    // NOMUTEX turns off SQLite's own locking of the connection, so callers must not use it, or its
    // readers, from two threads at once.
    const int rc = sqlite3_open_v2(path.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // The handle is null only when SQLite could not allocate it; otherwise even a failed open
        // returns one, which holds the message and must still be closed.
        error_ = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close(db);
        return false;
    }
    sqlite3_extended_result_codes(db, 1);
    db_ = db;
    return true;
}

void SqlDatabase::Close() {
    // With close_v2 a reader may outlive this call: SQLite keeps the connection until its last
    // statement is finalized.
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

// Returns a statement the caller must finalize, or nullptr with error_ set. Once the statement
// exists, each failure path has to finalize it before returning.
sqlite3_stmt* SqlDatabase::Prepare(std::string_view sql, const std::vector<SqlValue>& params) {
    error_.clear();
    if (!db_) {
        error_ = "the database is not open";
        return nullptr;
    }
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &stmt, &tail) != SQLITE_OK) {
        error_ = sqlite3_errmsg(db_);
        return nullptr;
    }
    // Blank or comment-only text compiles without an error but yields no statement.
    if (!stmt) {
        error_ = "no statement";
        return nullptr;
    }
    // Anything but blanks and semicolons after the first statement is a second statement.
    for (const char* p = tail; p && p < sql.data() + sql.size(); ++p)
        if (*p != ';' && *p != ' ' && *p != '\n' && *p != '\r' && *p != '\t') {
            sqlite3_finalize(stmt);
            error_ = "one statement at a time";
            return nullptr;
        }
    if (sqlite3_bind_parameter_count(stmt) != static_cast<int>(params.size())) {
        error_ = "the statement takes " + std::to_string(sqlite3_bind_parameter_count(stmt)) + " parameters, " +
                 std::to_string(params.size()) + " given";
        sqlite3_finalize(stmt);
        return nullptr;
    }
    for (std::size_t i = 0; i < params.size(); ++i) {
        // SQLite numbers parameters from 1, so params[0] binds to the first "?".
        const int at = static_cast<int>(i) + 1;
        int rc = SQLITE_OK;
        // SQLITE_TRANSIENT makes SQLite copy the text, since a reader from Query goes on stepping
        // after params may be gone.
        if (const auto* n = std::get_if<std::int64_t>(&params[i]))
            rc = sqlite3_bind_int64(stmt, at, *n);
        else if (const auto* d = std::get_if<double>(&params[i]))
            rc = sqlite3_bind_double(stmt, at, *d);
        else if (const auto* s = std::get_if<std::string>(&params[i]))
            rc = sqlite3_bind_text(stmt, at, s->data(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
        else
            rc = sqlite3_bind_null(stmt, at);
        if (rc != SQLITE_OK) {
            error_ = sqlite3_errmsg(db_);
            sqlite3_finalize(stmt);
            return nullptr;
        }
    }
    return stmt;
}

bool SqlDatabase::Execute(std::string_view sql, const std::vector<SqlValue>& params) {
    sqlite3_stmt* stmt = Prepare(sql, params);
    if (!stmt) return false;
    int rc;
    // Rows are stepped over and dropped, so a statement that returns some still runs to its end.
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    const bool ok = rc == SQLITE_DONE;
    // The message is read before finalize, as it belongs to the connection's latest call.
    if (!ok) error_ = sqlite3_errmsg(db_);
    sqlite3_finalize(stmt);
    return ok;
}

std::unique_ptr<SqlReader> SqlDatabase::Query(std::string_view sql, const std::vector<SqlValue>& params) {
    sqlite3_stmt* stmt = Prepare(sql, params);
    if (!stmt) return nullptr;
    return std::make_unique<SqlReader>(stmt);
}

bool SqlDatabase::QuickCheck() {
    auto reader = Query("PRAGMA quick_check");
    if (!reader) return false;
    if (!reader->Read()) {
        error_ = reader->error().empty() ? "no answer to the check" : reader->error();
        return false;
    }
    // Damage can be reported over several rows; only the first is kept as the error.
    const std::string answer = reader->GetString(0);
    if (answer != "ok") error_ = answer;
    return answer == "ok";
}

std::int64_t SqlDatabase::LastInsertRowId() const { return db_ ? sqlite3_last_insert_rowid(db_) : 0; }

SqlReader::~SqlReader() { sqlite3_finalize(stmt_); }

// After a false return at the end, another call would run the statement again from its first row,
// so callers should stop there.
bool SqlReader::Read() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) error_ = sqlite3_errmsg(sqlite3_db_handle(stmt_));
    return false;
}

int SqlReader::FieldCount() const { return sqlite3_column_count(stmt_); }
// Ask this before a getter: once SQLite has converted a column's value, its reported type is
// undefined.
bool SqlReader::IsNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }
std::int32_t SqlReader::GetInt32(int column) const { return sqlite3_column_int(stmt_, column); }
std::int64_t SqlReader::GetInt64(int column) const { return sqlite3_column_int64(stmt_, column); }
double SqlReader::GetDouble(int column) const { return sqlite3_column_double(stmt_, column); }
std::string SqlReader::GetString(int column) const {
    // The text is fetched before its length, because the fetch may convert the value and change
    // the byte count. NULL reads as an empty string, the same as empty text.
    const auto* text = sqlite3_column_text(stmt_, column);
    return text ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)))
                : std::string();
}

}  // namespace platform
