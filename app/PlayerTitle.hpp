#pragma once
// The player's sign-in title: the development server it starts in-process (unless an outside
// server is named), the scripted outcome of a Google or Apple sign-in, the default taps
// through the intro, the login popup and the server's message popup when no input script is
// given, and the pacing that lets each request finish on the wire before the next frame, so
// the trace of a run is the same from run to run. The development server's clock is the
// World's wall clock.
#include <atomic>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include "app/Player.hpp"
#include "platform/core/Ref.hpp"

namespace platform {
class GameObject;
class World;
class UiDriver;
}  // namespace platform

namespace devserver {
class Server;
}

namespace app {

class PlayerTitle {
public:
    PlayerTitle();
    ~PlayerTitle();

    // Before the first scene: the server and the identity script. False (with the reason on
    // `out`) when the server cannot start.
    bool Start(const PlayerOptions& options, platform::World& world, std::ostream& out);
    // Before each frame.
    void BeforeFrame(platform::World& world);
    // Right before the frame's step: every request on the wire is answered and delivered, those
    // posted since BeforeFrame too (the unattended player's return from the background sends
    // some), so no reply's frame depends on how fast the server thread ran.
    void SettleRequests(platform::World& world);
    // The server's clock takes the World's wall clock now (after a jump of the device's date).
    void SyncServerClock(const platform::World& world);
    // After each frame of any run: a trace line for every server popup shown.
    void AfterFrame(platform::World& world);
    // The server popup still up, as "title: text", or the service notice that stops the game
    // (the issue check's, also when the server cannot be reached: "service notice [OK] PAGE");
    // empty: none is up.
    std::string PopupUp() const;
    // A popup is up that the default taps no longer answer (the service notice, or the server
    // popup after its taps), and has been for a few seconds: the run cannot go on by itself.
    bool Stuck() const { return stuck_; }
    // Every trace line of the run (the service notice is known by its line).
    void Traced(std::string_view text);

private:
    // An object the taps wait for: found by its path once and kept; while it is missing the
    // search runs again a few times a second, not every frame.
    struct Watched {
        const char* path;
        platform::Ref<platform::GameObject> object;
        double searchedAt = -1;
    };

    void Tap(platform::World& world, const std::string& path);
    bool Shown(Watched& watched, double now);

    std::unique_ptr<devserver::Server> dev_;
    // The World's wall clock as of the frame about to run; the server's clock.
    std::shared_ptr<std::atomic<std::int64_t>> wallTicks_ = std::make_shared<std::atomic<std::int64_t>>(0);
    std::unique_ptr<platform::UiDriver> ui_;
    bool autoTaps_ = false;
    std::string loginButton_;
    double introSince_ = -1;
    bool introTapped_ = false;
    double loginSince_ = -1;
    bool loginTapped_ = false;
    double popupSince_ = -1;
    int popupTaps_ = 0;
    std::string popupTraced_;  // the popup last traced while it is up
    std::string notice_;        // the service notice's buttons and page, as traced
    double stuckSince_ = -1;
    bool stuck_ = false;
    Watched intro_{"Canvas/Popup_Intro"};
    Watched serverPopup_{"ServerCanvas/ServerPopup"};
    Watched serverOk_{"ServerCanvas/ServerPopup/BtnOkGroup"};
    Watched login_{"Canvas/Popup_Login"};
    Watched issueOk_{"Canvas/Popup_Issue/BtnOk"};            // a notice that stops the game
    Watched issueGamePlay_{"Canvas/Popup_Issue/BtnGamePlay"};  // one the game goes on after
    double issueSince_ = -1;
};

}  // namespace app
