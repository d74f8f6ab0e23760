/*
 * Tests the file layer on real folders: whole-file writes that replace or leave a file,
 * preferences, the device id and read-only resources. Each test works in temporary folders of its
 * own, and most hand one to a World as its persistent folder, then reach the module through Get.
 * Where state must outlast a World, the first one is closed in an inner scope before a second
 * opens on the same folder. The temporary folder is declared before the World, so it is removed
 * only after the World has ended and written what it still had to save.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "platform/core/World.hpp"
#include "platform/io/Device.hpp"
#include "platform/io/Files.hpp"
#include "platform/io/Preferences.hpp"
#include "platform/io/Resources.hpp"

namespace fs = std::filesystem;
using namespace platform;

namespace {

// Creates an empty folder and removes it with its contents at the end of the scope.
struct TempFolder {
    fs::path path;
    TempFolder() {
        // The test's name separates tests, and the counter separates folders within one test, such
        // as a and b in the device test.
        static int counter = 0;
        path = fs::temp_directory_path() /
               ("qm_io_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                std::to_string(++counter));
        // Clears what an earlier run may have left under the same name, since the counter starts
        // again at 1 in each process.
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempFolder() { fs::remove_all(path); }
};

// Only the paths are set; the "data" folder itself is not created here.
WorldOptions Options(const TempFolder& t) {
    WorldOptions o;
    o.app.persistentDataPath = t.path.string();
    o.app.dataPath = (t.path / "data").string();
    return o;
}

// A failed write has to report an error and leave two things unchanged: the old text and the list
// of files in the folder.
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
    for (const auto& entry : fs::directory_iterator(tmp.path))
        EXPECT_EQ(entry.path().filename(), "save_local_etc.sav") << "no partial file is left";
    files.InjectWriteFault(std::nullopt);
    // The fault is cleared first, so this write must succeed. The text is not ASCII, so a write
    // that altered its encoding would show in the read.
    ASSERT_TRUE(files.WriteAllText("save_local_etc.sav", "é"));
    EXPECT_EQ(files.ReadAllText("save_local_etc.sav"), "é");
    EXPECT_TRUE(files.Delete("save_local_etc.sav"));
    EXPECT_FALSE(files.Exists("save_local_etc.sav"));
}

// A save of unchanged bytes leaves the file alone (the same inode: no rename), a changed one
// replaces it, and one of the same length but other bytes is never mistaken for unchanged.
TEST(PersistentFilesTest, UnchangedBytesLeaveTheFileAsItIs) {
    TempFolder tmp;
    const fs::path file = tmp.path / "save_local_battle.sav";
    // A replaced file gets a new inode through the rename, while an untouched one keeps its own,
    // so the number shows whether a write took place even when the contents are equal.
    auto inode = [&] {
        struct stat st {};
        return ::stat(file.c_str(), &st) == 0 ? st.st_ino : 0;
    };
    ASSERT_TRUE(WriteFileAtomic(file, R"({"room":3})"));
    const auto first = inode();
    ASSERT_TRUE(WriteFileAtomic(file, R"({"room":3})"));
    EXPECT_EQ(inode(), first) << "the same bytes again";
    // Both texts are 10 bytes long, so a check of the size alone would take this for an unchanged
    // save.
    ASSERT_TRUE(WriteFileAtomic(file, R"({"room":4})"));
    EXPECT_NE(inode(), first) << "other bytes of the same length";
    EXPECT_EQ(ReadFileBytes(file), R"({"room":4})");
    ASSERT_TRUE(WriteFileAtomic(file, R"({"room":4,"x":1})"));
    EXPECT_EQ(ReadFileBytes(file), R"({"room":4,"x":1})");
    // A folder where the file is expected reads as absent (it used to throw from the read).
    fs::create_directories(tmp.path / "folder.sav");
    EXPECT_EQ(ReadFileBytes(tmp.path / "folder.sav"), std::nullopt);
}

TEST(PersistentFilesTest, FailuresSayWhyAndWritersNeverShareATemporary) {
    TempFolder tmp;
    // A folder in the way: the rename fails, and the message gives the system's reason.
    fs::create_directories(tmp.path / "blocked" / "inside");
    // The target is a folder with something in it, which a file cannot replace.
    auto status = WriteFileAtomic(tmp.path / "blocked", "x");
    EXPECT_FALSE(status);
    EXPECT_NE(status.error.find("cannot replace"), std::string::npos) << status.error;
    // "Success" is the system's text for error code 0. Finding it here would mean that the real
    // code was lost before the message was built.
    EXPECT_EQ(status.error.find("Success"), std::string::npos) << status.error;

    // Writers of one file at once: every write lands whole.
    std::vector<std::string> texts;
    // Each text is 64 KiB of a single letter, so a mixture of two writers, or a cut-off text,
    // equals none of the four.
    for (char c : {'a', 'b', 'c', 'd'}) texts.emplace_back(64 * 1024, c);
    std::atomic<int> failures{0};
    std::vector<std::thread> writers;
    for (const auto& text : texts)
        writers.emplace_back([&, text] {
            // Four writers with 40 rounds each make 160 overlapping replacements of one file. The
            // counter is atomic because all the writers may add to it.
            for (int i = 0; i < 40; ++i)
                if (!WriteFileAtomic(tmp.path / "shared.sav", text)) ++failures;
        });
    for (auto& w : writers) w.join();
    EXPECT_EQ(failures, 0);
    auto last = ReadFileText(tmp.path / "shared.sav");
    ASSERT_TRUE(last);
    // Which writer comes last is left open; only the wholeness of the result is fixed.
    EXPECT_NE(std::find(texts.begin(), texts.end(), *last), texts.end()) << "the file is one writer's text whole";
}

TEST(PersistentFilesTest, ALaunchSweepsTheTemporariesAKilledWriteLeft) {
    TempFolder tmp;
    // What a write killed between creating its temporary and the rename leaves, beside names
    // that only look alike and a temporary in a subfolder (not the folder's own).
    const char* stale[] = {"save_local_battle.sav.0123456789abcdef.tmp", "save_local_etc.sav.fedcba9876543210.tmp"};
    // Each name misses the swept pattern in one way: no ".tmp" ending, no hex part, only 4 hex
    // digits instead of 16, capital hex letters, or a place in a subfolder.
    const char* kept[] = {"save_local_battle.sav", "notes.tmp", "a.sav.0123.tmp", "b.sav.0123456789ABCDEF.tmp",
                          "nav/tiles.bin.0123456789abcdef.tmp"};
    // An output stream does not create folders, so "nav" has to exist before the file inside it is
    // written.
    fs::create_directories(tmp.path / "nav");
    for (const char* name : stale) std::ofstream(tmp.path / name) << "{\"_iAfoot";
    for (const char* name : kept) std::ofstream(tmp.path / name) << "x";
    // The files are in place before the World starts, and the sweep must be done by the time Get
    // has returned.
    World w(Options(tmp));
    auto& files = w.Get<PersistentFiles>();
    for (const char* name : stale) EXPECT_FALSE(fs::exists(tmp.path / name)) << name;
    for (const char* name : kept) EXPECT_TRUE(fs::exists(tmp.path / name)) << name;
    ASSERT_TRUE(files.WriteAllText("save_local_battle.sav", "{}"));
    EXPECT_EQ(files.ReadAllText("save_local_battle.sav"), "{}");

    // A fault aimed at one file leaves the others writable (a file that cannot be replaced).
    files.InjectWriteFault(WriteFault{0, "save_local_battle.sav"});
    EXPECT_FALSE(files.WriteAllText("save_local_battle.sav", "{\"x\":1}"));
    EXPECT_TRUE(files.WriteAllText("save_local_etc.sav", "{}"));
    EXPECT_EQ(files.ReadAllText("save_local_battle.sav"), "{}");
}

TEST(PreferencesTest, ValuesSurviveAWorldAndWrongTypesReadAsFallback) {
    TempFolder tmp;
    {
        // This World has to end before the next one opens, because the values reach the disk at
        // its end.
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
    // The stored 0 differs from the fallback 1, so a zero taken for a missing value would show.
    EXPECT_EQ(p.GetInt("BGMMute", 1), 0);
    // The key exists but holds a string, so the integer read gives the fallback.
    EXPECT_EQ(p.GetInt("name", 5), 5);
    EXPECT_EQ(p.GetString("missing", "d"), "d");
    p.DeleteKey("name");
    EXPECT_FALSE(p.HasKey("name"));
}

// A file that cannot be parsed, or is not an object, loses everything with one warning. In a
// readable object only the unsuitable values are dropped, one warning each, and "ok" survives.
TEST(PreferencesTest, AnUnreadableFileOrAWrongValueIsWarnedWithItsReason) {
    struct Case {
        const char* file;
        // Key order is alphabetical, not the order in the file: "big" is warned about before
        // "flag", although the file has "flag" first. 5000000000 is dropped because it is above
        // the 32-bit maximum of 2147483647.
        std::vector<std::string> warnings;  // a piece of each warning, in key order
        int kept;                          // "ok" read back as 1, or the fallback -1
    } cases[] = {
        {"{\"ok\":1,", {"preferences unreadable, starting empty: [json.exception.parse_error"}, -1},
        {"[1,2]", {"preferences unreadable, starting empty: the file is not a JSON object"}, -1},
        {R"({"ok":1,"flag":true,"list":[1],"big":5000000000,"huge":1e300})",
         {"\"big\" dropped: the number 5000000000 does not fit", "\"flag\" dropped: a value of type boolean",
          "\"huge\" dropped: the number", "\"list\" dropped: a value of type array"},
         1},
    };
    for (const auto& c : cases) {
        TempFolder tmp;
        ASSERT_TRUE(WriteFileAtomic(tmp.path / "prefs.json", c.file));
        World w(Options(tmp));
        std::vector<std::string> warnings;
        // The sink is set before the first Get, since the preferences are loaded there and their
        // warnings would otherwise go unseen.
        w.SetLogSink([&](LogLevel level, std::string_view text) {
            if (level == LogLevel::Warning) warnings.emplace_back(text);
        });
        EXPECT_EQ(w.Get<Preferences>().GetInt("ok", -1), c.kept) << c.file;
        // A differing count must end the test here, because the loop indexes the expected list by
        // the number of actual warnings.
        ASSERT_EQ(warnings.size(), c.warnings.size()) << c.file;
        for (std::size_t i = 0; i < warnings.size(); ++i)
            EXPECT_NE(warnings[i].find(c.warnings[i]), std::string::npos) << warnings[i];
    }
    // A folder in the file's place cannot be read: said so, not passed over.
    TempFolder tmp;
    fs::create_directories(tmp.path / "prefs.json");
    World w(Options(tmp));
    std::vector<std::string> warnings;
    // Messages of every level are collected here, so the count below also rules out any extra
    // message.
    w.SetLogSink([&](LogLevel, std::string_view text) { warnings.emplace_back(text); });
    w.Get<Preferences>();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("prefs.json cannot be read"), std::string::npos) << warnings[0];
}

// The id has to come from the folder: a second World on the same folder repeats it, and another
// folder gives a different one.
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
    // A failed ASSERT leaves only this lambda, not the test, so the later checks would still run.
    auto write = [&](const char* rel, const char* text) { ASSERT_TRUE(WriteFileAtomic(tmp.path / rel, text)); };
    write("NewJson/common/b_stage.json", "B");
    write("NewJson/common/a_chapter.json", "A");
    write("NewJson/common/readme.md", "not an asset");
    // No one has created "Sound", so the write itself must make the missing folder.
    write("Sound/bgm_title.txt", "clip");
    Resources res(tmp.path);
    // The files were written b before a, so the expected order comes from the names and not from
    // creation. The result names carry no extension, and the .md file is left out.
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
