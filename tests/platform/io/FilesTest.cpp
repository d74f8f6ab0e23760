#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/World.hpp"
#include "platform/io/Device.hpp"
#include "platform/io/Files.hpp"
#include "platform/io/Preferences.hpp"
#include "platform/io/Resources.hpp"

namespace fs = std::filesystem;
using namespace platform;

namespace {

struct TempFolder {
    fs::path path;
    TempFolder() {
        static int counter = 0;
        path = fs::temp_directory_path() /
               ("qm_io_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                std::to_string(++counter));
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempFolder() { fs::remove_all(path); }
};

WorldOptions Options(const TempFolder& t) {
    WorldOptions o;
    o.app.persistentDataPath = t.path.string();
    o.app.dataPath = (t.path / "data").string();
    return o;
}

TEST(PersistentFilesTest, FailedWriteKeepsThePreviousFileWhole) {
    TempFolder tmp;
    World w(Options(tmp));
    auto& files = w.Get<PersistentFiles>();
    ASSERT_TRUE(files.WriteAllText("save_local_etc.sav", R"({"v":1})"));
    files.InjectWriteFault(WriteFault{3});
    auto status = files.WriteAllText("save_local_etc.sav", R"({"v":2,"long":"xxxxxxxx"})");
    EXPECT_FALSE(status);
    EXPECT_FALSE(status.error.empty());
    EXPECT_EQ(files.ReadAllText("save_local_etc.sav"), R"({"v":1})");
    EXPECT_FALSE(fs::exists(tmp.path / "save_local_etc.sav.tmp")) << "no partial file is left";
    files.InjectWriteFault(std::nullopt);
    ASSERT_TRUE(files.WriteAllText("save_local_etc.sav", "é"));
    EXPECT_EQ(files.ReadAllText("save_local_etc.sav"), "é");
    EXPECT_TRUE(files.Delete("save_local_etc.sav"));
    EXPECT_FALSE(files.Exists("save_local_etc.sav"));
}

TEST(PreferencesTest, ValuesSurviveAWorldAndWrongTypesReadAsFallback) {
    TempFolder tmp;
    {
        World w(Options(tmp));
        auto& p = w.Get<Preferences>();
        p.SetFloat("BGMVol", 0.25f);
        p.SetInt("BGMMute", 0);
        p.SetString("name", "x");
        EXPECT_TRUE(p.HasKey("BGMVol"));
    }  // saved when the World ends
    World w(Options(tmp));
    auto& p = w.Get<Preferences>();
    EXPECT_FLOAT_EQ(p.GetFloat("BGMVol", 1), 0.25f);
    EXPECT_EQ(p.GetInt("BGMMute", 1), 0);
    EXPECT_EQ(p.GetInt("name", 5), 5);
    EXPECT_EQ(p.GetString("missing", "d"), "d");
    p.DeleteKey("name");
    EXPECT_FALSE(p.HasKey("name"));
}

TEST(DeviceTest, IdIsStablePerPersistentFolder) {
    TempFolder a, b;
    std::string first;
    {
        World w(Options(a));
        first = w.Get<Device>().uniqueDeviceId();
        EXPECT_EQ(first.size(), 32u);
    }
    {
        World w(Options(a));
        EXPECT_EQ(w.Get<Device>().uniqueDeviceId(), first);
    }
    World w(Options(b));
    EXPECT_NE(w.Get<Device>().uniqueDeviceId(), first);
}

TEST(ResourcesTest, LoadsByNameAndWholeFoldersInNameOrder) {
    TempFolder tmp;
    fs::create_directories(tmp.path / "NewJson/common");
    auto write = [&](const char* rel, const char* text) { ASSERT_TRUE(WriteFileAtomic(tmp.path / rel, text)); };
    write("NewJson/common/b_stage.json", "B");
    write("NewJson/common/a_chapter.json", "A");
    write("NewJson/common/readme.md", "not an asset");
    write("Sound/bgm_title.txt", "clip");
    Resources res(tmp.path);
    auto all = res.LoadAllText("NewJson/common");
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].name, "a_chapter");
    EXPECT_EQ(all[1].text, "B");
    EXPECT_EQ(res.LoadText("Sound/bgm_title"), "clip");
    EXPECT_FALSE(res.LoadText("Sound/none"));
    EXPECT_FALSE(res.LoadText("../outside")) << "paths stay inside the data folder";
    EXPECT_TRUE(res.LoadAllText("Missing").empty());
}

}  // namespace
