// The unattended player in the lobby: the first answer of each lobby popup after a second of
// reading (Yes to the resume question, OK to notices and claims, claim-all, close on the reward
// list), then the start button while runs are left; once they are played, the log book, the
// season pass and the idle reward after an hour away are visited, and when the lobby's chain is done the road ends.
#include <fmt/format.h>

#include "app/AutoPlayer.hpp"
#include "battle_ui/TutorialManager.hpp"
#include "lobby/MainSceneManager.hpp"
#include "lobby/MainScene_PopupManager.hpp"
#include "lobby/MainScene_World.hpp"
#include "online/ServerManager.hpp"
#include "platform/core/Transform.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/InputQueue.hpp"
#include "platform/ui/UiDriver.hpp"

namespace app {

namespace {

constexpr double kLobbyReadTime = 1.0;
constexpr const char* kStartButton = "MainCanvas/Bottom_1/BtnGameStart";
constexpr const char* kLogBookButton = "MainCanvas/Mid/Mid_World/SideButtons/BtnSlimeLogBook";
constexpr const char* kSeasonButton = "MainCanvas/Mid/Mid_World/SideButtons/BtnSeason";
constexpr const char* kOptionButton = "MainCanvas/Bottom_2/BtnOption";
constexpr const char* kWorldButton = "MainCanvas/Bottom_2/BtnWorld";
constexpr const char* kTimeRewardButton = "MainCanvas/Bottom_1/BtnTimeReward";

std::string PathTo(const platform::GameObject* go) {
    std::string path;
    for (const platform::Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        path = path.empty() ? t->gameObject()->name() : t->gameObject()->name() + "/" + path;
    return path;
}

platform::GameObject* Answer(platform::GameObject* popup) {
    for (const char* path : {"BtnYesNo/BtnYes", "BtnOkGroup/BtnOk", "BtnOk", "BtnGetRewardAll", "BtnExit", "BtnBg"}) {
        platform::Transform* t = popup->transform()->Find(path);
        if (t && t->gameObject()->activeInHierarchy()) return t->gameObject();
    }
    return nullptr;
}

}  // namespace

bool AutoPlayer::Lobby(platform::World& world) {
    qm::MainSceneManager* lobby = qm::MainSceneManager::_this.get();
    qm::MainScene_PopupManager* popups = qm::MainScene_PopupManager::_this.get();
    if (!lobby || !popups || lobby->_bLoading) {
        lobbySince_ = -1;
        return false;
    }
    const qm::MainScene_World* main = qm::MainScene_World::_this.get();
    // A tapped start is a run once the lobby takes it (it waits for the energy save then).
    if (startTapped_ && main && main->_bRunStarting) {
        startTapped_ = false;
        ++runsStarted_;
    }
    // A request on its way (the connecting overlay is up): nothing to tap.
    if (const qm::ServerManager* server = qm::ServerManager::_this.get(); server && !server->IsIdle()) return true;
    const double now = world.time().unscaledTime;
    std::vector<platform::GameObject*> shown = popups->ShownPopups();
    const void* current = shown.empty() ? nullptr : shown.front();
    if (current != lobbyPopup_) {
        lobbyPopup_ = current;
        lobbySince_ = now;
    }
    if (lobbySince_ < 0) lobbySince_ = now;
    if (now - lobbySince_ < kLobbyReadTime) return true;
    if (!shown.empty()) {
        platform::GameObject* answer = Answer(shown.front());
        if (!answer) {
            platform::Transform* t = shown.front()->transform();
            for (int i = 0; i < t->childCount() && !answer; ++i)
                if (auto* b = t->GetChild(i)->gameObject()->GetComponent<platform::Button>(); b && b->gameObject()->activeInHierarchy())
                    answer = b->gameObject();
        }
        lobbySince_ = now;
        if (!answer) return true;
        const std::string path = PathTo(answer);
        Trace(world, "tap " + path);
        world.Get<platform::InputQueue>().Tap(path);
        return true;
    }
    const qm::TutorialManager* tutorial = qm::TutorialManager::_this.get();
    // The chain still runs, a tutorial waits for its tap, or a run start waits for its save.
    if (!lobby->_bChainDone || (tutorial && tutorial->_bPlay) || (main && main->_bRunStarting)) return true;
    if (startTapped_) {
        // The lobby refused the start (a toast: no energy, a locked chapter): no run, and none more.
        startTapped_ = false;
        Trace(world, fmt::format("the start was refused after {} of {} run(s)", runsStarted_, runs_));
        runs_ = runsStarted_;
    }
    if (runsStarted_ < runs_) {
        startTapped_ = true;
        lobbySince_ = now;
        Trace(world, "tap " + std::string(kStartButton));
        world.Get<platform::InputQueue>().Tap(kStartButton);
        return true;
    }
    if (Visit(world)) {
        lobbySince_ = now;
        return true;
    }
    if (!finished_) {
        finished_ = true;
        Trace(world, fmt::format("lobby idle after {} run(s)", runsStarted_));
    }
    return true;
}

// After the runs the player looks into the log book and the season pass, leaves the app for an hour and comes back
// to claim the idle reward (its button shows once the world screen recounts the badges, on a
// return from another tab).
bool AutoPlayer::Visit(platform::World& world) {
    auto tap = [&](const std::string& path) {
        const platform::GameObject* go = platform::UiDriver(world).Find(path);
        if (!go || !go->activeInHierarchy()) return false;
        Trace(world, "tap " + path);
        world.Get<platform::InputQueue>().Tap(path);
        return true;
    };
    switch (visit_) {
        case 0:
            ++visit_;
            if (tap(kLogBookButton)) return true;
            [[fallthrough]];
        case 1:
            ++visit_;
            if (tap(kSeasonButton)) return true;
            [[fallthrough]];
        case 2:
            ++visit_;
            if (!away_) return false;
            Trace(world, "away for an hour");
            world.SetApplicationPaused(true);
            away_(world, 3600);
            world.SetApplicationPaused(false);
            return true;
        case 3:
            ++visit_;
            tap(kOptionButton);
            return true;
        case 4:
            ++visit_;
            tap(kWorldButton);
            return true;
        case 5:
            ++visit_;
            return tap(kTimeRewardButton);
        default:
            return false;
    }
}

}  // namespace app
