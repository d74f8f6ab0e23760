#include "app/Player.hpp"

#include <cmath>
#include <filesystem>

#include <fmt/format.h>

#include "app/PlayerTitle.hpp"
#include "app/ReplayWalk.hpp"
#include "content/ContentRegistry.hpp"
#include "content/scenes/SceneWalk.hpp"
#include "content/scenes/Scenes.hpp"
#include "app/AutoPlayer.hpp"
#include "content/title/TitleScreens.hpp"
#include "foundation/core/FunctionManager.hpp"
#include "foundation/tables/JsonDataManager.hpp"
#include "platform/core/Clock.hpp"
#include "platform/core/DateTime.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/InputScript.hpp"

namespace app {

std::string StepError(double step) {
    if (!std::isfinite(step) || step <= 0 || step > 1)
        return fmt::format("--step {} is not a number of seconds above 0 and at most 1", step);
    return {};
}

PlayerResult RunPlayer(const PlayerOptions& options, std::ostream& out) {
    PlayerResult result;
    if (std::string error = StepError(options.step); !error.empty()) {
        out << "error: " << error << std::endl;
        result.exitCode = 2;
        return result;
    }
    std::error_code ec;
    std::filesystem::create_directories(options.persistentFolder, ec);

    platform::WorldOptions wo;
    wo.seed = options.seed;
    // A realistic date, so the configuration rows apply and the account is not stamped 1970.
    auto wall = std::make_shared<platform::ManualClock>(platform::DateTime::Parse(kPlayerStartTime)->UnixTicks());
    wo.wall = wall;
    wo.app.dataPath = options.dataFolder;
    wo.app.persistentDataPath = options.persistentFolder;
    // The app's own data folder sits beside the persistent one, never inside it.
    wo.app.appDataPath = options.persistentFolder + "-appdata";
    wo.app.streamingAssetsPath = QM_STREAMING_ASSETS_DIR;
    platform::World world(std::move(wo));
    world.SetVerboseLog(options.verbose);
    // Warnings and errors always; debug lines with -v (the World drops them otherwise); the
    // game's diagnostic log (info lines, written only with --dev-log) with --dev-log or -v.
    world.SetLogSink([&out, &options](platform::LogLevel level, std::string_view text) {
        using L = platform::LogLevel;
        if (level == L::Info && !options.devLog && !options.verbose) return;
        static constexpr const char* kPrefix[] = {"debug: ", "log: ", "warning: ", "error: "};
        out << kPrefix[static_cast<int>(level)] << text << '\n';
    });
    world.trace().SetEcho([&out](const std::string& line) { out << line << '\n'; });
    world.Log(platform::LogLevel::Debug, fmt::format("player: seed {}, step {} s, {} frames, data {}, persistent {}",
                                                     options.seed, options.step, options.frames, options.dataFolder,
                                                     options.persistentFolder));
    qm::FunctionManager::_bDeveloperLog = options.devLog;
    struct DevLogOff {
        ~DevLogOff() { qm::FunctionManager::_bDeveloperLog = false; }
    } devLogOff;

    bool scripted = !options.inputScript.empty();
    if (scripted) {
        std::string error;
        auto script = platform::InputScript::Load(options.inputScript, &error);
        if (!script) {
            out << "error: input script " << error << std::endl;
            result.exitCode = 2;
            return result;
        }
        script->Feed(world);
    }

    content::RegisterAll(world);
    content::scenes::ClearSceneWalk();
    if (std::string error; !options.mode.empty() &&
                           !content::scenes::SetSceneWalk(options.mode, options.chapter, options.challenge, &error, options.hell)) {
        out << "error: " << error << std::endl;
        result.exitCode = 2;
        return result;
    }
    if (content::scenes::CurrentSceneWalk().mode == qm::Mode::REPLAY) {
        const ReplayWalk replay = ResolveReplayWalk(world, options);
        std::string error;
        if (!replay.error.empty()) {
            out << "error: --mode REPLAY: " << replay.error << std::endl;
            result.exitCode = 2;
            return result;
        }
        if (!replay.resume) {
            out << "warning: --mode REPLAY: nothing to resume: " << replay.reason << "; going to the lobby\n";
            content::scenes::SetSceneWalk("MAIN_SCENE_INGAME", options.chapter, "", &error, false);
        } else {
            content::scenes::SetSceneWalk(options.mode, replay.chapter, "", &error, replay.hell);
        }
    }
    auto& scenes = world.scenes();
    if (scenes.RegisteredNames().empty()) {
        out << "no scenes are registered; nothing to run\n";
        return result;
    }
    if (!scenes.IsRegistered(options.firstScene)) {
        out << fmt::format("error: no scene \"{}\"; registered: {}\n", options.firstScene,
                           fmt::join(scenes.RegisteredNames(), ", "));
        result.exitCode = 2;
        return result;
    }
    // The title runs the sign-in chain unless a developer walk was asked for.
    const bool signInTitle = options.firstScene == "TitleScene" && options.mode.empty();
    content::title::SetSignInTitle(signInTitle);
    PlayerTitle title;
    AutoPlayer autoPlayer;
    autoPlayer.SetRuns(options.runs >= 0 ? options.runs : options.mode.empty() ? 1 : 0);
    if (signInTitle && !title.Start(options, world, out)) {
        result.exitCode = 2;
        return result;
    }
    scenes.LoadSceneImmediate(options.firstScene);
    // The game never runs on a partial table set.
    if (auto* tables = qm::JsonDataManager::_this.get(); tables && !tables->IsLoaded()) {
        out << "error: the game data could not be loaded: " << tables->GetLoadError() << std::endl;
        result.exitCode = 4;
        return result;
    }
    while (result.frames < options.frames && !world.quitRequested() && !(options.autoplay && autoPlayer.finished())) {
        if (signInTitle) title.BeforeFrame(world);
        if (options.autoplay) autoPlayer.BeforeFrame(world);
        wall->AdvanceSeconds(options.step);
        world.Step(options.step);
        ++result.frames;
        title.AfterFrame(world);
        if (options.autoplay) autoPlayer.AfterFrame(world);
    }
    result.traceHash = world.trace().Hash();
    // Script events that could not be carried out were reported as errors; the run fails.
    if (scripted && !world.Get<platform::InputQueue>().errors().empty()) result.exitCode = 3;
    if (scripted)
        for (const auto& e : world.Get<platform::InputQueue>().queued())
            out << fmt::format("warning: input script {}: line {}: the run ended before this event\n",
                               options.inputScript, e.line);
    if (std::string popup = title.PopupUp(); !popup.empty()) {
        out << "error: the run ended on the server's popup: " << popup << '\n';
        if (result.exitCode == 0) result.exitCode = 5;
    }
    std::size_t objects = 0;
    world.ForEachObject([&](platform::GameObject*) { ++objects; });
    std::string loaded;
    for (int i = 0; i < scenes.sceneCount(); ++i)
        loaded += (i ? ", " : "") + scenes.GetSceneAt(i)->name();
    out << fmt::format("summary: {} frames, {:.3f} s, scenes [{}], {} objects, {} trace lines, trace {:016x}{}\n",
                       result.frames, world.time().time, loaded, objects, world.trace().lines().size(),
                       result.traceHash, world.quitRequested() ? ", quit" : "");
    world.trace().SetEcho({});  // what the teardown unloads is not part of the run
    return result;
}

}  // namespace app
