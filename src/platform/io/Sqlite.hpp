#pragma once
// A small SQLite wrapper: a connection opened on a file path or a "URI=file:<path>" connection
// string, statements prepared with bound parameters (never text spliced into SQL), a reader with
// typed columns, and close. One statement per call: text with a second statement is refused.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

// A value bound to one "?" of a statement.
using SqlValue = std::variant<std::nullptr_t, std::int64_t, double, std::string>;

class SqlReader;

class SqlDatabase {
public:
    enum class State { Closed, Open };

    SqlDatabase() = default;
    ~SqlDatabase();
    SqlDatabase(const SqlDatabase&) = delete;
    SqlDatabase& operator=(const SqlDatabase&) = delete;

    // The file of a connection string: "URI=file:<path>" or a plain path.
    static std::string PathOf(std::string_view connection);

    // Opens the database, read-only or for writing, creating a missing file only when asked;
    // false with error() on a failure.
    bool Open(std::string_view connection, bool readOnly = false, bool create = true);
    void Close();
    State state() const { return db_ ? State::Open : State::Closed; }
    const std::string& error() const { return error_; }

    // Runs one statement with its parameters; false with error() when it cannot be prepared,
    // holds more than one statement, the parameters do not match or it fails.
    bool Execute(std::string_view sql, const std::vector<SqlValue>& params = {});
    // A reader of the statement's rows; empty with error() on the same failures.
    std::unique_ptr<SqlReader> Query(std::string_view sql, const std::vector<SqlValue>& params = {});
    // PRAGMA quick_check says "ok".
    bool QuickCheck();
    std::int64_t LastInsertRowId() const;

private:
    sqlite3_stmt* Prepare(std::string_view sql, const std::vector<SqlValue>& params);
    sqlite3* db_ = nullptr;
    std::string error_;
};

class SqlReader {
public:
    explicit SqlReader(sqlite3_stmt* statement) : stmt_(statement) {}
    ~SqlReader();
    SqlReader(const SqlReader&) = delete;
    SqlReader& operator=(const SqlReader&) = delete;

    // Steps to the next row; false at the end or on an error (error() then says which).
    bool Read();
    int FieldCount() const;
    bool IsNull(int column) const;
    std::int32_t GetInt32(int column) const;
    std::int64_t GetInt64(int column) const;
    double GetDouble(int column) const;
    std::string GetString(int column) const;
    const std::string& error() const { return error_; }

private:
    sqlite3_stmt* stmt_;
    std::string error_;
};

}  // namespace platform
