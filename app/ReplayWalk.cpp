/*
 * Decides whether a REPLAY walk can resume the saved battle, through a chain of early returns. A
 * missing, unreadable or finished run file fills `reason`, a contradicting option fills `error`,
 * and `resume` turns true only once all the checks have passed.
 */
#include "app/ReplayWalk.hpp"

#include <fmt/format.h>

#include "app/Player.hpp"
#include "foundation/GameDataDefine.hpp"
#include "platform/core/World.hpp"
#include "platform/io/Files.hpp"
#include "platform/io/Json.hpp"
#include "progress/SaveLocalData.hpp"
#include "progress/SaveRecordJson.hpp"

namespace app {

ReplayWalk ResolveReplayWalk(platform::World& world, const PlayerOptions& options) {
    ReplayWalk walk;
    auto& files = world.Get<platform::PersistentFiles>();
    const std::string name(qm::kFileLocalBattle);
    if (!files.Exists(name)) {
        walk.reason = "no run file (" + name + ")";
        return walk;
    }
    auto text = files.ReadAllText(name);
    qm::SaveLocalData_Battle run;
    // This text shows when the file gives no text at all, since the parser that could replace it
    // is then not called.
    std::string error = "cannot be read";
    if (!text || !platform::FromJsonText(*text, run, &error)) {
        walk.reason = fmt::format("the run file {} is not readable ({})", name, error);
        return walk;
    }
    if (run._iAfootChapter <= 0 || run._iAfootStage <= 0) {
        walk.reason = "the run file holds no run in progress (cleared)";
        return walk;
    }
    walk.chapter = run._iAfootChapter;
    walk.hell = run._iMode == static_cast<int>(qm::GameMode::HELL);
    // Without `chapterGiven` the default chapter 1 would clash with a run saved in chapter 5.
    if (options.chapterGiven && options.chapter != walk.chapter) {
        walk.error = fmt::format("--chapter {} disagrees with the saved run, which is in chapter {}", options.chapter,
                                 walk.chapter);
        return walk;
    }
    // One-sided: a saved hell run is resumed without --hell too.
    if (options.hell && !walk.hell) {
        walk.error = "--hell disagrees with the saved run, which is a normal run";
        return walk;
    }
    walk.resume = true;
    return walk;
}

}  // namespace app
