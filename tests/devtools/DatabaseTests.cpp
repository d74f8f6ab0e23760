// The database test: the SQLite wrapper takes parameterised single statements only, the packaged
// database is copied through a temporary file only when it reads whole and opens as a sound
// database (a broken one leaves nothing behind), an existing copy is kept, and the component's
// helpers read the copy back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "devtools/MyDB.hpp"
#include "platform/core/World.hpp"
#include "platform/io/Files.hpp"
#include "platform/io/Sqlite.hpp"

namespace qm::test {
namespace {

namespace fs = std::filesystem;

class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("qm_devtools_db_" + std::to_string(::getpid()) + "_" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder / "streaming");
    }
    void TearDown() override {
        world.reset();
        fs::remove_all(folder);
    }
    // A packaged database of three rows (id, id * 10, id * 100).
    fs::path Fixture() {
        const fs::path file = folder / "streaming" / MyDB::kFileName;
        fs::remove(file);
        platform::SqlDatabase db;
        EXPECT_TRUE(db.Open(file.string()));
        EXPECT_TRUE(db.Execute("CREATE TABLE test (id INTEGER PRIMARY KEY, value INTEGER, score INTEGER)"));
        for (std::int64_t i = 1; i <= 3; ++i)
            EXPECT_TRUE(db.Execute("INSERT INTO test VALUES (?, ?, ?)", {i, i * 10, i * 100})) << db.error();
        return file;
    }
    void Write(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }
    std::size_t FilesIn(const fs::path& dir) {
        std::size_t n = 0;
        if (fs::exists(dir))
            for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++n;
        return n;
    }
    MyDB* StartWorld(bool appData = true) {
        world.reset();
        platform::WorldOptions o;
        o.app.persistentDataPath = (folder / "persistent").string();
        if (appData) o.app.appDataPath = (folder / "app").string();
        o.app.streamingAssetsPath = (folder / "streaming").string();
        world = std::make_unique<platform::World>(std::move(o));
        auto* db = world->CreateObject("MyDB")->AddComponent<MyDB>();
        world->Step(1.0f / 60);
        return db;
    }
    fs::path folder;
    std::unique_ptr<platform::World> world;
};

TEST_F(DatabaseTest, StatementsTakeParametersOnlyAndOneAtATime) {
    platform::SqlDatabase db;
    ASSERT_TRUE(db.Open("URI=file:" + (folder / "w.db").string()));
    ASSERT_TRUE(db.Execute("CREATE TABLE t (name TEXT, n INTEGER, x REAL)"));
    // Text that would end the statement is stored as it stands.
    const std::string hostile = "x'); DROP TABLE t; --";
    ASSERT_TRUE(db.Execute("INSERT INTO t VALUES (?, ?, ?)", {hostile, std::int64_t{7}, 2.5})) << db.error();
    auto reader = db.Query("SELECT name, n, x FROM t WHERE n = ?", {std::int64_t{7}});
    ASSERT_TRUE(reader);
    ASSERT_TRUE(reader->Read());
    EXPECT_EQ(reader->GetString(0), hostile);
    EXPECT_EQ(reader->GetInt32(1), 7);
    EXPECT_DOUBLE_EQ(reader->GetDouble(2), 2.5);
    EXPECT_FALSE(reader->Read());
    reader.reset();

    struct Refused {
        const char* sql;
        std::vector<platform::SqlValue> params;
        const char* why;
    };
    for (const Refused& r : {Refused{"SELECT 1; DROP TABLE t", {}, "one statement"},
                             Refused{"INSERT INTO t VALUES (?, ?, ?)", {std::int64_t{1}}, "parameters"},
                             Refused{"SELECT * FROM missing", {}, "no such table"}}) {
        EXPECT_FALSE(db.Execute(r.sql, r.params)) << r.sql;
        EXPECT_NE(db.error().find(r.why), std::string::npos) << r.sql << ": " << db.error();
    }
    auto count = db.Query("SELECT COUNT(*) FROM t");
    ASSERT_TRUE(count && count->Read());
    EXPECT_EQ(count->GetInt32(0), 1);
}

