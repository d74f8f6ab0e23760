// The headless player as a whole: the same seed gives the same trace, and a broken data
// set stops the start instead of running on partial tables.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include <limits>

#include <fmt/format.h>

#include "app/Player.hpp"
#include "devserver/DevServer.hpp"
#include "foundation/ServerTextEncoding.hpp"

namespace {

namespace fs = std::filesystem;

// Ties a temporary folder to a scope: the destructor also runs when a failed ASSERT leaves the
// test early, so nothing stays on disk for the next test.
struct Folder {
    fs::path path;
    explicit Folder(const std::string& name)
        : path(fs::temp_directory_path() / (name + "_" + std::to_string(::getpid()))) {
        // Process ids are reused, so a folder left by a killed run could carry this name; clearing
        // it makes the account start empty.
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

// Each run gets an empty folder of its own, because a second launch on the first folder would find
// the first run's saves and start from a different state.
TEST(Player, SameSeedSameTrace) {
    Folder a("qm_player_a"), b("qm_player_b");
    const fs::path content = fs::path(QM_SOURCE_DIR) / "content";
    std::ostringstream outA, outB;
    auto ra = app::RunPlayer(WalkOptions(a.path, content), outA);
    auto rb = app::RunPlayer(WalkOptions(b.path, content), outB);
    ASSERT_EQ(ra.exitCode, 0) << outA.str();
    EXPECT_EQ(ra.frames, 240);
    EXPECT_EQ(ra.traceHash, rb.traceHash);
    // The hashes already tell whether the runs differ; comparing the whole text as well lets a
    // failure show where.
    EXPECT_EQ(outA.str(), outB.str());
    EXPECT_NE(outA.str().find("scene loaded: MainScene"), std::string::npos) << outA.str();
}

// The tables are damaged in a copy, so the content folder that the other tests read stays intact.
TEST(Player, BrokenTablesStopTheStart) {
    Folder data("qm_player_data"), persistent("qm_player_p");
    fs::copy(fs::path(QM_SOURCE_DIR) / "content", data.path, fs::copy_options::recursive);
    fs::path tables = data.path / "NewJson/common";
    ASSERT_TRUE(fs::is_directory(tables));
    // Directory order is unspecified, so this may be a different table on another machine. The
    // test holds for whichever comes first, since one unreadable table must be enough to stop the
    // start.
    fs::path victim = fs::directory_iterator(tables)->path();
    // The doubled comma makes the text invalid JSON. The unnamed stream is destroyed at the end of
    // the statement, which flushes and closes the file before the player reads it.
    std::ofstream(victim, std::ios::trunc) << R"({"listChapterData": [ {"Chapter_No": 1,, } ])";
    std::ostringstream out;
    auto r = app::RunPlayer(WalkOptions(persistent.path, data.path), out);
    EXPECT_EQ(r.exitCode, 4) << out.str();
    EXPECT_NE(out.str().find("the game data could not be loaded"), std::string::npos) << out.str();
    // Zero frames shows that the start was stopped before the first step, not during play.
    EXPECT_EQ(r.frames, 0);
}

// The sign-in title with an in-process development server unless `server` names one.
app::PlayerOptions SignInOptions(const fs::path& persistent, const fs::path& data, std::int64_t frames) {
    app::PlayerOptions o;
    o.dataFolder = data.string();
    o.persistentFolder = persistent.string();
    o.frames = frames;
    return o;
}

// The same stop as above, but without a mode, so the start goes through the sign-in title. The run
// must still end with exit code 4 when a development server belongs to it.
TEST(Player, BrokenTablesStopTheSignInStartWithItsServer) {
    Folder data("qm_player_sdata"), persistent("qm_player_sp");
    fs::copy(fs::path(QM_SOURCE_DIR) / "content", data.path, fs::copy_options::recursive);
    fs::path victim = fs::directory_iterator(data.path / "NewJson/common")->path();
    std::ofstream(victim, std::ios::trunc) << "{";
    std::ostringstream out;
    auto r = app::RunPlayer(SignInOptions(persistent.path, data.path, 60), out);
    EXPECT_EQ(r.exitCode, 4) << out.str();
    EXPECT_NE(out.str().find("the game data could not be loaded"), std::string::npos) << out.str();
}

TEST(Player, StepsAreFiniteAndBounded) {
    Folder persistent("qm_player_step");
    const fs::path content = fs::path(QM_SOURCE_DIR) / "content";
    // NaN and infinity are not finite, 1e30 and 1.5 are too long, and zero and -0.5 do not move
    // time forward. NaN needs its own case because every ordered comparison with it is false, so a
    // plain range check written as two rejections would let it through.
    for (float step : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 1e30f, 0.0f,
                       -0.5f, 1.5f}) {
        auto o = WalkOptions(persistent.path, content);
        o.step = step;
        std::ostringstream out;
        auto r = app::RunPlayer(o, out);
        EXPECT_EQ(r.exitCode, 2) << step;
        EXPECT_EQ(r.frames, 0) << step;
        EXPECT_NE(out.str().find("error: --step"), std::string::npos) << out.str();
    }
    auto o = WalkOptions(persistent.path, content);
    // One second is still accepted while 1.5 above is refused, so the upper limit lies between
    // them. Three frames are enough to show that the run starts and ends normally.
    o.step = 1.0f;
    o.frames = 3;
    std::ostringstream out;
    EXPECT_EQ(app::RunPlayer(o, out).exitCode, 0) << out.str();
}

TEST(Player, VerboseShowsDebugLinesAndDevLogTheDiagnosticLog) {
    const fs::path content = fs::path(QM_SOURCE_DIR) / "content";
    struct Case {
        bool verbose, devLog;
    } cases[] = {{false, false}, {true, false}, {false, true}};
    // The first case proves that both kinds of line are absent by default; the other two prove
    // that each switch turns on its own kind and not the other's.
    for (const auto& c : cases) {
        Folder persistent("qm_player_log");
        auto o = SignInOptions(persistent.path, content, 400);
        o.verbose = c.verbose;
        o.devLog = c.devLog;
        std::ostringstream out;
        ASSERT_EQ(app::RunPlayer(o, out).exitCode, 0) << out.str();
        // Comparing presence with the flag fails both ways: when the line is missing although
        // asked for, and when it appears unasked.
        EXPECT_EQ(out.str().find("debug: player: seed 1") != std::string::npos, c.verbose) << out.str();
        // The leading newline ties the match to the start of a line, so "log: " inside another
        // message does not count.
        EXPECT_EQ(out.str().find("\nlog: ") != std::string::npos, c.devLog) << out.str();
    }
}

TEST(Player, ScriptEventsPastTheRunAreWarned) {
    Folder persistent("qm_player_late");
    const fs::path script = persistent.path / "late.txt";
    std::ofstream(script) << "frame 2 key Escape\nframe 100000 key Space\nat 9999 key A\n";
    auto o = WalkOptions(persistent.path, fs::path(QM_SOURCE_DIR) / "content");
    o.frames = 10;
    o.inputScript = script.string();
    std::ostringstream out;
    EXPECT_EQ(app::RunPlayer(o, out).exitCode, 0) << out.str();
    // One warning for the lines past the end, each counted once (a key line is two events).
    EXPECT_NE(out.str().find(fmt::format("warning: input script {}: lines 2 to 3: the run ended before these 2 lines",
                                         script.string())),
              std::string::npos)
        << out.str();
    EXPECT_EQ(out.str().find("line 1: the run ended"), std::string::npos) << out.str();
    // The second search starts one character after the first hit, so it finds something only if a
    // second warning was written.
    EXPECT_EQ(out.str().find("warning: input script", out.str().find("warning: input script") + 1), std::string::npos)
        << out.str();
}

TEST(Player, ServerPopupsAreTracedAndARunEndingOnOneFails) {
    // The code table is static state of the process, so it is set before the server starts in this
    // same process.
    ASSERT_TRUE(qm::Base64Manager::SetCodeTable(
        qm::ServerSettings::Load(qm::ServerSettings::DefaultPath(fs::path(QM_SOURCE_DIR) / "content"))->base64CodeTable));
    devserver::Options so;
    so.settings = *qm::ServerSettings::Load(qm::ServerSettings::DefaultPath(fs::path(QM_SOURCE_DIR) / "content"));
    so.seed = 3;
    devserver::Server server(so);
    std::string error;
    ASSERT_TRUE(server.Start(0, &error)) << error;
    // An empty folder holds no account, so the run has to sign up and meets this error. The fault
    // is injected once and the second run below must meet it too.
    server.InjectFault("2_signup.php", devserver::Fault::Status(500));
    Folder persistent("qm_player_popup");
    auto o = SignInOptions(persistent.path, fs::path(QM_SOURCE_DIR) / "content", 400);
    // Without this address the player would start a development server of its own, which knows
    // nothing of the injected fault.
    o.server = server.baseUrl();
    std::ostringstream out;
    auto r = app::RunPlayer(o, out);
    EXPECT_EQ(r.exitCode, 5) << out.str();
    EXPECT_NE(out.str().find("] title: server popup ["), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("error: the run ended on the server's popup: "), std::string::npos) << out.str();

    // Unattended, the run ends a few seconds after the popup's taps are spent, not at the guard.
    Folder road("qm_player_popup_road");
    o = SignInOptions(road.path, fs::path(QM_SOURCE_DIR) / "content", app::kRoadFrameCap);
    o.server = server.baseUrl();
    o.autoplay = true;
    o.frameGuard = true;
    std::ostringstream roadOut;
    r = app::RunPlayer(o, roadOut);
    EXPECT_EQ(r.exitCode, 5) << roadOut.str();
    EXPECT_EQ(r.outcome, "server popup");
    // The frame count separates a run that ended soon after the popup from one that merely ran on
    // to its limit.
    EXPECT_LT(r.frames, 5000);
}

// The service notice: one the game goes on after is read and passed by its game-play button;
// one that stops the game ends the run on it, with its page and exit 5.
TEST(Player, AServiceNoticeThatStopsTheGameEndsTheRunOnIt) {
    const fs::path content = fs::path(QM_SOURCE_DIR) / "content";
    ASSERT_TRUE(qm::Base64Manager::SetCodeTable(qm::ServerSettings::Load(qm::ServerSettings::DefaultPath(content))->base64CodeTable));
    for (const bool stops : {false, true}) {
        // Each pass builds a new server, so the notice of the first pass cannot reach the second.
        devserver::Options so;
        so.settings = *qm::ServerSettings::Load(qm::ServerSettings::DefaultPath(content));
        devserver::Server server(so);
        std::string error;
        ASSERT_TRUE(server.Start(0, &error)) << error;
        // The two flags are always opposite: "0" and "1" for the notice that is passed, "1" and
        // "0" for the one that stops the game.
        server.SetIssue(devserver::Issue{true, stops ? "1" : "0", stops ? "0" : "1", "https://notice.test/page.html"});
        Folder persistent("qm_player_notice");
        auto o = SignInOptions(persistent.path, content, 600);
        o.server = server.baseUrl();
        std::ostringstream out;
        auto r = app::RunPlayer(o, out);
        const std::string log = out.str();
        if (stops) {
            EXPECT_EQ(r.exitCode, 5) << log;
            EXPECT_NE(log.find("error: the run ended on the server's popup: service notice [OK] https://notice.test/page.html"),
                      std::string::npos) << log;
        } else {
            EXPECT_EQ(r.exitCode, 0) << log;
            // The login popup comes after the notice, so exit code 0 alone is not enough: this
            // line shows that the title really went on.
            EXPECT_NE(log.find("] title: login popup"), std::string::npos) << "the notice was passed:\n" << log;
        }
    }
}

}  // namespace
