// The prototype enemy's developer scene through the player: the fixture script runs in order,
// loops, fires, and the enemy is struck down and goes, the same way on every run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "app/Player.hpp"

namespace {

namespace fs = std::filesystem;

TEST(OldEnemyScene, ThePrototypePlaysItsScriptLoopsAndDies) {
    const fs::path folder = fs::temp_directory_path() / ("qm_prototype_scene_" + std::to_string(::getpid()));
    app::PlayerOptions o;
    o.dataFolder = (fs::path(QM_SOURCE_DIR) / "content").string();
    o.persistentFolder = (folder / "data").string();
    o.firstScene = "PrototypeEnemyScene";
    o.frames = 1000;
    std::ostringstream first, second;
    const auto a = app::RunPlayer(o, first);
    const auto b = app::RunPlayer(o, second);
    fs::remove_all(folder);
    ASSERT_EQ(a.exitCode, 0) << first.str();
    EXPECT_EQ(a.traceHash, b.traceHash);
    const std::string trace = first.str();
    size_t at = 0;
    for (const char* step : {"IDLE (IDLE)", "PATROL (PATROL)", "PRE_ATK01 (ATK01)", "ATK01_END (ATK01)",
                             "PRE_ATK02 (ATK02)", "ATK02_END (ATK02)", "PRE_ATK03 (ATK03)", "prototype: fires",
                             "ATK03_END (ATK03)", "MOVE (MOVE)", "IDLE (IDLE)", "DEAD",
                             "prototype: struck down", "prototype: gone"}) {
        const size_t next = trace.find(step, at);
        ASSERT_NE(next, std::string::npos) << "no \"" << step << "\" after offset " << at << "\n" << trace;
        at = next;
    }
    EXPECT_EQ(trace.find("error"), std::string::npos) << trace;
}

}  // namespace