TEST_F(DatabaseTest, CopiesASoundDatabaseAndRefusesABrokenOneLeavingNothing) {
    const fs::path good = Fixture();
    const fs::path app = folder / "app";
    std::string error;
    EXPECT_EQ(MyDB::CopyDatabase(good, app / "DBTest.db", &error), MyDB::CopyResult::Copied) << error;
    platform::SqlDatabase copy;
    ASSERT_TRUE(copy.Open((app / "DBTest.db").string(), true));
    EXPECT_TRUE(copy.QuickCheck());
    copy.Close();

    // Not a database, a database header over garbage pages, and no file at all.
    const fs::path broken = folder / "broken.db";
    auto header = platform::ReadFileBytes(good);
    ASSERT_TRUE(header);
    std::string corrupt = header->substr(0, 100) + std::string(header->size() - 100, '\x5a');
    for (const std::string& bytes : {std::string("hello, not a database"), corrupt}) {
        Write(broken, bytes);
        const fs::path target = folder / "other" / "DBTest.db";
        EXPECT_EQ(MyDB::CopyDatabase(broken, target, &error), MyDB::CopyResult::Refused);
        EXPECT_FALSE(fs::exists(target));
        EXPECT_EQ(FilesIn(target.parent_path()), 0u) << "a temporary was left behind";
    }
    EXPECT_EQ(MyDB::CopyDatabase(folder / "absent.db", folder / "other" / "DBTest.db", &error), MyDB::CopyResult::Refused);
    EXPECT_NE(error.find("cannot read"), std::string::npos) << error;

    // A copy that is there is never replaced.
    Write(broken, "hello, not a database");
    EXPECT_EQ(MyDB::CopyDatabase(broken, app / "DBTest.db", &error), MyDB::CopyResult::Kept);
    EXPECT_TRUE(platform::SqlDatabase().Open((app / "DBTest.db").string(), true));
}

TEST_F(DatabaseTest, ComponentCopiesOnceAndReadsTheCopyBack) {
    Fixture();
    MyDB* db = StartWorld();
    EXPECT_EQ(db->copyResult(), MyDB::CopyResult::Copied) << db->copyError();
    EXPECT_EQ(db->GetDBFilePath(), "URI=file:" + (folder / "app").string() + "/DBTest.db");
    using Row = std::array<int32_t, 3>;
    EXPECT_EQ(db->DataBaseRead("SELECT id, value, score FROM test WHERE id >= ? ORDER BY id", {std::int64_t{2}}),
              (std::vector<Row>{{2, 20, 200}, {3, 30, 300}}));
    EXPECT_TRUE(db->DatabaseInsert("INSERT INTO test VALUES (?, ?, ?)", {std::int64_t{4}, std::int64_t{40}, std::int64_t{400}}));
    EXPECT_FALSE(db->DatabaseInsert("DELETE FROM test; DELETE FROM test"));
    EXPECT_EQ(db->DataBaseRead("SELECT id, value, score FROM test WHERE id = ?", {std::int64_t{4}}), (std::vector<Row>{{4, 40, 400}}));
    EXPECT_TRUE(db->DbConnectionCheck());

    // The next start finds the copy (with its new row) and keeps it.
    db = StartWorld();
    EXPECT_EQ(db->copyResult(), MyDB::CopyResult::Kept);
    EXPECT_EQ(db->DataBaseRead("SELECT id, value, score FROM test WHERE id = ?", {std::int64_t{4}}).size(), 1u);
}

TEST_F(DatabaseTest, BrokenPackageIsRefusedAndAConnectionCreatesNoStandIn) {
    Write(folder / "streaming" / MyDB::kFileName, "SQLite format 3 but not really");
    MyDB* db = StartWorld();
    EXPECT_EQ(db->copyResult(), MyDB::CopyResult::Refused);
    EXPECT_FALSE(db->DbConnectionCheck());
    EXPECT_TRUE(db->DataBaseRead("SELECT 1, 2, 3").empty());
    // No empty file took the copy's place: a good package is copied at the next start.
    EXPECT_FALSE(fs::exists(folder / "app" / MyDB::kFileName));
    Fixture();
    EXPECT_EQ(StartWorld()->copyResult(), MyDB::CopyResult::Copied);
    // Without a data folder nothing is copied or opened anywhere else.
    db = StartWorld(false);
    EXPECT_EQ(db->copyResult(), MyDB::CopyResult::Refused);
    EXPECT_FALSE(db->DbConnectionCheck());
}

}  // namespace
}  // namespace qm::test
