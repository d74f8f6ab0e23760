// Writes the packaged developer database "DBTest.db": one table of three integer columns with a
// few rows, built at every build from this file.
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/io/Sqlite.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: qm_make_dbtest OUTPUT\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(out.parent_path(), ec);
    // The rows are written to a side file beside the output, and only the last rename gives it the
    // final name, so a run that fails earlier leaves an existing output as it was.
    const std::filesystem::path temp = out.string() + ".new";
    // A side file left by a broken run may already hold the table, and CREATE TABLE would then
    // fail.
    std::filesystem::remove(temp, ec);
    {
        // The inner block ends the database object's life before its file is renamed.
        platform::SqlDatabase db;
        if (!db.Open(temp.string()) ||
            !db.Execute("CREATE TABLE test (id INTEGER PRIMARY KEY, value INTEGER NOT NULL, score INTEGER NOT NULL)")) {
            std::fprintf(stderr, "qm_make_dbtest: %s\n", db.error().c_str());
            return 1;
        }
        // Gives the rows (1, 10, 100), (2, 20, 200) and (3, 30, 300).
        for (std::int64_t i = 1; i <= 3; ++i)
            if (!db.Execute("INSERT INTO test (id, value, score) VALUES (?, ?, ?)", {i, i * 10, i * 100})) {
                std::fprintf(stderr, "qm_make_dbtest: %s\n", db.error().c_str());
                return 1;
            }
    }
    std::filesystem::rename(temp, out, ec);
    if (ec) {
        std::fprintf(stderr, "qm_make_dbtest: %s\n", ec.message().c_str());
        return 1;
    }
    return 0;
}
