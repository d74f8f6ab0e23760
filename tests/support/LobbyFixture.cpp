/*
 * Builds a server and an app World on shared hand-driven clocks for each test, then moves them
 * forward one frame at a time. SetUp makes the clocks, starts the server and calls MakeWorld,
 * which needs the server's address and so must come last. Frame ties the parts together: it waits
 * for network replies, moves the clocks, steps the World and passes the new time to the server.
 * The waiting, tapping and navigation helpers are loops over Frame, so they use up game time as
 * well as frames.
 */
#include "support/LobbyFixture.hpp"

#include <chrono>
#include <cmath>
#include <thread>

#include "battle/GameManager.hpp"
#include "content/ContentRegistry.hpp"
#include "content/title/TitleScreens.hpp"
#include "foundation/GameDataDefine.hpp"
#include "foundation/ServerTextEncoding.hpp"
#include "lobby/MainSceneManager.hpp"
#include "online/AppPlayManager.hpp"
#include "online/ServerDefine.hpp"
#include "online/ServerManager.hpp"
#include "platform/core/DateTime.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/io/HttpClient.hpp"
#include "platform/services/Services.hpp"
#include "platform/ui/InputQueue.hpp"
#include "platform/ui/UiDriver.hpp"
#include "progress/GameDataManager.hpp"

