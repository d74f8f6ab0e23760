// The unattended player walked straight into a battle: the run goes room by room to its
// results, saves its parts and returns to the lobby.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "app/Player.hpp"

namespace {

namespace fs = std::filesystem;

TEST(PlayerBattle, ChapterOneRunsToItsResultsAndBackToTheLobby) {
    const fs::path persistent =
        fs::temp_directory_path() / ("qm_player_battle_" + std::to_string(::getpid()));
    fs::remove_all(persistent);
    app::PlayerOptions o;
    o.dataFolder = (fs::path(QM_SOURCE_DIR) / "content").string();
    o.persistentFolder = persistent.string();
    o.frames = 36000;  // the weapon clears the rooms at its own pace; clears wait for the drops
    o.mode = "GAME_SCENE";
    o.chapter = 1;
    o.autoplay = true;
    std::ostringstream out;
    auto r = app::RunPlayer(o, out);
    fs::remove_all(persistent);
    ASSERT_EQ(r.exitCode, 0) << out.str();
    EXPECT_EQ(r.outcome, "cleared");
    const std::string trace = out.str();
    size_t at = 0;
    for (const char* step :
         {"rooms in order:", "battle: room 1 entered", "spawn: instant room 1", "weapon: first shot", "damage: enemy",
          "battle: room 1 cleared", "battle: run in progress written (room 1)", "battle: room 1 gate open",
          "fade: out 1 s", "battle: room 2 entered", "autoplay: room 1 (instant): 11 enemies spawned, 11 killed", "battle: room 10 entered", "popup: results, clear",
          "saving NORMAL INVEN PROGRESS ACHIEVEMENT USER_LEVEL QUEST_SEASON",
          "save: parts 0,2,4,5,6,8 confirmed", "autoplay: room 10 (boss)", "battle: back to the lobby", "scene loaded: MainScene"}) {
        at = trace.find(step, at);
        ASSERT_NE(at, std::string::npos) << "no \"" << step << "\" after the steps before it:\n" << trace;
    }
    // The weapon's hits fill the skill gauge and the player casts it.
    EXPECT_NE(trace.find("skill: cast skill"), std::string::npos) << trace;
}

// A full relic bar offers three relics; the player takes the first and owns it.
TEST(PlayerBattle, FullRelicBarOffersThreeRelicsAndTheChoiceIsOwned) {
    const fs::path persistent =
        fs::temp_directory_path() / ("qm_player_relics_" + std::to_string(::getpid()));
    fs::remove_all(persistent);
    app::PlayerOptions o;
    o.dataFolder = (fs::path(QM_SOURCE_DIR) / "content").string();
    o.persistentFolder = persistent.string();
    o.frames = 2400;
    o.mode = "GAME_SCENE";
    o.chapter = 1;
    o.autoplay = true;
    std::ostringstream out;
    auto r = app::RunPlayer(o, out);
    fs::remove_all(persistent);
    // Cut off by the frame count before the chapter's end: its own exit code.
    ASSERT_EQ(r.exitCode, 6) << out.str();
    EXPECT_EQ(r.outcome, "cut off");
    const std::string trace = out.str();
    size_t at = 0;
    for (const char* step : {"popup: relic choice", "relic offer: ", "autoplay: the first card taps",
                             "relic choice: ", "relics: 1 owned", "relics: 2 owned"}) {
        at = trace.find(step, at);
        ASSERT_NE(at, std::string::npos) << "no \"" << step << "\" after the steps before it:\n" << trace;
    }
}

}  // namespace
