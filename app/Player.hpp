#pragma once
// The headless player: boots a World with the shipped content, loads the first scene and
// steps frames at a fixed step, printing a trace of what happened.
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <ostream>
#include <string>
#include <vector>

namespace app {

struct PlayerOptions {
    std::int64_t frames = 600;
    float step = 1.0f / 60.0f;
    std::uint32_t seed = 1;
    // How long the player was away before this launch (--away): the device's date starts that
    // much after where the persistent folder's last run left it.
    std::int64_t awaySeconds = 0;
    std::string dataFolder;
    std::string persistentFolder;
    // Files the engine makes again from the content and keeps between runs (baked navigation
    // meshes); empty: "cache" in the persistent folder.
    std::string cacheFolder;
    std::string firstScene = "TitleScene";
    bool verbose = false;
    bool devLog = false;
    // The run the title hands to "LoadingScene" (a Mode name or number; empty: the lobby from
    // the title), with the chapter and, for CHALLENGE, the challenge (a ChallengeMode name).
    std::string mode;
    int chapter = 1;
    bool chapterGiven = false;  // --chapter was named (a REPLAY walk refuses one its run file contradicts)
    std::string challenge;
    bool hell = false;  // the chapter's hell difficulty
    std::string inputScript;  // timed pointer and key events (README "Input scripts"); empty: none
    // The unattended player plays the battle through the input queue (app/AutoPlayer.hpp).
    bool autoplay = false;
    // Chapters the unattended player starts from the lobby; the road ends when the lobby is idle
    // after them. Below 0: 1 on the road, 0 after a --mode walk (its chapter was the run).
    int runs = -1;
    // `frames` is the unattended road's guard (no -n was given), not a count the user asked for.
    bool frameGuard = false;
    // The sign-in title (TitleScene without --mode): the game server's address (empty: a
    // development server in-process, its database in the persistent folder), the account
    // the default taps choose (guest, google, apple) and the scripted outcome of a Google or
    // Apple sign-in (ok, fail, cancel).
    std::string server;
    std::string signIn = "guest";
    std::string signInOutcome = "ok";
    // Set (to the signal's number) when the run is asked to stop: it ends after the frame in
    // progress, prints its summary and exits 128 + the signal.
    const std::atomic<int>* stopSignal = nullptr;
    // Called around each frame's World step (tests and benchmarks measure the frames).
    std::function<void()> beforeStep;
    std::function<void()> afterStep;
};

// The command line's raw values, before ApplyOptions checks them.
struct GivenOptions {
    std::string frames;  // -n as written
    std::string step;    // --step as written (empty: the default)
    std::optional<std::string> away;  // --away as written (nothing: not given)
    bool chapter = false, hell = false, challenge = false;  // given at all
};

// Checks the command line's values and puts them into `options`; the reason when one is bad.
std::string ApplyOptions(const GivenOptions& given, PlayerOptions& options);

// The frame cap of an unattended road run without -n: a guard, never reached by a road that plays.
inline constexpr std::int64_t kRoadFrameCap = 400000;
// The device's date when a run on a fresh folder starts (a Monday morning); it moves on with
// the frames. A later run on the folder starts where the last one left the date (kept in
// kDeviceClockFile), never earlier, since the saves hold times of that run.
inline constexpr const char* kPlayerStartTime = "2024-01-01 09:00:00";
// The file of the persistent folder that keeps the device's date, "yyyy-MM-dd HH:mm:ss".
inline constexpr const char* kDeviceClockFile = "device-clock.txt";
// The latest date a run may start at: a kept date past it is refused as damaged.
inline constexpr const char* kPlayerLatestTime = "2099-12-31 23:59:59";
// The longest --away.
inline constexpr std::int64_t kMaxAwaySeconds = 365LL * 86400;

// --away's value: whole minutes, hours or days ("90m", "5h", "2d", or "1d12h30m", largest unit
// first); the reason when it is not one.
std::string ParseAway(const std::string& text, std::int64_t* seconds);

struct PlayerResult {
    int exitCode = 0;
    // How the run ended: "cleared", "died", "results" (a challenge's), "lobby", "quit",
    // "server popup" (an unattended run stopped on a popup no tap answers), "cut off" (-n ended
    // it first), "frame guard" (the road's guard did), "interrupted" or "broken content".
    std::string outcome;
    // The outcomes of the chapters the road played from the lobby, in order.
    std::vector<std::string> runs;
    std::int64_t frames = 0;
    std::uint64_t traceHash = 0;
};

// Exit codes beyond 0: 2 a bad option, input script or scene, 3 a script event that could not
// be carried out, 4 game data that cannot be loaded, 5 the run ended on the server's error or
// retry popup or on the service notice, 6 an --autoplay run cut off by -n or the frame guard
// before its end, 130 / 143 interrupted by SIGINT / SIGTERM.
PlayerResult RunPlayer(const PlayerOptions& options, std::ostream& out);

// Why a frame step is refused (empty when it is a finite number of seconds in [0.0001, 1]).
std::string StepError(double step);

}  // namespace app
