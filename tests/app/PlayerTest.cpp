// The headless player as a whole: the same seed gives the same trace, and a broken data
// set stops the start instead of running on partial tables.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "app/Player.hpp"

namespace {

namespace fs = std::filesystem;

struct Folder {
    fs::path path;
    explicit Folder(const std::string& name)
        : path(fs::temp_directory_path() / (name + "_" + std::to_string(::getpid()))) {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~Folder() { fs::remove_all(path); }
};

app::PlayerOptions WalkOptions(const fs::path& persistent, const fs::path& data) {
    app::PlayerOptions o;
    o.dataFolder = data.string();
    o.persistentFolder = persistent.string();
    o.frames = 240;
    o.mode = "MAIN_SCENE_TITLE";
    return o;
}

TEST(Player, SameSeedSameTrace) {
    Folder a("qm_player_a"), b("qm_player_b");
    const fs::path content = fs::path(QM_SOURCE_DIR) / "content";
    std::ostringstream outA, outB;
    auto ra = app::RunPlayer(WalkOptions(a.path, content), outA);
    auto rb = app::RunPlayer(WalkOptions(b.path, content), outB);
    ASSERT_EQ(ra.exitCode, 0) << outA.str();
    EXPECT_EQ(ra.frames, 240);
    EXPECT_EQ(ra.traceHash, rb.traceHash);
    EXPECT_EQ(outA.str(), outB.str());
    EXPECT_NE(outA.str().find("scene loaded: MainScene"), std::string::npos) << outA.str();
}

TEST(Player, BrokenTablesStopTheStart) {
    Folder data("qm_player_data"), persistent("qm_player_p");
    fs::copy(fs::path(QM_SOURCE_DIR) / "content", data.path, fs::copy_options::recursive);
    fs::path tables = data.path / "NewJson/common";
    ASSERT_TRUE(fs::is_directory(tables));
    fs::path victim = fs::directory_iterator(tables)->path();
    std::ofstream(victim, std::ios::trunc) << R"({"listChapterData": [ {"Chapter_No": 1,, } ])";
    std::ostringstream out;
    auto r = app::RunPlayer(WalkOptions(persistent.path, data.path), out);
    EXPECT_EQ(r.exitCode, 4) << out.str();
    EXPECT_NE(out.str().find("the game data could not be loaded"), std::string::npos) << out.str();
    EXPECT_EQ(r.frames, 0);
}

}  // namespace
