#include "app/Player.hpp"

#include <filesystem>

#include <fmt/format.h>

#include "app/PlayerTitle.hpp"
#include "content/ContentRegistry.hpp"
#include "content/scenes/Scenes.hpp"
#include "content/title/TitleScreens.hpp"
#include "foundation/core/FunctionManager.hpp"
#include "foundation/tables/JsonDataManager.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/InputScript.hpp"

namespace app {

PlayerResult RunPlayer(const PlayerOptions& options, std::ostream& out) {
    PlayerResult result;
    std::error_code ec;
    std::filesystem::create_directories(options.persistentFolder, ec);

    platform::WorldOptions wo;
    wo.seed = options.seed;
    wo.app.dataPath = options.dataFolder;
    wo.app.persistentDataPath = options.persistentFolder;
    platform::World world(std::move(wo));
    world.SetVerboseLog(options.verbose);
    world.SetLogSink([&out](platform::LogLevel level, std::string_view text) {
        if (level >= platform::LogLevel::Warning) out << (level == platform::LogLevel::Error ? "error: " : "warning: ") << text << '\n';
    });
    world.trace().SetEcho([&out](const std::string& line) { out << line << '\n'; });
    qm::FunctionManager::_bDeveloperLog = options.devLog;
    struct DevLogOff {
        ~DevLogOff() { qm::FunctionManager::_bDeveloperLog = false; }
    } devLogOff;

    bool scripted = !options.inputScript.empty();
    if (scripted) {
        std::string error;
        auto script = platform::InputScript::Load(options.inputScript, &error);
        if (!script) {
            out << "error: input script " << error << '\n';
            result.exitCode = 2;
            return result;
        }
        script->Feed(world);
    }

    content::RegisterAll(world);
    content::scenes::ClearSceneWalk();
    if (std::string error; !options.mode.empty() &&
                           !content::scenes::SetSceneWalk(options.mode, options.chapter, options.challenge, &error)) {
        out << "error: " << error << '\n';
        result.exitCode = 2;
        return result;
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
    if (signInTitle && !title.Start(options, world, out)) {
        result.exitCode = 2;
        return result;
    }
    scenes.LoadSceneImmediate(options.firstScene);
    // The game never runs on a partial table set.
    if (auto* tables = qm::JsonDataManager::_this.get(); tables && !tables->IsLoaded()) {
        out << "error: the game data could not be loaded: " << tables->GetLoadError() << '\n';
        result.exitCode = 4;
        return result;
    }
    while (result.frames < options.frames && !world.quitRequested()) {
        if (signInTitle) title.BeforeFrame(world);
        world.Step(options.step);
        ++result.frames;
    }
    result.traceHash = world.trace().Hash();
    // Script events that could not be carried out were reported as errors; the run fails.
    if (scripted && !world.Get<platform::InputQueue>().errors().empty()) result.exitCode = 3;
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
