#pragma once
// MyDB: the developer database experiment. When created it copies the packaged database
// "DBTest.db" into the app's data folder unless a copy is there; the copy goes through a
// temporary file and is kept only when the packaged file was read whole and opens as a sound
// SQLite database, so a broken package never leaves a broken copy behind. Its query helpers
// take statements with "?" parameters and their values (never text spliced into SQL), one
// statement per call, and work only in developer builds.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/core/Manager.hpp"
#include "platform/core/Routine.hpp"
#include "platform/io/Sqlite.hpp"

namespace qm {

class MyDB : public Manager<MyDB> {
public:
#if QM_DEVELOPER_BUILD
    static constexpr bool kDeveloperBuild = true;
#else
    static constexpr bool kDeveloperBuild = false;
#endif
    static constexpr const char* kFileName = "DBTest.db";

    void Awake() override;

    // "URI=file:<app data folder>/DBTest.db".
    std::string GetDBFilePath() const;
    // Runs one statement without a result; false when refused or failed (logged).
    bool DatabaseInsert(const std::string& query, const std::vector<platform::SqlValue>& params = {});
    // Runs one query and logs the integer columns 0, 1 and 2 of every row as "a,b,c"; the rows
    // read are returned too.
    std::vector<std::array<int32_t, 3>> DataBaseRead(const std::string& query,
                                                    const std::vector<platform::SqlValue>& params = {});
    // Whether a connection opens (logged either way).
    bool DbConnectionCheck();

    // The copy's outcome: copied, kept (a copy was there) or refused (with the reason).
    enum class CopyResult { Pending, Copied, Kept, Refused };
    CopyResult copyResult() const { return copyResult_; }
    const std::string& copyError() const { return copyError_; }

    // The copy itself: `from` into `to` unless `to` exists, checked as a database.
    static CopyResult CopyDatabase(const std::filesystem::path& from, const std::filesystem::path& to,
                                   std::string* error);

private:
    platform::Routine IECopyDB();
    bool OpenConnection(platform::SqlDatabase& db);
    CopyResult copyResult_ = CopyResult::Pending;
    std::string copyError_;
};

}  // namespace qm