namespace qm::test {

namespace {
std::filesystem::path ContentDir() {
    if (const char* dir = std::getenv("QM_CONTENT_DIR")) return dir;
    return std::filesystem::path(QM_SOURCE_DIR) / "content";
}
// Seconds of unscaled time between first seeing the intro's skip button and tapping it, about 150
// frames.
constexpr double kIntroTapAfter = 2.5;
}  // namespace

void LobbyFixture::SetUp() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Suite, test name and process id keep tests run in parallel out of each other's folder; a
    // leftover of the same name is cleared first.
    folder = std::filesystem::temp_directory_path() /
             (std::string("qm_lobby_") + info->test_suite_name() + "_" + info->name() + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::int64_t start = platform::DateTime::Parse(kStartTime)->UnixTicks();
    wall = std::make_shared<platform::ManualClock>(start);
    mono = std::make_shared<platform::ManualClock>(0);
    wallTicks_->store(start);

    std::string error;
    auto settings = qm::ServerSettings::Load(qm::ServerSettings::DefaultPath(ContentDir().string()), &error);
    ASSERT_TRUE(settings) << error;
    qm::ServerDefine::_gCdnSvr = settings->cdnServer;
    devserver::Options o;
    o.database = folder / "devserver.db";
    o.settings = *settings;
    o.seed = kSeed;
    // The server reads time from this atomic and not from the ManualClock that the frames change.
    // The lambda holds its own shared_ptr, so the value lives as long as the callback.
    o.now = [ticks = wallTicks_] { return platform::DateTime::FromUnixTicks(ticks->load()).ToString(); };
    dev = std::make_unique<devserver::Server>(std::move(o));
    ASSERT_TRUE(dev->Start(0, &error)) << error;
    MakeWorld();
}

void LobbyFixture::TearDown() {
    // The World goes while its server still runs, and the server stops before its database folder
    // is removed. After a failed assert in SetUp, w and perhaps dev are still null here.
    w.reset();
    if (dev) dev->Stop();
    content::title::SetSignInTitle(false);
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

void LobbyFixture::MakeWorld() {
    if (w) {
        // The app is gone: nothing more goes out and no reply is handled.
        if (auto* server = qm::ServerManager::_this.get()) server->Shutdown();
        // Reset first, because assigning over w would build the new World while the old one was
        // still alive.
        w.reset();
    }
    platform::WorldOptions o;
    o.seed = kSeed;
    o.monotonic = mono;
    o.wall = wall;
    o.app.dataPath = ContentDir().string();
    // The same folder and the same clocks serve every World of a test, so after Restart saved
    // files are found again and time goes on from where it was.
    o.app.persistentDataPath = folder.string();
    w = std::make_unique<platform::World>(std::move(o));
    w->SetLogSink([this](platform::LogLevel level, std::string_view text) {
        if (level == platform::LogLevel::Error) errors.emplace_back(text);
    });
    content::RegisterAll(*w);
    content::title::SetSignInTitle(true);
    qm::AppPlayManager::_strServer = dev->baseUrl();
    for (int i = 0; i < 4; ++i) {
        w->Get<platform::Services>().headlessIdentity().ScriptGoogle(platform::SignInScript::Succeed("google-1", "Google"));
    }
    w->scenes().LoadSceneImmediate("TitleScene");
}

void LobbyFixture::Restart() { MakeWorld(); }

void LobbyFixture::Frame() {
    auto& http = w->Get<platform::HttpClient>();
    // One limit of 15 real seconds covers both waits below; once it has passed, the frame goes
    // ahead without the reply.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    if (waitReplies && http.pending() > 0 && onRequestTaken) {
        // One request at a time is on the wire: wait until the server has it, then take the
        // store's lock, which its handler holds through the commit.
        while (dev->requests().size() <= serverSeen_ && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        serverSeen_ = dev->requests().size();
        dev->WithStore([](devserver::Store&) {});
        onRequestTaken();
    }
    bool handled = false;
    // Stops at the first poll that handles something. With waitReplies false this loop and the
    // block above are skipped, so neither hook runs.
    while (waitReplies && http.pending() > 0 && std::chrono::steady_clock::now() < deadline) {
        if (http.Poll() > 0) {
            handled = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    w->Get<platform::Services>().WaitForWorker();
    mono->AdvanceSeconds(kFrame);
    wall->AdvanceSeconds(kFrame);
    w->Step(kFrame);
    // Stored after the step, so a request served during the step still gets the former frame's
    // time.
    wallTicks_->store(w->wall().UnixTicks());
    // Nothing on the wire: every request the server holds has been seen.
    if (http.pending() == 0) serverSeen_ = dev->requests().size();
    if (handled && onReplyHandled) onReplyHandled();
}

void LobbyFixture::Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
}

void LobbyFixture::Seconds(float s) { Frames(static_cast<int>(std::lround(s / kFrame))); }

// The condition is tested after each frame, so at least one frame runs even if it already holds.
// Returns the count of frames run, from 1, or -1 when maxFrames runs out.
int LobbyFixture::FramesUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 1; i <= maxFrames; ++i) {
        Frame();
        if (done()) return i;
    }
    return -1;
}

bool LobbyFixture::Settle(int maxFrames) {
    return FramesUntil(
               [] {
                   auto* server = qm::ServerManager::_this.get();
                   return !server || (server->IsIdle() && !server->_popupNormal.shown);
               },
               maxFrames) >= 0;
}

bool LobbyFixture::Shown(const std::string& path) const {
    platform::UiDriver ui(*w);
    const platform::GameObject* go = ui.Find(path);
    return go && go->activeInHierarchy();
}

// True means that a shown object was tapped and one frame run, not that the tap had an effect.
bool LobbyFixture::Tap(const std::string& path) {
    if (!Shown(path)) return false;
    w->Get<platform::InputQueue>().Tap(path);
    Frame();
    return true;
}

std::vector<std::string> LobbyFixture::TraceWith(const std::string& text) const {
    std::vector<std::string> out;
    for (const auto& line : w->trace().lines())
        if (line.find(text) != std::string::npos) out.push_back(line);
    return out;
}

// Returns true at once, running no frame, when no box is up, so callers first give a tutorial time
// to appear. Each round takes 61 frames.
bool LobbyFixture::FinishTutorials(int maxTaps) {
    for (int i = 0; i < maxTaps; ++i) {
        if (!Shown("TutorialCanvas/PopupTutorial/BtnSkip")) return true;
        Seconds(1.0f);  // a step takes taps a moment after it shows
        Tap("TutorialCanvas/PopupTutorial/BtnSkip");
    }
    // The last tap may have closed the box, so it is looked at once more.
    return !Shown("TutorialCanvas/PopupTutorial/BtnSkip");
}

bool LobbyFixture::ReachQuietLobby() {
    if (!ReachLobby() || !Settle() || !FinishTutorials()) return false;
    Seconds(1.5f);
    if (!FinishTutorials() || !Settle()) return false;
    // Cleared on success alone; after a failure the errors stay for the test to show.
    errors.clear();
    return true;
}

bool LobbyFixture::OpenCharacterScreen() {
    if (!ReachQuietLobby() || !Tap("MainCanvas/Bottom_2/BtnEquip")) return false;
    Seconds(0.5f);
    if (!FinishTutorials()) return false;
    Seconds(1.0f);
    if (!Tap("MainCanvas/Mid/Mid_Inven/Inventory/BtnCharacter")) return false;
    Seconds(0.5f);
    if (!FinishTutorials() || !Settle() || !Shown("MainCanvas/Mid/PCSelect")) return false;
    errors.clear();
    return true;
}

GameDataManager& LobbyFixture::Account() const { return *GameDataManager::_this; }

std::int64_t LobbyFixture::OwnedMaterial(const std::string& no) const {
    for (const MatPtr& m : Account().GetGameData_Inven_Mat())
        if (m && m->_strNo == no) return m->_iCount;
    return 0;
}

// Runs no frame: the server has the new time at once, the World meets the jump in its next step.
void LobbyFixture::AdvanceWall(double seconds) {
    // The game's clock is the server's time at sign-in plus the monotonic time since.
    mono->AdvanceSeconds(seconds);
    wall->AdvanceSeconds(seconds);
    wallTicks_->store(wall->UnixTicks());
}

// Looks afresh at what is on screen in each round, so a new account and a returning one after
// Restart take the same loop. Taps run a frame of their own, so slightly more than maxFrames may
// pass.
bool LobbyFixture::ReachLobby(int maxFrames) {
    double introSince = -1;
    bool loginTapped = false;
    for (int i = 0; i < maxFrames; ++i) {
        if (qm::MainSceneManager::_this && Traced("lobby: start-up"))
            return true;
        const double now = w->time().unscaledTime;
        if (Shown("Canvas/Popup_Intro/BtnSkip")) {
            if (introSince < 0) introSince = now;
            if (now - introSince >= kIntroTapAfter) {
                Tap("Canvas/Popup_Intro/BtnSkip");
                // Far in the future, so the difference stays negative and the button is not tapped
                // again. Seen at 4.0 s, it is tapped from 6.5 s on.
                introSince = 1e9;
            }
        }
        auto* server = qm::ServerManager::_this.get();
        if (!loginTapped && Shown("Canvas/Popup_Login/BtnGuestLogin") && server && server->IsIdle()) {
            loginTapped = Tap("Canvas/Popup_Login/BtnGuestLogin");
        }
        // A new account's tutorial battle: ended as its last room ends it, so lobby tests start
        // in the lobby.
        if (qm::GameManager::_this && qm::GameDataDefine::_eMode == qm::Mode::TUTORIAL_BATTLE && qm::GameDataManager::_this) {
            qm::GameDataManager& gdm = *qm::GameDataManager::_this;
            // This block may run in several frames and again after Restart; seeded_ keeps the
            // account from being shaped twice in one test.
            if (seedAccount && !seeded_) {
                seedAccount(gdm);
                seeded_ = true;
            }
            gdm.ResetAfootGameData();
            gdm.ClearTutorial(qm::TUTORIAL_TYPE::InGame_Portal);
            if (seedAccount) gdm.SaveDataAll();
            qm::GameManager::_this->ReturnMainScene();
        }
        Frame();
    }
    return false;
}

}  // namespace qm::test
