// The player walks the developer room from an input script: a finger's press, drags and
// release move it through the room and stop it, the same way on every run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/Player.hpp"

namespace {

namespace fs = std::filesystem;

TEST(PlayerWalk, ScriptedFingerMovesThePlayerThroughTheRoom) {
    const fs::path folder = fs::temp_directory_path() / ("qm_player_walk_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path script = folder / "walk.txt";
    std::ofstream(script) << "at 2.0 down 540 700\n"
                             "at 2.1 drag 700 700   # right on the screen\n"
                             "at 3.0 drag 700 900   # and up\n"
                             "at 4.0 up 700 900\n";
    app::PlayerOptions o;
    o.dataFolder = (fs::path(QM_SOURCE_DIR) / "content").string();
    o.persistentFolder = (folder / "data").string();
    o.firstScene = "PlayerTestScene";
    o.inputScript = script.string();
    o.frames = 300;
    std::ostringstream first, second;
    const auto a = app::RunPlayer(o, first);
    // A folder of its own: a second launch on the first one starts at a later date.
    o.persistentFolder = (folder / "again").string();
    const auto b = app::RunPlayer(o, second);
    EXPECT_EQ(a.traceHash, b.traceHash);
    fs::remove_all(folder);
    ASSERT_EQ(a.exitCode, 0) << first.str();
    EXPECT_EQ(first.str(), second.str());
    const std::string trace = first.str();
    EXPECT_NE(trace.find("player: room started at (0.00, -20.00)"), std::string::npos) << trace;
    EXPECT_NE(trace.find("player: walks at"), std::string::npos) << trace;
    EXPECT_NE(trace.find("[240] player: stands at (9.15, -15.31)"), std::string::npos) << trace;
    EXPECT_EQ(trace.find("error"), std::string::npos) << trace;
}

}  // namespace
