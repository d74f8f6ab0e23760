#include "app/Player.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>

#include <fmt/format.h>

#include "app/PlayerTitle.hpp"
#include "app/ReplayWalk.hpp"
#include "content/ContentRegistry.hpp"
#include "content/scenes/SceneWalk.hpp"
#include "content/scenes/Scenes.hpp"
#include "app/AutoPlayer.hpp"
#include "battle/StageManager.hpp"
#include "content/title/TitleScreens.hpp"
#include "foundation/core/FunctionManager.hpp"
#include "foundation/tables/JsonDataManager.hpp"
#include "foundation/tables/TableCheck.hpp"
#include "platform/core/ContentFaults.hpp"
#include "platform/core/Clock.hpp"
#include "platform/core/DateTime.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/core/World.hpp"
#include "platform/io/Files.hpp"
#include "platform/io/HttpClient.hpp"
#include "platform/ui/InputScript.hpp"

namespace app {

namespace {

// The most frames one run may ask for (about 190 days of game time at 60 frames a second).
constexpr std::int64_t kMaxFrames = 1'000'000'000;
// The smallest frame step: below it a float step rounds away and the game never moves.
constexpr double kMinStep = 0.0001;

bool ModeIs(const std::string& mode, std::initializer_list<std::pair<const char*, const char*>> names) {
    for (const auto& [name, number] : names)
        if (mode == name || mode == number) return true;
    return false;
}

std::string ServerError(const std::string& server) {
    if (server.empty()) return {};
    std::string why;
    auto url = platform::ParseUrl(server, &why);
    if (server.find("://") == std::string::npos) why = "an address is http://HOST[:PORT]/";
    else if (url && url->scheme != "http") why = "this build speaks http only";
    else if (url && url->host.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-:") !=
                        std::string::npos)
        why = "the host is not a name or an address";
    else if (url) return {};
    return fmt::format("--server {}: {}", server, why);
}

std::int64_t UnixTicksOf(const char* text) { return platform::DateTime::ParseDefault(text)->UnixTicks(); }

// How far the kept date runs ahead of the device's: a run killed at any frame leaves a date no
// earlier than any its saves hold, at one small write per ten minutes of game time.
constexpr std::int64_t kClockLease = 10 * 60 * platform::kTicksPerSecond;

// The date the folder's last run left (nothing on a fresh folder); a file that cannot be
// trusted is refused with a warning on `out`, and the date starts as on a fresh folder.
std::optional<std::int64_t> ReadDeviceClock(const std::filesystem::path& file, std::ostream& out) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return std::nullopt;
    const auto refuse = [&](const std::string& why) -> std::optional<std::int64_t> {
        out << fmt::format("warning: {}: {}; the device's date starts at {}", file.string(), why, kPlayerStartTime)
            << std::endl;
        return std::nullopt;
    };
    // A date is 20 bytes; a larger file is not read at all.
    if (const auto size = std::filesystem::file_size(file, ec); !ec && size > 64) return refuse("not a date yyyy-MM-dd HH:mm:ss");
    const auto text = platform::ReadFileBytes(file);
    if (!text) return refuse("cannot be read");
    std::string_view t = *text;
    if (!t.empty() && t.back() == '\n') t.remove_suffix(1);
    const auto date = t.size() == 19 ? platform::DateTime::ParseDefault(t) : std::nullopt;
    if (!date) return refuse("not a date yyyy-MM-dd HH:mm:ss");
    if (date->UnixTicks() < UnixTicksOf(kPlayerStartTime) || date->UnixTicks() > UnixTicksOf(kPlayerLatestTime))
        return refuse(fmt::format("{} is not from {} to {}", t, kPlayerStartTime, kPlayerLatestTime));
    return date->UnixTicks();
}

// Keeps the device's date in the persistent folder: ahead of the clock while the run goes on,
// the exact end (to the second above) once it is over. Each write replaces the file whole.
class DeviceClockKeeper {
public:
    DeviceClockKeeper(std::filesystem::path file, const platform::ManualClock& wall, std::ostream& out)
        : file_(std::move(file)), wall_(wall), out_(out) {
        Cover();
    }
    ~DeviceClockKeeper() { Write(wall_.UnixTicks()); }
    DeviceClockKeeper(const DeviceClockKeeper&) = delete;
    DeviceClockKeeper& operator=(const DeviceClockKeeper&) = delete;

