#include <iostream>
#include <string>

#include <CLI/CLI.hpp>

#include "app/Player.hpp"

int main(int argc, char** argv) {
    app::PlayerOptions o;
    o.dataFolder = QM_DEFAULT_CONTENT_DIR;
    o.persistentFolder = "quenmark-data";
    CLI::App cli{"quenmark: the headless player"};
    CLI::Option* frames = cli.add_option("-n,--frames", o.frames, "frames to run (the run also ends when the app quits)");
    cli.add_option("--step", o.step, "seconds per frame (above 0, at most 1)")
        ->check(CLI::Validator(
            [](std::string& text) {
                double step = 0;
                try {
                    step = std::stod(text);
                } catch (const std::exception&) {
                    return "--step " + text + " is not a number";
                }
                return app::StepError(step);
            },
            "SECONDS"));
    cli.add_option("--seed", o.seed, "seed of the random generator");
    cli.add_option("--data", o.dataFolder, "packaged content folder");
    cli.add_option("--persistent", o.persistentFolder, "persistent data folder (saves, preferences)");
    cli.add_option("--scene", o.firstScene, "first scene");
    cli.add_option("--input", o.inputScript, "input script of timed pointer and key events");
    cli.add_option("--mode", o.mode, "run mode the title hands to LoadingScene (e.g. GAME_SCENE, CHALLENGE)");
    cli.add_option("--chapter", o.chapter, "chapter of the run (--mode)");
    cli.add_flag("--hell", o.hell, "the chapter's hell difficulty (--mode GAME_SCENE)");
    cli.add_option("--challenge", o.challenge, "challenge of a CHALLENGE run (TIME_ATTACK, GOLD, MAT, EQUIP)");
    cli.add_option("--server", o.server, "game-server API address (default: a development server in-process)");
    cli.add_option("--signin", o.signIn, "account the title's default taps choose")
        ->check(CLI::IsMember({"guest", "google", "apple"}));
    cli.add_option("--signin-outcome", o.signInOutcome, "scripted outcome of a Google or Apple sign-in")
        ->check(CLI::IsMember({"ok", "fail", "cancel"}));
    cli.add_flag("--autoplay", o.autoplay, "the unattended player plays the road as a person would");
    cli.add_option("--runs", o.runs, "chapters the unattended player starts from the lobby (default 1; 0 after a --mode walk)")
        ->check(CLI::NonNegativeNumber);
    cli.add_flag("-v,--verbose", o.verbose, "print debug messages");
    cli.add_flag("--dev-log", o.devLog, "developer switch: the game's diagnostic log is written (ids included)");
    CLI11_PARSE(cli, argc, argv);
    // An unattended road lasts until the lobby is idle after its runs; the cap is a guard.
    if (o.autoplay && frames->count() == 0) o.frames = app::kRoadFrameCap;
    o.chapterGiven = cli.count("--chapter") > 0;
    int code = app::RunPlayer(o, std::cout).exitCode;
    std::cout.flush();
    return code;
}
