// The unattended player plays runs to their ends through the input queue: the golden runs pin
// their trace hashes (update them on purpose when the game changes), and each mode it can finish
// today reaches its results.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "app/Player.hpp"

namespace {

namespace fs = std::filesystem;

struct Outcome {
    std::string trace;
    app::PlayerResult result;
};

Outcome Play(app::PlayerOptions o, const std::string& name) {
    const fs::path persistent = fs::temp_directory_path() / ("qm_autoplay_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(persistent);
    o.dataFolder = (fs::path(QM_SOURCE_DIR) / "content").string();
    o.persistentFolder = persistent.string();
    o.autoplay = true;
    std::ostringstream out;
    Outcome run;
    run.result = app::RunPlayer(o, out);
    run.trace = out.str();
    fs::remove_all(persistent);
    return run;
}

TEST(AutoPlay, ChapterOneIsAGoldenRun) {
    app::PlayerOptions o;
    o.frames = 36000;
    o.mode = "GAME_SCENE";
    o.chapter = 1;
    const Outcome run = Play(o, "chapter1");
    ASSERT_EQ(run.result.exitCode, 0) << run.trace;
    for (const char* line : {"autoplay: room 1 (instant)", "autoplay: room 5 (boss)", "popup: results, clear",
                             "autoplay: room 10 (boss)", "save: parts", "scene loaded: MainScene"})
        EXPECT_NE(run.trace.find(line), std::string::npos) << line << "\n" << run.trace;
    EXPECT_EQ(run.result.traceHash, 0xafe9f0e65bc1972au) << "the game changed: if on purpose, pin the new hash";
}

TEST(AutoPlay, TheTutorialBattleOfANewAccountIsAGoldenRun) {
    app::PlayerOptions o;
    o.frames = 8000;
    const Outcome run = Play(o, "tutorial");
    ASSERT_EQ(run.result.exitCode, 0) << run.trace;
    size_t at = 0;
    for (const char* step : {"tutorial: step 1 shown", "tutorial: the player reached the flag", "tutorial: step 2 done",
                             "tutorial: step 4 done", "tutorial: step 5 done", "tutorial: step 3 done",
                             "skill: cast skill", "tutorial: step 21 done", "tutorial: step 6 done",
                             "battle: tutorial battle done", "autoplay: room 1", "tutorial: lobby step 7 done"}) {
        at = run.trace.find(step, at);
        ASSERT_NE(at, std::string::npos) << "no \"" << step << "\" after the steps before it:\n" << run.trace;
    }
    EXPECT_EQ(run.result.traceHash, 0x85b514e36825d1a4u) << "the game changed: if on purpose, pin the new hash";
}

struct ModeCase {
    const char* name;
    const char* mode;
    int chapter;
    bool hell;
    const char* challenge;
    std::int64_t frames;
};

class AutoPlayMode : public ::testing::TestWithParam<ModeCase> {};

// The run reaches its results: a clear, or the death the player does not come back from.
TEST_P(AutoPlayMode, PlaysToItsResults) {
    const ModeCase& c = GetParam();
    app::PlayerOptions o;
    o.frames = c.frames;
    o.mode = c.mode;
    o.chapter = c.chapter;
    o.hell = c.hell;
    o.challenge = c.challenge;
    const Outcome run = Play(o, c.name);
    ASSERT_EQ(run.result.exitCode, 0) << run.trace;
    EXPECT_NE(run.trace.find("popup: results"), std::string::npos) << run.trace;
    EXPECT_NE(run.trace.find("autoplay: room 1 ("), std::string::npos) << run.trace;
}

INSTANTIATE_TEST_SUITE_P(Modes, AutoPlayMode,
                         ::testing::Values(ModeCase{"chapter2", "GAME_SCENE", 2, false, "", 52000},
                                           ModeCase{"chapter3", "GAME_SCENE", 3, false, "", 20000},
                                           ModeCase{"chapter4", "GAME_SCENE", 4, false, "", 16000},
                                           ModeCase{"chapter5", "GAME_SCENE", 5, false, "", 26000},
                                           ModeCase{"hell1", "GAME_SCENE", 1, true, "", 30000},
                                           ModeCase{"hell3", "GAME_SCENE", 3, true, "", 12000},
                                           ModeCase{"time_attack", "CHALLENGE", 1, false, "TIME_ATTACK", 15000},
                                           ModeCase{"gold", "CHALLENGE", 1, false, "GOLD", 6000},
                                           ModeCase{"material", "CHALLENGE", 1, false, "MAT", 6000},
                                           ModeCase{"equipment", "CHALLENGE", 1, false, "EQUIP", 6000}),
                         [](const ::testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

}  // namespace
