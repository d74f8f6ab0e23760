#pragma once
// The lobby under test: a World with the shipped content, the development server in-process (its
// database in the test's own folder), a signed-in guest account, hand-driven clocks starting at
// 2024-01-01 09:00:00, and taps through the input queue.
//
// Use:
//   struct MyLobbyTest : qm::test::LobbyFixture {};
//   TEST_F(MyLobbyTest, Something) {
//       ASSERT_TRUE(ReachLobby());               // title -> (tutorial battle skipped) -> lobby
//       ASSERT_TRUE(Tap("MainCanvas/Bottom_1/BtnGameStart"));
//       dev->InjectFault("5_set_gamedata.php", devserver::Fault::Reply("0", "401").Times(1));
//       Restart();                               // a new World on the same folder and server
//   }
// Frame() waits for the reply of every request on the wire before the frame, so each reply is
// handled in the frame after its request. Set `seedAccount` before ReachLobby to shape a new
// account once it is built (e.g. its energy or cleared chapters); it is uploaded before the lobby.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "devserver/DevServer.hpp"
#include "platform/core/Clock.hpp"
#include "platform/core/World.hpp"

namespace qm {
class GameDataManager;
}

namespace qm::test {

struct LobbyFixture : ::testing::Test {
    static constexpr float kFrame = 1.0f / 60.0f;
    static constexpr std::uint32_t kSeed = 7;
    static constexpr const char* kStartTime = "2024-01-01 09:00:00";

    std::filesystem::path folder;
    std::shared_ptr<platform::ManualClock> mono;
    std::shared_ptr<platform::ManualClock> wall;
    std::unique_ptr<devserver::Server> dev;
    std::unique_ptr<platform::World> w;
    std::vector<std::string> errors;
    // Changes a new account's model before the lobby (then saved whole).
    std::function<void(GameDataManager&)> seedAccount;
    // False: frames go on while a reply is on its way (with a delayed page, a tap then lands
    // while the request is pending).
    bool waitReplies = true;
    // A test's watch (each may throw to cut the run short): once the server has taken a request
    // (its commit done) and before the app handles the reply; after a frame that handled one.
    std::function<void()> onRequestTaken;
    std::function<void()> onReplyHandled;

    void SetUp() override;
    void TearDown() override;

    // A new World on the folder (the last one dropped without a shutdown, as when the app is
    // killed), at the title.
    void Restart();
    // Frames until the lobby's start-up ran (a new account's tutorial battle is skipped as its
    // last room would end it); false when it never came.
    bool ReachLobby(int maxFrames = 6000);
    void Frame();
    void Frames(int n);
    void Seconds(float s);
    int FramesUntil(const std::function<bool()>& done, int maxFrames = 3000);
    // Frames until no request is queued or on the wire and no server popup is up.
    bool Settle(int maxFrames = 600);
    // A tap on the object at the path (as the UI driver names it) through the input queue,
    // carried out in the next frame; false when no shown object has the path.
    bool Tap(const std::string& path);
    bool Shown(const std::string& path) const;
    // The trace lines holding the text.
    std::vector<std::string> TraceWith(const std::string& text) const;
    bool Traced(const std::string& text) const { return !TraceWith(text).empty(); }
    // Taps the lobby tutorials' text box until their canvas hides; false when it stays.
    bool FinishTutorials(int maxTaps = 20);
    // Moves both clocks on (the server reads the wall clock).
    void AdvanceWall(double seconds);
    // The lobby reached with its start-up, its tutorials (a second step shows a moment after
    // the first) and its requests done, and the errors of the way there cleared.
    bool ReachQuietLobby();
    // From the quiet lobby through the equipment tab to the character screen ("PCSelect"), past
    // each first-visit tutorial; false when a step does not come.
    bool OpenCharacterScreen();
    // The World's account model.
    GameDataManager& Account() const;
    // The owned count of a material (0 when none is owned), adding no empty entry.
    std::int64_t OwnedMaterial(const std::string& no) const;

  private:
    void MakeWorld();
    std::size_t serverSeen_ = 0;
    std::shared_ptr<std::atomic<std::int64_t>> wallTicks_ = std::make_shared<std::atomic<std::int64_t>>(0);
    bool seeded_ = false;
};

}  // namespace qm::test