    // Before the game sees a date past the kept one, the kept one moves ahead.
    void Cover() {
        if (wall_.UnixTicks() > kept_) Write(wall_.UnixTicks() + kClockLease);
    }

private:
    void Write(std::int64_t ticks) {
        ticks = (ticks + platform::kTicksPerSecond - 1) / platform::kTicksPerSecond * platform::kTicksPerSecond;
        // A refused write is tried again a lease later, not at every frame.
        kept_ = ticks;
        if (const auto status = platform::WriteFileAtomic(file_, platform::DateTime::FromUnixTicks(ticks).ToString() + "\n");
            !status) {
            if (!warned_)
                out_ << "warning: the device's date cannot be kept: " << status.error
                     << " (the next run on the folder may start earlier)" << std::endl;
            warned_ = true;
        }
    }

    std::filesystem::path file_;
    const platform::ManualClock& wall_;
    std::ostream& out_;
    std::int64_t kept_ = std::numeric_limits<std::int64_t>::min();  // the last date written or tried
    bool warned_ = false;
};

}  // namespace

std::string ParseAway(const std::string& text, std::int64_t* seconds) {
    const std::string bad = fmt::format(
        "--away {} is not a duration of whole minutes, hours or days such as 90m, 5h, 2d or 1d12h (at most {}d)", text,
        kMaxAwaySeconds / 86400);
    if (text.empty()) return bad;
    std::int64_t total = 0;
    int lastUnit = 4;  // each unit once, the largest first
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::size_t start = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        if (i == start || i == text.size() || i - start > 9) return bad;
        int unit = 0;
        std::int64_t per = 0;
        switch (text[i]) {
            case 'd': unit = 3, per = 86400; break;
            case 'h': unit = 2, per = 3600; break;
            case 'm': unit = 1, per = 60; break;
            default: return bad;
        }
        if (unit >= lastUnit) return bad;
        lastUnit = unit;
        std::int64_t n = 0;
        std::from_chars(text.data() + start, text.data() + i, n);
        total += n * per;
        if (total > kMaxAwaySeconds) return bad;
    }
    *seconds = total;
    return {};
}

std::string StepError(double step) {
    if (!std::isfinite(step) || step < kMinStep || step > 1)
        return fmt::format("--step {} is not a number of seconds from {} to 1", step, kMinStep);
    return {};
}

