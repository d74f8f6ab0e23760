#include "app/PlayerTitle.hpp"

#include <chrono>
#include <filesystem>

#include <fmt/format.h>

#include "devserver/DevServer.hpp"
#include "foundation/ServerTextEncoding.hpp"
#include "online/AppPlayManager.hpp"
#include "online/ServerDefine.hpp"
#include "online/ServerManager.hpp"
#include "platform/core/DateTime.hpp"
#include "platform/core/World.hpp"
#include "platform/io/HttpClient.hpp"
#include "platform/services/Services.hpp"
#include "platform/ui/InputQueue.hpp"
#include "platform/ui/UiDriver.hpp"

namespace app {

namespace {

constexpr double kIntroTapAfter = 2.5;  // the intro takes touches 2 s after it opened
constexpr double kTapAfter = 0.5;
constexpr double kSearchEvery = 0.25;  // seconds between searches for a missing object
constexpr int kMaxPopupTaps = 3;
constexpr double kStuckAfter = 5;  // seconds an unanswered popup stays up before the run gives up
constexpr auto kRequestWait = std::chrono::seconds(15);

platform::SignInScript Outcome(const std::string& outcome, const std::string& userId, const std::string& name) {
    if (outcome == "fail") return platform::SignInScript::Fail("the sign-in failed (scripted)");
    if (outcome == "cancel") return platform::SignInScript::Cancel();
    return platform::SignInScript::Succeed(userId, name);
}

}  // namespace

PlayerTitle::PlayerTitle() = default;
PlayerTitle::~PlayerTitle() {
    if (dev_) dev_->Stop();
}

bool PlayerTitle::Start(const PlayerOptions& options, platform::World& world, std::ostream& out) {
    std::string error;
    auto settings = qm::ServerSettings::Load(qm::ServerSettings::DefaultPath(options.dataFolder), &error);
    if (!settings) {
        out << "error: " << error << std::endl;  // the reason names the settings
        return false;
    }
    // The shutdown page comes from the settings whichever server answers.
    qm::ServerDefine::_gCdnSvr = settings->cdnServer;
    if (options.server.empty()) {
        devserver::Options o;
        o.database = std::filesystem::path(options.persistentFolder) / "devserver.db";
        o.settings = *settings;
        o.seed = options.seed;
        // The server keeps the World's time, not the machine's date, so every run of the
        // player is the same; it reads the frame's snapshot (it answers on its own thread).
        wallTicks_->store(world.wall().UnixTicks());
        o.now = [ticks = wallTicks_] { return platform::DateTime::FromUnixTicks(ticks->load()).ToString(); };
        dev_ = std::make_unique<devserver::Server>(std::move(o));
        if (!dev_->Start(0, &error)) {
            out << "error: development server: " << error << std::endl;
            return false;
        }
        qm::AppPlayManager::_strServer = dev_->baseUrl();
        out << "development server on " << dev_->baseUrl() << '\n';
    } else {
        qm::AppPlayManager::_strServer = options.server.back() == '/' ? options.server : options.server + "/";
    }

    // The same account every run, so a second run on the folder finds it.
    auto& identity = world.Get<platform::Services>().headlessIdentity();
    for (int i = 0; i < kMaxPopupTaps + 1; ++i) {
        identity.ScriptGoogle(Outcome(options.signInOutcome, "google-player-1", "Google Player"));
        identity.ScriptApple(Outcome(options.signInOutcome, "apple-player-1", "Apple Player"));
    }

    autoTaps_ = options.inputScript.empty();
    loginButton_ = options.signIn == "google" ? "BtnGoogleLogin" : options.signIn == "apple" ? "BtnAppleLogin" : "BtnGuestLogin";
    ui_ = std::make_unique<platform::UiDriver>(world);
    return true;
}

bool PlayerTitle::Shown(Watched& watched, double now) {
    if (!watched.object && ui_ && (watched.searchedAt < 0 || now - watched.searchedAt >= kSearchEvery)) {
        watched.searchedAt = now;
        watched.object = ui_->Find(watched.path);
    }
    const platform::GameObject* go = watched.object.get();
    return go && go->activeInHierarchy();
}

void PlayerTitle::Tap(platform::World& world, const std::string& path) { world.Get<platform::InputQueue>().Tap(path); }

void PlayerTitle::SettleRequests(platform::World& world) {
    // Requests posted together go out one after the other: all of them are waited for.
    auto& http = world.Get<platform::HttpClient>();
    const auto deadline = std::chrono::steady_clock::now() + kRequestWait;
    while (http.pending() > 0 && std::chrono::steady_clock::now() < deadline)
        if (http.Poll() == 0) http.WaitForReply(deadline);
}

void PlayerTitle::SyncServerClock(const platform::World& world) { wallTicks_->store(world.wall().UnixTicks()); }

void PlayerTitle::BeforeFrame(platform::World& world) {
    // Every request on the wire and a sign-in on the service thread finish before the frame.
    SettleRequests(world);
    world.Get<platform::Services>().WaitForWorker();
    // Past the wait, so every request of the last frame was answered at that frame's time.
    SyncServerClock(world);

    if (!autoTaps_) return;
    const double now = world.time().unscaledTime;
    qm::ServerManager* server = qm::ServerManager::_this.get();
    const bool busy = server && !server->IsIdle();

    if (Shown(intro_, now)) {
        if (introSince_ < 0) introSince_ = now;
        if (!introTapped_ && now - introSince_ >= kIntroTapAfter) {
            Tap(world, "Canvas/Popup_Intro/BtnSkip");
            introTapped_ = true;
        }
    } else {
        introSince_ = -1;
    }

    if (Shown(serverPopup_, now)) {
        if (popupSince_ < 0) popupSince_ = now;
        if (popupTaps_ < kMaxPopupTaps && now - popupSince_ >= kTapAfter) {
            // OK, or Yes on a retry-or-quit question.
            Tap(world, Shown(serverOk_, now) ? "ServerCanvas/ServerPopup/BtnOkGroup/BtnOk"
                                                                      : "ServerCanvas/ServerPopup/BtnYesNo/BtnYes");
            ++popupTaps_;
            popupSince_ = -1;
        }
        return;
    }
    popupSince_ = -1;

    // A notice the game goes on after: read, then its game-play button (OK on the other quits).
    if (Shown(issueGamePlay_, now)) {
        if (issueSince_ < 0) issueSince_ = now;
        if (now - issueSince_ >= kTapAfter) {
            Tap(world, "Canvas/Popup_Issue/BtnGamePlay");
            issueSince_ = -1;
        }
        return;
    }
    issueSince_ = -1;

    if (Shown(login_, now) && !busy) {
        if (loginSince_ < 0) loginSince_ = now;
        if (!loginTapped_ && now - loginSince_ >= kTapAfter) {
            Tap(world, "Canvas/Popup_Login/" + loginButton_);
            loginTapped_ = true;
        }
    } else {
        loginSince_ = -1;
    }
}

void PlayerTitle::Traced(std::string_view text) {
    // "title: issue popup (ok) PAGE" or "(game play)"
    constexpr std::string_view kIssue = "title: issue popup (";
    if (text.rfind(kIssue, 0) != 0) return;
    text.remove_prefix(kIssue.size());
    const std::size_t close = text.find(") ");
    if (close == std::string_view::npos) return;
    notice_ = fmt::format("service notice [{}] {}", text.substr(0, close) == "ok" ? "OK" : "game play",
                          text.substr(close + 2));
}

void PlayerTitle::AfterFrame(platform::World& world) {
    // Not answered by the taps: the notice that stops the game, the server popup once its taps are spent.
    const double now = world.time().unscaledTime;
    const bool notice = ui_ && Shown(issueOk_, now);
    const bool unanswered = notice || (!PopupUp().empty() && popupTaps_ >= kMaxPopupTaps);
    if (!unanswered) stuckSince_ = -1;
    else if (stuckSince_ < 0) stuckSince_ = now;
    stuck_ = autoTaps_ && unanswered && now - stuckSince_ >= kStuckAfter;
    if (notice) return;  // traced by the title itself
    std::string up = PopupUp();
    if (up.empty()) {
        popupTraced_.clear();
        return;
    }
    if (up == popupTraced_) return;
    popupTraced_ = up;
    const auto& popup = qm::ServerManager::_this->_popupNormal;
    world.trace().Add(world.time().frameCount,
                      fmt::format("title: server popup {}", popup.yesNo ? fmt::format("[{} / {}] {}", popup.labelYes, popup.labelNo, up)
                                                                        : fmt::format("[{}] {}", popup.labelOk, up)));
}

std::string PlayerTitle::PopupUp() const {
    if (const platform::GameObject* go = issueOk_.object.get(); go && go->activeInHierarchy())
        return notice_.empty() ? std::string("service notice") : notice_;
    qm::ServerManager* server = qm::ServerManager::_this.get();
    if (!server || !server->_popupNormal.shown) return {};
    const auto& popup = server->_popupNormal;
    return (popup.titleVisible && !popup.title.empty() ? popup.title + ": " : std::string()) + popup.text;
}

}  // namespace app
