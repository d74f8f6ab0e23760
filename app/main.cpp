/*
 * Turns the command line into PlayerOptions, runs the player on it and returns the run's exit
 * code. CLI11 parses the arguments; the values it leaves as text go through GivenOptions to
 * ApplyOptions, which must accept them before the run starts. The signal handler and the run share
 * one atomic, handed over as `stopSignal`.
 */
#include <atomic>
#include <csignal>
#include <iostream>
#include <string>

#include <CLI/CLI.hpp>

#include "app/Player.hpp"

namespace {

// The signal that asked the run to stop (0: none); the frame loop reads it between frames.
std::atomic<int> g_stopSignal{0};

// Only stores the number, as little else is allowed inside a signal handler. The number itself is
// kept because the exit code is built from it: SIGINT is 2, so 128 + 2 = 130.
extern "C" void OnStopSignal(int signal) { g_stopSignal.store(signal); }

}  // namespace

int main(int argc, char** argv) {
    app::PlayerOptions o;
    o.dataFolder = QM_DEFAULT_CONTENT_DIR;
    o.persistentFolder = "quenmark-data";
    // Bound as text so that ApplyOptions judges what was written. `frames` starts as the default's
    // own text, "600", while an empty `step` stands for the default.
    std::string frames = std::to_string(o.frames), step, away;
    CLI::App cli{"quenmark: the headless player"};
    CLI::Option* framesOption = cli.add_option("-n,--frames", frames, "frames to run (the run also ends when the app quits)");
    cli.add_option("--step", step, "seconds per frame (at least 0.0001, at most 1)");
    cli.add_option("--seed", o.seed, "seed of the random generator");
    CLI::Option* awayOption =
        cli.add_option("--away", away, "time away since the folder's last run, e.g. 90m, 5h, 2d (the device's date starts that much later)");
    cli.add_option("--data", o.dataFolder, "packaged content folder");
    cli.add_option("--persistent", o.persistentFolder, "persistent data folder (saves, preferences)");
    cli.add_option("--cache", o.cacheFolder, "folder of files made again from the content (default: cache in the persistent folder)");
    cli.add_option("--scene", o.firstScene, "first scene");
    cli.add_option("--input", o.inputScript, "input script of timed pointer and key events");
    cli.add_option("--mode", o.mode, "run mode the title hands to LoadingScene (e.g. GAME_SCENE, CHALLENGE)");
    auto* chapter = cli.add_option("--chapter", o.chapter, "chapter of the run (--mode GAME_SCENE or REPLAY)");
    auto* hell = cli.add_flag("--hell", o.hell, "the chapter's hell difficulty (--mode GAME_SCENE or REPLAY)");
    auto* challenge = cli.add_option("--challenge", o.challenge,
                                     "challenge of a CHALLENGE run (TIME_ATTACK, GOLD, MAT, EQUIP)");
    cli.add_option("--server", o.server, "game-server API address, http://HOST[:PORT]/ (default: a development server in-process)");
    cli.add_option("--signin", o.signIn, "account the title's default taps choose")
        ->check(CLI::IsMember({"guest", "google", "apple"}));
    cli.add_option("--signin-outcome", o.signInOutcome, "scripted outcome of a Google or Apple sign-in")
        ->check(CLI::IsMember({"ok", "fail", "cancel"}));
    cli.add_flag("--autoplay", o.autoplay, "the unattended player plays the road as a person would");
    // The range holds only for a value that was given, so the default of -1 survives and still
    // tells RunPlayer that --runs was not named.
    cli.add_option("--runs", o.runs, "chapters the unattended player starts from the lobby (default 1; 0 after a --mode walk)")
        ->check(CLI::Range(0, 10000));
    cli.add_flag("-v,--verbose", o.verbose, "print debug messages");
    cli.add_flag("--dev-log", o.devLog, "developer switch: the game's diagnostic log is written (ids included)");
    // The help exceptions derive from ParseError, so they have to be caught first; otherwise
    // --help would end as a bad command line with exit 2.
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return cli.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        // Every bad command line is exit 2, whatever CLI11's own code for it.
        std::cout << "error: " << e.what() << "\n(see --help)" << std::endl;
        return 2;
    }
    app::GivenOptions given;
    given.frames = frames;
    given.step = step;
    // Filled only when the option was named, which keeps an empty value apart from no --away.
    if (awayOption->count() > 0) given.away = away;
    given.chapter = chapter->count() > 0;
    given.hell = hell->count() > 0;
    given.challenge = challenge->count() > 0;
    o.chapterGiven = given.chapter;
    if (std::string error = app::ApplyOptions(given, o); !error.empty()) {
        std::cout << "error: " << error << std::endl;
        return 2;
    }
    // An unattended road lasts until the lobby is idle after its runs; the cap is a guard.
    if (o.autoplay && framesOption->count() == 0) {
        o.frames = app::kRoadFrameCap;
        o.frameGuard = true;
    }
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
    o.stopSignal = &g_stopSignal;
    int code = app::RunPlayer(o, std::cout).exitCode;
    std::cout.flush();
    return code;
}