std::string ApplyOptions(const GivenOptions& given, PlayerOptions& o) {
    if (!given.frames.empty()) {
        std::int64_t frames = 0;
        const char* end = given.frames.data() + given.frames.size();
        auto [p, ec] = std::from_chars(given.frames.data(), end, frames);
        if (ec != std::errc() || p != end || frames < 1 || frames > kMaxFrames)
            return fmt::format("-n {} is not a number of frames from 1 to {}", given.frames, kMaxFrames);
        o.frames = frames;
    }
    if (!given.step.empty()) {
        double step = 0;
        const char* end = given.step.data() + given.step.size();
        auto [p, ec] = std::from_chars(given.step.data(), end, step);
        if (ec != std::errc() || p != end || !std::isfinite(step) || step < kMinStep || step > 1)
            return fmt::format("--step {} is not a number of seconds from {} to 1", given.step, kMinStep);
        o.step = static_cast<float>(step);
    }
    if (given.away)
        if (std::string error = ParseAway(*given.away, &o.awaySeconds); !error.empty()) return error;
    const bool chapterRun = ModeIs(o.mode, {{"GAME_SCENE", "0"}, {"REPLAY", "6"}});
    if (given.chapter && !chapterRun)
        return "--chapter applies to --mode GAME_SCENE or REPLAY" +
               (o.mode.empty() ? std::string(" (no --mode was given)") : ", not " + o.mode);
    if (given.hell && !chapterRun)
        return "--hell applies to --mode GAME_SCENE or REPLAY" +
               (o.mode.empty() ? std::string(" (no --mode was given)") : ", not " + o.mode);
    if (given.challenge && !ModeIs(o.mode, {{"CHALLENGE", "7"}}))
        return "--challenge applies to --mode CHALLENGE" +
               (o.mode.empty() ? std::string(" (no --mode was given)") : ", not " + o.mode);
    if (std::string error = ServerError(o.server); !error.empty()) return error;
    std::error_code ec;
    if (std::filesystem::exists(o.persistentFolder, ec) && !std::filesystem::is_directory(o.persistentFolder, ec))
        return fmt::format("--persistent {} is a file, not a folder", o.persistentFolder);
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
    if (!std::filesystem::is_directory(options.persistentFolder, ec)) {
        out << fmt::format("error: --persistent {} is not a folder that can be made", options.persistentFolder)
            << std::endl;
        result.exitCode = 2;
        return result;
    }

    platform::WorldOptions wo;
    wo.seed = options.seed;
    // A realistic date, so the configuration rows apply and the account is not stamped 1970;
    // on a folder played before, where its last run left it (and --away later).
    const std::filesystem::path clockFile = std::filesystem::path(options.persistentFolder) / kDeviceClockFile;
    const std::optional<std::int64_t> kept = ReadDeviceClock(clockFile, out);
    const std::int64_t start = kept.value_or(UnixTicksOf(kPlayerStartTime)) + options.awaySeconds * platform::kTicksPerSecond;
    if (start > UnixTicksOf(kPlayerLatestTime)) {
        out << fmt::format("error: --away of {} s after {} would take the device's date past {}", options.awaySeconds,
                           platform::DateTime::FromUnixTicks(kept.value_or(UnixTicksOf(kPlayerStartTime))).ToString(),
                           kPlayerLatestTime)
            << std::endl;
        result.exitCode = 2;
        return result;
    }
    if (kept || options.awaySeconds > 0)
        out << fmt::format("device date {}{}", platform::DateTime::FromUnixTicks(start).ToString(),
                           kept ? " (where the folder's last run left it" +
                                      (options.awaySeconds > 0 ? std::string(", and the time away)") : std::string(")"))
                                : std::string(" (the time away)"))
            << '\n';
    auto wall = std::make_shared<platform::ManualClock>(start);
    wo.wall = wall;
    wo.app.dataPath = options.dataFolder;
    wo.app.persistentDataPath = options.persistentFolder;
    // The app's own data folder sits beside the persistent one, never inside it.
    wo.app.appDataPath = options.persistentFolder + "-appdata";
    wo.app.streamingAssetsPath = QM_STREAMING_ASSETS_DIR;
    wo.app.temporaryCachePath = options.cacheFolder.empty()
                                    ? (std::filesystem::path(options.persistentFolder) / "cache").string()
                                    : options.cacheFolder;
    platform::World world(std::move(wo));
    world.SetVerboseLog(options.verbose);
    // Warnings and errors always; debug lines with -v (the World drops them otherwise); the
    // game's diagnostic log (info lines, written only with --dev-log) with --dev-log or -v.
    world.SetLogSink([&out, &options](platform::LogLevel level, std::string_view text) {
        using L = platform::LogLevel;
        if (level == L::Info && !options.devLog && !options.verbose) return;
        static constexpr const char* kPrefix[] = {"debug: ", "log: ", "warning: ", "error: "};
        out << kPrefix[static_cast<int>(level)] << text << std::endl;  // whole lines, even if the run is cut
    });
    // The outcome as the results popups trace it; the lobby and the frame count settle the rest.
    std::string resultsOutcome;
    PlayerTitle title;
    world.trace().SetEcho([&out, &resultsOutcome, &result, &title](const std::string& line) {
        out << line << std::endl;
        // "[frame] text"
        const std::size_t close = line.find("] ");
        const std::string_view text = std::string_view(line).substr(close == std::string::npos ? 0 : close + 2);
        // The stick takes no press before the room starts; a script's early press would be lost unseen.
        if (text.rfind("input line ", 0) == 0 && text.find(": down ") != std::string_view::npos)
            if (auto* stages = qm::StageManager::_this.get(); stages && !stages->_bStageStart)
                out << "warning: " << text.substr(0, text.find(": down ")) << ": the press came before the room started; "
                    << "the stick takes none until then" << std::endl;
        std::string outcome;
        if (text.rfind("results: clear chapter", 0) == 0) outcome = "cleared";
        else if (text.rfind("results: failure chapter", 0) == 0) outcome = "died";
        else if (text.rfind("results: daily dungeon", 0) == 0 || text.rfind("results: time attack", 0) == 0)
            outcome = "results";
        if (text.rfind("battle: chapter ", 0) == 0) resultsOutcome.clear();  // a new run has no results yet
        if (!outcome.empty()) {
            resultsOutcome = outcome;
            result.runs.push_back(std::move(outcome));
        }
        title.Traced(text);
    });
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
    // The battle scene plays the run the title's walk sets up; alone it has no chapter to play.
    if (options.firstScene == "GameScene") {
        out << "error: scene GameScene needs a battle set-up: play it through the title with --mode GAME_SCENE "
               "--chapter N (or --mode CHALLENGE)"
            << std::endl;
        result.exitCode = 2;
        return result;
    }
    // The title runs the sign-in chain unless a developer walk was asked for.
    const bool signInTitle = options.firstScene == "TitleScene" && options.mode.empty();
    content::title::SetSignInTitle(signInTitle);
    // From here the game may save the date: the folder keeps it from now on.
    DeviceClockKeeper clockKeeper(clockFile, *wall, out);
    AutoPlayer autoPlayer;
    autoPlayer.SetRuns(options.runs >= 0 ? options.runs : options.mode.empty() ? 1 : 0);
    // The development server's clock is the device's: it moves on with the time away at once.
    autoPlayer.SetAway([wall, &title](platform::World& w, double seconds) {
        wall->AdvanceSeconds(seconds);
        title.SyncServerClock(w);
    });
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
    // Nor on a set whose rows do not hang together (the table tool's own check).
    if (auto* tables = qm::JsonDataManager::_this.get(); tables && tables->IsLoaded()) {
        auto issues = qm::CheckTableSet(*qm::JsonDataManager::CurrentTables());
        qm::NameTableFiles(issues, tables->GetTableAssets());
        if (!issues.empty()) {
            out << fmt::format("error: the game data fails its table check ({} faults; qm_table_check lists them all):",
                               issues.size())
                << '\n';
            for (std::size_t i = 0; i < issues.size() && i < 5; ++i) out << "  " << issues[i].ToString() << '\n';
            out.flush();
            result.exitCode = 4;
            return result;
        }
    }
    auto stopSignal = [&] { return options.stopSignal ? options.stopSignal->load() : 0; };
    while (result.frames < options.frames && !world.quitRequested() && !stopSignal() &&
           world.Get<platform::ContentFaults>().empty() &&
           !(options.autoplay && (autoPlayer.finished() || title.Stuck()))) {
        if (signInTitle) title.BeforeFrame(world);
        if (options.autoplay) autoPlayer.BeforeFrame(world);
        if (signInTitle) title.SettleRequests(world);
        wall->AdvanceSeconds(options.step);
        clockKeeper.Cover();
        if (options.beforeStep) options.beforeStep();
        world.Step(options.step);
        if (options.afterStep) options.afterStep();
        ++result.frames;
        title.AfterFrame(world);
        if (options.autoplay) autoPlayer.AfterFrame(world);
    }
    // A scene whose content cannot be used cannot start; the run ends rather than idle in it.
    const bool brokenContent = !world.Get<platform::ContentFaults>().empty();
    if (brokenContent) {
        const auto& faults = world.Get<platform::ContentFaults>().faults();
        out << fmt::format("error: the game content cannot be used ({} faults): {}", faults.size(), faults.front())
            << std::endl;
        result.exitCode = 4;
    }
    result.traceHash = world.trace().Hash();
    // Script events that could not be carried out were reported as errors; the run fails.
    if (scripted && !world.Get<platform::InputQueue>().errors().empty()) result.exitCode = 3;
    if (scripted) {
        // One warning for all the lines the run did not reach (a key line is two events).
        int first = 0, last = 0, lines = 0;
        for (const auto& e : world.Get<platform::InputQueue>().queued()) {
            if (e.line <= 0 || e.line == last) continue;
            if (!first || e.line < first) first = e.line;
            last = std::max(last, e.line);
            ++lines;
        }
        if (lines == 1)
            out << fmt::format("warning: input script {}: line {}: the run ended before this event\n",
                               options.inputScript, first);
        else if (lines > 1)
            out << fmt::format("warning: input script {}: lines {} to {}: the run ended before these {} lines\n",
                               options.inputScript, first, last, lines);
    }
    const std::string popup = title.PopupUp();
    if (!popup.empty()) {
        out << "error: the run ended on the server's popup: " << popup << '\n';
        if (result.exitCode == 0) result.exitCode = 5;
    }
    // The road is the runs it starts from the lobby; a --mode walk is its one chapter.
    const bool road = options.mode.empty();
    const bool guardReached = options.frameGuard && result.frames >= options.frames;
    std::size_t objects = 0;
    world.ForEachObject([&](platform::GameObject*) { ++objects; });
    std::string loaded;
    for (int i = 0; i < scenes.sceneCount(); ++i)
        loaded += (i ? ", " : "") + scenes.GetSceneAt(i)->name();
    const bool inLobby = scenes.GetSceneByName("MainScene") != nullptr;
    if (brokenContent) {
        result.outcome = "broken content";
    } else if (const int signal = stopSignal()) {
        result.outcome = "interrupted";
        result.exitCode = 128 + signal;
    } else if (options.autoplay && title.Stuck() && !popup.empty()) {
        result.outcome = "server popup";
    } else if (guardReached && !(options.autoplay && autoPlayer.finished())) {
        // The unattended road never takes this long: it is stuck somewhere, which is no pass.
        result.outcome = "frame guard";
        out << fmt::format("error: the run did not end within the {}-frame guard (no -n was given)\n", options.frames);
        if (result.exitCode == 0) result.exitCode = 6;
    } else if (!resultsOutcome.empty() && !(road && inLobby)) {
        result.outcome = resultsOutcome;
    } else if (inLobby) {
        result.outcome = "lobby";
    } else if (world.quitRequested()) {
        result.outcome = "quit";
    } else {
        result.outcome = "cut off";
        // The unattended player plays a run to its end; -n stopping it first is not a pass.
        if (options.autoplay && result.exitCode == 0) result.exitCode = 6;
    }
    const std::string runs = road && !result.runs.empty() ? fmt::format(", runs [{}]", fmt::join(result.runs, ", ")) : "";
    out << fmt::format("summary: {}{}, {} frames, {:.3f} s of game time, scenes [{}], {} objects, {} trace lines, trace {:016x}",
                       result.outcome, runs, result.frames, world.time().time, loaded, objects,
                       world.trace().lines().size(), result.traceHash)
        << std::endl;
    world.trace().SetEcho({});  // what the teardown unloads is not part of the run
    return result;
}

}  // namespace app
