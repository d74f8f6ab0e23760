// The README's example script in the enemy test scene, through the player: the panel pauses,
// spawns the chosen enemy with the edited HP and attack, measures the weapon's damage, steps the
// maps with wrap-around and resumes; then the lobby test host's menus pick a relic, a character
// and an enemy value.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "app/Player.hpp"

namespace {

namespace fs = std::filesystem;

TEST(EnemyTestScript, ThePanelSpawnsMeasuresStepsMapsAndResumes) {
    const fs::path folder = fs::temp_directory_path() / ("qm_enemytest_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    app::PlayerOptions o;
    o.dataFolder = (fs::path(QM_SOURCE_DIR) / "content").string();
    o.persistentFolder = (folder / "data").string();
    o.inputScript = (fs::path(QM_SOURCE_DIR) / "scripts/input/enemytest.txt").string();
    o.mode = "TEST_MODE";
    o.chapter = 1;
    o.frames = 1800;
    std::ostringstream out;
    const auto result = app::RunPlayer(o, out);
    const std::string trace = out.str();
    fs::remove_all(folder);
    fs::remove_all(folder.string() + "-appdata");
    ASSERT_EQ(result.exitCode, 0) << trace;
    const char* expected[] = {
        "loading: mode 3 loads [LevelBuild_1chapter_re, EnemyTestScene]",
        "devtools: DBTest.db copied into the app's data folder",
        "enemytest: enemy list of 46 templates",
        "enemytest: settings panel open, time scale 0",
        "enemytest: chose Enemy_1001 (enemy 1001), hp",
        "enemytest: spawned enemy 1001 with hp 5000 attack 1",
        "enemytest: damage meter shown",
        "enemytest: damage meter started",
        "enemytest: settings panel closed, time scale 1",
        "weapon: first shot",
        "enemytest: damage meter stopped: bullets ",
        "enemytest: map Stage_10 / Stage : 10",
        " / Stage : 1\n",
        " / Stage : 2\n",
        "Enemy_1001 DEAD",
        "enemytest: settings panel closed, time scale 1",
        "testmenu: test menu shown",
        "testmenu: test relic 101 added (1 in the list)",
        "testmenu: character 10001: ",
        "testmenu: enemy value HP = 100 (no reference data)",
        "testmenu: test menu hidden",
    };
    std::size_t at = 0;
    for (const char* line : expected) {
        const std::size_t found = trace.find(line, at);
        ASSERT_NE(found, std::string::npos) << "missing, in order: " << line << "\n" << trace;
        at = found + 1;
    }
    EXPECT_EQ(trace.find("bullets 0,"), std::string::npos) << "the weapon's hits were summed\n" << trace;
    EXPECT_EQ(trace.find("error"), std::string::npos) << trace;
    EXPECT_EQ(trace.find("warning"), std::string::npos) << trace;
}

}  // namespace
