// The unattended player plays runs to their ends through the input queue: the golden runs pin
// their trace hashes (update them on purpose when the game changes), every chapter and hell
// chapter reaches its clear and each challenge its results, and together the chapter runs meet
// every enemy number the stage tables place in the normal and hell modes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/Player.hpp"
#include "platform/io/Json.hpp"

namespace {

namespace fs = std::filesystem;

// Enemy numbers the stage tables place in each (mode, chapter): the major and normal rows.
using KindsByChapter = std::map<std::pair<int, int>, std::set<int>>;

const KindsByChapter& TableKinds() {
    static const KindsByChapter kinds = [] {
        KindsByChapter out;
        std::ifstream in(fs::path(QM_SOURCE_DIR) / "content" / "NewJson" / "common" / "Table_Stage.json");
        const platform::Json table = platform::Json::parse(in, nullptr, false);
        if (table.is_discarded()) return out;
        for (const auto& [list, number] : {std::pair{"listStageEnemyMajor", "Monster_No"},
                                           std::pair{"listStageEnemyNormal", "Enemy_No"}})
            for (const auto& row : table.value(list, platform::Json::array()))
                out[{row.value("Mode", 0), row.value("Chapter_No", 0)}].insert(row.value(number, 0));
        return out;
    }();
    return kinds;
}

// The enemy numbers of the trace's room lines ("..., kinds 1001,1004").
std::set<int> KindsMet(const std::string& trace) {
    std::set<int> met;
    static const std::regex line(R"(autoplay: room [0-9]+ \([a-z]+\):.*, kinds ([0-9,]+))");
    for (auto it = std::sregex_iterator(trace.begin(), trace.end(), line); it != std::sregex_iterator(); ++it) {
        std::stringstream numbers((*it)[1].str());
        for (std::string no; std::getline(numbers, no, ',');) met.insert(std::stoi(no));
    }
    return met;
}

struct Outcome {
    std::string trace;
    app::PlayerResult result;
};

// A golden run's trace hash is pinned in tests/app/golden/<name>.hash. When the game changes on
// purpose, `QM_REPIN_GOLDEN=1 ctest -R Golden` writes the runs' hashes there.
void ExpectGolden(const std::string& name, std::uint64_t hash) {
    const fs::path file = fs::path(QM_SOURCE_DIR) / "tests" / "app" / "golden" / (name + ".hash");
    const std::string now = [hash] {
        std::ostringstream h;
        h << std::hex << hash;
        return h.str();
    }();
    if (const char* repin = std::getenv("QM_REPIN_GOLDEN"); repin && std::string(repin) == "1") {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << now << "\n";
        return;
    }
    std::ifstream in(file);
    std::string pinned;
    in >> pinned;
    EXPECT_EQ(now, pinned) << "the game changed: if on purpose, pin the new hash (QM_REPIN_GOLDEN=1 ctest -R Golden)";
}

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

struct ModeCase {
    const char* name;
    const char* mode;
    int chapter;
    bool hell;
    const char* challenge;
    std::int64_t frames;  // the run's results come a few hundred frames before
    std::uint32_t seed = 1;
};

void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

// The stage tables' mode of a chapter walk: 1 normal, 2 hell.
int TableMode(const ModeCase& c) { return c.hell ? 2 : 1; }

// Chapter 1 is the golden run; the others are walks of their own. Its last boss room lasts longer
// since the invincible zombies keep to the walkable area and stay on the player's heels. The
// unattended player dies in chapter 1 at most seeds; at seed 5 it clears it.
const ModeCase kGoldenChapter{"chapter1", "GAME_SCENE", 1, false, "", 33000, 5};
const ModeCase kChapters[] = {
    {"chapter2", "GAME_SCENE", 2, false, "", 40000},
    {"chapter3", "GAME_SCENE", 3, false, "", 38500}, {"chapter4", "GAME_SCENE", 4, false, "", 66000},
    {"chapter5", "GAME_SCENE", 5, false, "", 70000}, {"hell1", "GAME_SCENE", 1, true, "", 25000},
    {"hell2", "GAME_SCENE", 2, true, "", 37000},     {"hell3", "GAME_SCENE", 3, true, "", 40000},
    {"hell4", "GAME_SCENE", 4, true, "", 58500},     {"hell5", "GAME_SCENE", 5, true, "", 68500},
};
const ModeCase kChallenges[] = {
    {"time_attack", "CHALLENGE", 1, false, "TIME_ATTACK", 11000},
    {"gold", "CHALLENGE", 1, false, "GOLD", 4000},
    {"material", "CHALLENGE", 1, false, "MAT", 5500},
    {"equipment", "CHALLENGE", 1, false, "EQUIP", 4000},
};

Outcome PlayCase(const ModeCase& c) {
    app::PlayerOptions o;
    o.frames = c.frames;
    o.mode = c.mode;
    o.chapter = c.chapter;
    o.hell = c.hell;
    o.challenge = c.challenge;
    o.seed = c.seed;
    return Play(o, c.name);
}

std::string Missing(const std::set<int>& want, const std::set<int>& met) {
    std::string out;
    for (int no : want)
        if (!met.count(no)) out += (out.empty() ? "" : ",") + std::to_string(no);
    return out;
}

TEST(AutoPlay, ChapterOneIsAGoldenRun) {
    const Outcome run = PlayCase(kGoldenChapter);
    ASSERT_EQ(run.result.exitCode, 0) << run.trace;
    EXPECT_EQ(Missing(TableKinds().at({1, 1}), KindsMet(run.trace)), "") << "kinds the run never met";
    for (const char* line : {"autoplay: room 1 (instant)", "autoplay: room 5 (boss)", "popup: results, clear",
                             "autoplay: room 10 (boss)", "save: parts", "scene loaded: MainScene"})
        EXPECT_NE(run.trace.find(line), std::string::npos) << line << "\n" << run.trace;
    EXPECT_NE(run.trace.find("autoplay: lobby idle after 0 run(s)"), std::string::npos) << run.trace;
    ExpectGolden("chapter1", run.result.traceHash);
}

// The road of a new account: title, the tutorial battle, the lobby and its start button,
// chapter 1 to its results, and the lobby again, whose start-up settles nothing; then the log
// book's claim-all, the season pass and, after an hour away, the idle reward.
TEST(AutoPlay, TheRoadOfANewAccountIsAGoldenRun) {
    app::PlayerOptions o;
    o.frames = app::kRoadFrameCap;
    const Outcome run = Play(o, "road");
    ASSERT_EQ(run.result.exitCode, 0) << run.trace;
    size_t at = 0;
    for (const char* step : {"tutorial: step 1 shown", "tutorial: the player reached the flag", "tutorial: step 2 done",
                             "tutorial: step 4 done", "tutorial: step 5 done", "tutorial: step 3 done",
                             "skill: cast skill", "tutorial: step 21 done", "tutorial: step 6 done",
                             "battle: tutorial battle done", "autoplay: room 1", "scene loaded: MainScene",
                             "lobby: start-up (run none), save [TIME_REWARD]", "lobby: notices 0",
                             "lobby: tutorial step 7", "tutorial: lobby step 7 done",
                             "lobby: run start chapter 1 (energy 4)", "scene loaded: LevelBuild_1chapter_re",
                             "popup: results", "battle: end-of-run save confirmed", "scene loaded: MainScene",
                             "lobby: start-up (run none), save []", "lobby: log book 46 monsters",
                             "lobby: log book claim-all", "lobby: season 1 opened", "autoplay: away for an hour", "lobby: idle reward opened",
                             "lobby: idle reward claimed", "autoplay: lobby idle after 1 run(s)"}) {
        at = run.trace.find(step, at);
        ASSERT_NE(at, std::string::npos) << "no \"" << step << "\" after the steps before it:\n" << run.trace;
    }
    EXPECT_LT(run.result.frames, app::kRoadFrameCap) << "the road ends when the lobby is idle";
    // It ends in the lobby, whatever its chapter's outcome; the runs are listed apart.
    EXPECT_EQ(run.result.outcome, "lobby");
    EXPECT_EQ(run.result.runs, std::vector<std::string>{"died"});
    EXPECT_NE(run.trace.find("summary: lobby, runs [died], "), std::string::npos);
    ExpectGolden("road", run.result.traceHash);
}

// A start the lobby refuses (a toast: here the energy is spent) is no run: the road stops starting
// runs, says so, and ends in the lobby after the runs it played.
TEST(AutoPlay, AStartTheLobbyRefusesIsNoRun) {
    app::PlayerOptions o;
    o.frames = app::kRoadFrameCap;
    o.frameGuard = true;
    o.runs = 8;  // a new account's energy gives six
    const Outcome run = Play(o, "refused");
    ASSERT_EQ(run.result.exitCode, 0) << run.trace.substr(run.trace.size() - std::min<size_t>(run.trace.size(), 2000));
    EXPECT_NE(run.trace.find("lobby: toast \"Not enough energy.\""), std::string::npos);
    EXPECT_NE(run.trace.find("autoplay: the start was refused after 6 of 8 run(s)"), std::string::npos);
    EXPECT_NE(run.trace.find("autoplay: lobby idle after 6 run(s)"), std::string::npos);
    EXPECT_EQ(run.result.outcome, "lobby");
    EXPECT_EQ(run.result.runs.size(), 6u);
}

class AutoPlayChapter : public ::testing::TestWithParam<ModeCase> {};

// The chapter is cleared, and every enemy number its rows place was met in one of its rooms.
TEST_P(AutoPlayChapter, IsClearedMeetingEveryKindOfItsRows) {
    const ModeCase& c = GetParam();
    const Outcome run = PlayCase(c);
    ASSERT_EQ(run.result.exitCode, 0) << run.trace;
    ASSERT_NE(run.trace.find("popup: results, clear"), std::string::npos) << run.trace;
    const auto rows = TableKinds().find({TableMode(c), c.chapter});
    ASSERT_NE(rows, TableKinds().end()) << "no enemy rows for " << c.name;
    EXPECT_EQ(Missing(rows->second, KindsMet(run.trace)), "") << "kinds the run never met\n" << run.trace;
}

INSTANTIATE_TEST_SUITE_P(Walks, AutoPlayChapter, ::testing::ValuesIn(kChapters),
                         [](const ::testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

class AutoPlayChallenge : public ::testing::TestWithParam<ModeCase> {};

// The challenge plays to its results.
TEST_P(AutoPlayChallenge, PlaysToItsResults) {
    const Outcome run = PlayCase(GetParam());
    ASSERT_EQ(run.result.exitCode, 0) << run.trace;
    EXPECT_NE(run.trace.find("popup: results"), std::string::npos) << run.trace;
    EXPECT_NE(run.trace.find("autoplay: room 1 ("), std::string::npos) << run.trace;
}

INSTANTIATE_TEST_SUITE_P(Walks, AutoPlayChallenge, ::testing::ValuesIn(kChallenges),
                         [](const ::testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

// The chapter walks above, each meeting every number of its own rows, together meet every enemy
// number the tables place in the normal and hell modes.
TEST(AutoPlay, TheChapterWalksCoverEveryEnemyOfTheNormalAndHellModes) {
    std::set<int> placed, walked;
    for (const auto& [key, numbers] : TableKinds())
        if (key.first == 1 || key.first == 2) placed.insert(numbers.begin(), numbers.end());
    ASSERT_FALSE(placed.empty()) << "the stage table was not read";
    std::vector<ModeCase> walks(std::begin(kChapters), std::end(kChapters));
    walks.push_back(kGoldenChapter);
    for (const ModeCase& c : walks)
        if (const auto rows = TableKinds().find({TableMode(c), c.chapter}); rows != TableKinds().end())
            walked.insert(rows->second.begin(), rows->second.end());
    EXPECT_EQ(Missing(placed, walked), "") << "numbers in chapters no walk plays";
}

}  // namespace
