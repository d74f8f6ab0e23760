// The unattended player walked straight into a battle: the run goes room by room to its
// results, saves its parts and returns to the lobby.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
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
    o.seed = 5;        // the unattended player dies in chapter 1 at most seeds; at this one it clears it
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
    o.seed = 5;  // the first two offers' first cards are relics kept (at some seeds a potion is drunk)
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

// The back key works in a walked battle: an input script's Escape opens the pause.
TEST(PlayerBattle, EscapeInAWalkedBattleOpensThePause) {
    const fs::path folder = fs::temp_directory_path() / ("qm_player_escape_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path script = folder / "escape.txt";
    std::ofstream(script) << "at 6.0 key Escape\n";
    app::PlayerOptions o;
    o.dataFolder = (fs::path(QM_SOURCE_DIR) / "content").string();
    o.persistentFolder = (folder / "data").string();
    o.frames = 600;
    o.mode = "GAME_SCENE";
    o.chapter = 1;
    o.inputScript = script.string();
    std::ostringstream out;
    auto r = app::RunPlayer(o, out);
    fs::remove_all(folder);
    ASSERT_EQ(r.exitCode, 0) << out.str();
    EXPECT_NE(out.str().find("popup: pause"), std::string::npos) << out.str();
}

// A walk cut after a few rooms resumes with --mode REPLAY in the saved chapter and mode, with the
// walk's loadout, in the room it was saved in; a --chapter that disagrees with the run file is
// refused, and with nothing to resume the walk goes to the lobby.
TEST(PlayerBattle, AResumedWalkIsTheSavedRun) {
    const fs::path folder = fs::temp_directory_path() / ("qm_player_replay_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    app::PlayerOptions o;
    o.dataFolder = (fs::path(QM_SOURCE_DIR) / "content").string();
    o.persistentFolder = folder.string();
    o.mode = "GAME_SCENE";
    o.chapter = 3;
    o.hell = true;
    o.autoplay = true;
    o.frames = 7000;
    std::ostringstream cut;
    ASSERT_EQ(app::RunPlayer(o, cut).exitCode, 6) << cut.str();  // cut off mid-chapter, as meant
    const std::string before = cut.str();
    const auto written = before.rfind("battle: run in progress written (room ");
    ASSERT_NE(written, std::string::npos) << before;
    const int room = std::stoi(before.substr(written + std::string("battle: run in progress written (room ").size()));

    app::PlayerOptions r = o;
    r.mode = "REPLAY";
    r.chapter = 1;  // the default: not named, so the file's chapter holds
    r.hell = false;
    r.frames = 1500;
    std::ostringstream resumed;
    ASSERT_EQ(app::RunPlayer(r, resumed).exitCode, 6) << resumed.str();  // a part of the chapter only
    const std::string trace = resumed.str();
    EXPECT_NE(trace.find("battle: chapter 3 mode 2"), std::string::npos) << trace;
    EXPECT_NE(trace.find("battle: the walk account of hell chapter 3 carries"), std::string::npos) << trace;
    EXPECT_NE(trace.find("battle: resuming the saved run at room " + std::to_string(room)), std::string::npos) << trace;
    EXPECT_EQ(trace.find("no room"), std::string::npos) << trace;
    EXPECT_EQ(trace.find("-1 relics taken"), std::string::npos) << trace;

    r.chapterGiven = true;  // --chapter 1 against a chapter 3 run
    std::ostringstream refused;
    EXPECT_EQ(app::RunPlayer(r, refused).exitCode, 2);
    EXPECT_NE(refused.str().find("--chapter 1 disagrees with the saved run, which is in chapter 3"), std::string::npos)
        << refused.str();

    fs::remove_all(folder);
    r.chapterGiven = false;
    r.frames = 600;
    std::ostringstream none;
    ASSERT_EQ(app::RunPlayer(r, none).exitCode, 0) << none.str();
    EXPECT_NE(none.str().find("warning: --mode REPLAY: nothing to resume: no run file"), std::string::npos) << none.str();
    EXPECT_EQ(none.str().find("resuming the saved run"), std::string::npos) << none.str();
    EXPECT_NE(none.str().find("scene loaded: MainScene"), std::string::npos) << none.str();
    fs::remove_all(folder);
}

}  // namespace
