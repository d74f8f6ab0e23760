/*
 * Settles the packaged copy once when the object awakes, then serves queries through short-lived
 * connections. Awake starts the coroutine IECopyDB, which leaves its outcome in copyResult_ and
 * copyError_ for the getters. Each query helper makes its own SqlDatabase, passes it through
 * OpenConnection for the build, folder and open checks, and lets go of it before returning, so no
 * connection is shared between calls. Failures are logged through FunctionManager and reach the
 * caller only as false or as fewer rows.
 */
#include "devtools/MyDB.hpp"

#include <cstring>

#include <fmt/format.h>

#include "foundation/core/FunctionManager.hpp"
#include "platform/core/World.hpp"
#include "platform/io/Files.hpp"

namespace qm {

namespace fs = std::filesystem;

namespace {

constexpr char kSqliteHeader[] = "SQLite format 3";  // 16 bytes with its terminating zero

// A database file fit to keep: the header, and SQLite's own check of its pages.
bool SoundDatabase(const fs::path& file, std::string* why) {
    auto bytes = platform::ReadFileBytes(file);
    // The SQLite file header takes 100 bytes, so a shorter file is refused before memcmp reads 16
    // of them. An empty file, which SQLite itself would open as an empty database, fails here too.
    if (!bytes || bytes->size() < 100 || std::memcmp(bytes->data(), kSqliteHeader, sizeof kSqliteHeader) != 0) {
        if (why) *why = "not an SQLite database";
        return false;
    }
    platform::SqlDatabase db;
    if (!db.Open(file.string(), true) || !db.QuickCheck()) {
        // The general text stands in when the connection reports no error of its own.
        if (why) *why = db.error().empty() ? "the database check failed" : db.error();
        return false;
    }
    return true;
}

}  // namespace

void MyDB::Awake() {
    SetThis();
    StartCoroutine(IECopyDB());
}

std::string MyDB::GetDBFilePath() const {
    return fmt::format("URI=file:{}/{}", world().app().appDataPath, kFileName);
}

MyDB::CopyResult MyDB::CopyDatabase(const fs::path& from, const fs::path& to, std::string* error) {
    // A present target wins without being opened or checked, so a changed package does not replace
    // it.
    if (platform::FileExists(to)) return CopyResult::Kept;
    const platform::FileStatus status = platform::CopyFileAtomic(from, to, SoundDatabase);
    if (!status) {
        if (error) *error = status.error;
        return CopyResult::Refused;
    }
    return CopyResult::Copied;
}

platform::Routine MyDB::IECopyDB() {
    if (world().app().appDataPath.empty()) {
        // Never beside the working folder: without a data folder there is nowhere to copy to.
        copyResult_ = CopyResult::Refused;
        copyError_ = "no app data folder";
        FunctionManager::LogError("DBTest.db not copied: " + copyError_);
        co_return;
    }
    const fs::path target = fs::path(world().app().appDataPath) / kFileName;
    const fs::path packaged = fs::path(world().app().streamingAssetsPath) / kFileName;
    copyResult_ = CopyDatabase(packaged, target, &copyError_);
    // Indexed by the integer value of CopyResult, so the texts must keep the enum's order: Kept is
    // 2 and picks the third.
    static constexpr const char* kOutcome[] = {"pending", "copied into the app's data folder",
                                               "kept (a copy is there)", "refused"};
    world().trace().Add(world().time().frameCount,
                        fmt::format("devtools: {} {}{}", kFileName, kOutcome[static_cast<int>(copyResult_)],
                                    copyError_.empty() ? std::string() : ": " + copyError_));
    if (copyResult_ == CopyResult::Refused) {
        FunctionManager::LogError("DBTest.db not copied: " + copyError_);
        co_return;
    }
    // Reached for Kept as well as Copied, since only Refused has returned.
    FunctionManager::Log("DB생성 완료");
    co_return;
}

bool MyDB::OpenConnection(platform::SqlDatabase& db) {
    if (!kDeveloperBuild) {
        FunctionManager::LogError("the database test runs in developer builds only");
        return false;
    }
    if (world().app().appDataPath.empty()) {
        FunctionManager::LogError("the database test has no app data folder");
        return false;
    }
    // Never creates the file: an empty one would stand in for the copy for good.
    if (!db.Open(GetDBFilePath(), false, false)) {
        FunctionManager::LogError(db.error());
        return false;
    }
    return true;
}

bool MyDB::DatabaseInsert(const std::string& query, const std::vector<platform::SqlValue>& params) {
    platform::SqlDatabase db;
    if (!OpenConnection(db)) return false;
    const bool ok = db.Execute(query, params);
    if (!ok) FunctionManager::LogError(db.error());
    db.Close();
    return ok;
}

// An empty result can mean no rows, a refused connection or a failed query; only the log tells
// them apart. When reading stops on an error, the rows read before it are still returned.
std::vector<std::array<int32_t, 3>> MyDB::DataBaseRead(const std::string& query,
                                                       const std::vector<platform::SqlValue>& params) {
    std::vector<std::array<int32_t, 3>> rows;
    platform::SqlDatabase db;
    if (!OpenConnection(db)) return rows;
    auto reader = db.Query(query, params);
    if (!reader) {
        FunctionManager::LogError(db.error());
        return rows;
    }
    while (reader->Read()) {
        std::array<int32_t, 3> row{reader->GetInt32(0), reader->GetInt32(1), reader->GetInt32(2)};
        FunctionManager::Log(fmt::format("{},{},{}", row[0], row[1], row[2]));
        rows.push_back(row);
    }
    if (!reader->error().empty()) FunctionManager::LogError(reader->error());
    // The reader goes before the connection: SQLite does not fully close a connection while one of
    // its statements is still open.
    reader.reset();
    db.Close();
    return rows;
}

bool MyDB::DbConnectionCheck() {
    platform::SqlDatabase db;
    if (!OpenConnection(db)) return false;
    const bool open = db.state() == platform::SqlDatabase::State::Open;
    FunctionManager::Log(open ? "DB연결성공" : "연결실패");
    db.Close();
    return open;
}

}  // namespace qm
