// The README's mode menu script: on the account of a chapter 5 walk the unattended player clears,
// the lobby chains the two unlock notices, and the script opens the mode menu and starts a time
// attack, which the unattended player plays to its results before the lobby goes idle.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "app/Player.hpp"

namespace {

namespace fs = std::filesystem;

TEST(ModeMenuScript, OpensTheMenuAndPlaysATimeAttackAfterTheUnlockNotices) {
    const fs::path persistent = fs::temp_directory_path() / ("qm_modemenu_script_" + std::to_string(::getpid()));
    fs::remove_all(persistent);
    app::PlayerOptions o;
    o.dataFolder = (fs::path(QM_SOURCE_DIR) / "content").string();
    o.persistentFolder = persistent.string();
    o.mode = "GAME_SCENE";
    o.chapter = 5;
    o.chapterGiven = true;
    o.autoplay = true;
    o.frames = app::kRoadFrameCap;
    o.inputScript = (fs::path(QM_SOURCE_DIR) / "examples" / "modemenu.txt").string();
    std::ostringstream out;
    const auto r = app::RunPlayer(o, out);
    const std::string trace = out.str();
    fs::remove_all(persistent);
    ASSERT_EQ(r.exitCode, 0) << trace;
    std::size_t at = 0;
    for (const char* step :
         {"lobby: unlock notice 23 shown (kind 0)", "lobby: unlock notice 22 queued", "lobby: unlock notice 22 shown (kind 2)",
          "lobby: unlock notices done", "lobby: mode menu (daily dungeons hidden, time attack shown)",
          "lobby: time attack opened, 2 entries left", "lobby: time attack entry taken, 1 left", "save: parts 1,4 confirmed",
          "lobby: challenge time attack starts (mode 7, challenge 1, difficulty 2)", "scene loaded: Mode_TimeAttack",
          "results: time attack clear", "lobby idle"}) {
        at = trace.find(step, at);
        ASSERT_NE(at, std::string::npos) << "no \"" << step << "\" after the steps before it:\n" << trace;
    }
    EXPECT_EQ(trace.find("warning: "), std::string::npos) << trace;
    // The notices' tutorials ran while another lobby tutorial held the queue: each plays once.
    for (const std::string step : {"tutorial: lobby step 22 shown", "tutorial: lobby step 23 shown"}) {
        const std::size_t first = trace.find(step);
        EXPECT_NE(first, std::string::npos) << step;
        EXPECT_EQ(trace.find(step, first + 1), std::string::npos) << step << " twice:\n" << trace;
    }
}

}  // namespace
