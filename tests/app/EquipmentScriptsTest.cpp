// The README's example scripts of the equipment tab, the item popup, the forge and the character
// screen, each run on a copy of one account that has played the road's first chapter.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <unistd.h>

#include "app/Player.hpp"

namespace {

namespace fs = std::filesystem;

// The process id keeps test processes that run at the same time out of each other's folders.
// Within one process the path stays the same, so set-up, tests and tear-down agree on it.
fs::path Root() { return fs::temp_directory_path() / ("qm_equipment_scripts_" + std::to_string(::getpid())); }

app::PlayerOptions Options(const fs::path& persistent) {
    app::PlayerOptions o;
    o.dataFolder = (fs::path(QM_SOURCE_DIR) / "content").string();
    o.persistentFolder = persistent.string();
    return o;
}

// The chapter is played once for the suite, into the folder "road", and each case copies that
// folder before its script runs. What one script equips, removes or dismantles therefore never
// reaches another, and the cases can run in any order.
class EquipmentScripts : public ::testing::TestWithParam<const char*> {
  protected:
    static void SetUpTestSuite() {
        fs::remove_all(Root());
        fs::create_directories(Root());
        app::PlayerOptions o = Options(Root() / "road");
        o.autoplay = true;
        o.runs = 1;
        o.frames = app::kRoadFrameCap;
        std::ostringstream out;
        roadExit = app::RunPlayer(o, out).exitCode;
    }
    static void TearDownTestSuite() { fs::remove_all(Root()); }
    // Stays at -1 until the road run returns, so a case cannot pass its first assertion without a
    // road that ended with 0.
    static inline int roadExit = -1;
};

TEST_P(EquipmentScripts, RunsThroughOnAnAccountThatPlayedAChapter) {
    ASSERT_EQ(roadExit, 0);
    const std::string name = GetParam();
    const fs::path folder = Root() / name;
    fs::copy(Root() / "road", folder, fs::copy_options::recursive);
    app::PlayerOptions o = Options(folder);
    const fs::path moved = fs::path(QM_SOURCE_DIR) / "examples" / (name + ".txt");
    // A script in examples/ wins over one of the same name in app/examples/.
    o.inputScript = (fs::exists(moved) ? moved : fs::path(QM_SOURCE_DIR) / "app/examples" / (name + ".txt")).string();
    o.frames = 1500;
    std::ostringstream out;
    const auto result = app::RunPlayer(o, out);
    const std::string trace = out.str();
    EXPECT_EQ(result.exitCode, 0) << trace;
    const std::pair<const char*, const char*> expected[] = {
        {"inventory", "inventory: equipped "},
        {"inventory", "inventory: removed part 1"},
        {"inventory", "inventory: sorted by part"},
        {"item", "upgraded to Lv2"},
        {"item", " dismantled for "},
        {"forge", "forge: 1 items dismantled for gold"},
        {"characters", "lobby: toast"},
        {"characters", "characters: 10001 in use"},
        {"achievements", "lobby: achievements claim-all of 1 (24), 1 rewards"},
    };
    // Rows of other scripts are skipped: "inventory" checks three lines, "forge" one. Each search
    // starts at the top of the trace, so the order of the lines is not checked.
    for (const auto& [script, line] : expected)
        if (name == script) {
            EXPECT_NE(trace.find(line), std::string::npos) << line << "\n" << trace;
        }
}

// Each name serves as script file, account folder and key into the expected lines; a name without
// a row there is checked for its exit code only.
INSTANTIATE_TEST_SUITE_P(Readme, EquipmentScripts, ::testing::Values("inventory", "item", "forge", "characters", "achievements"));

}  // namespace
