// The road of `quenmark --autoplay` on a fresh folder, as the README's first command plays it:
// title and sign-in with the in-process development server, the tutorial battle, the lobby,
// chapter 1 from the start button, the lobby again until it is idle. How many times faster than
// real time it runs (game seconds per wall second, target 1000), and where the wall time goes:
// the start-up before the first frame, the World steps of battle, lobby and other frames (title,
// loading), and the time between steps (waiting for the server's replies, the unattended
// player, the trace). Arg 0: the navigation cache in the fresh folder too (a first launch: the
// levels' tiles come from the build's packaged folder); arg 1: the cache kept between runs, as a
// phone keeps its cache.
// BM_RoadFolderOnDiskAgainstMemory plays the same road with its fresh folder on disk (the
// temporary folder) and in memory (/dev/shm), in turns, and reports the one's time over the
// other's: what the disk costs the road (target at most 1.08), and the development server's
// database's share of it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "app/Player.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/core/World.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Counts the trace's lines; the text itself goes nowhere.
struct LineCount : std::streambuf {
    std::int64_t lines = 0;
    int overflow(int ch) override {
        if (ch == '\n') ++lines;
        return ch;
    }
};

struct Road {
    double wall = 0, startUp = 0, between = 0, teardown = 0;
    double battleSteps = 0, lobbySteps = 0, otherSteps = 0;
    std::int64_t frames = 0, battleFrames = 0, lobbyFrames = 0, lines = 0;
    bool ok = false;
};

// The road on a fresh folder under `root`; with `serverRoot`, the development server's database
// (and its log beside it) in a folder of its own there, the rest of the folder under `root`.
Road PlayRoad(bool keepCache, const fs::path& root = fs::temp_directory_path(), const fs::path& serverRoot = {}) {
    const std::string name = "qm_bench_road_" + std::to_string(::getpid());
    const fs::path persistent = root / name;
    // The player keeps the app's own data in a folder beside the persistent one.
    const fs::path appData = persistent.string() + "-appdata";
    const fs::path server = serverRoot.empty() ? fs::path() : serverRoot / (name + "-server");
    fs::remove_all(persistent);
    fs::remove_all(appData);
    if (!server.empty()) {
        fs::remove_all(server);
        fs::create_directories(server);
        fs::create_directories(persistent);
        fs::create_symlink(server / "devserver.db", persistent / "devserver.db");
    }
    app::PlayerOptions o;
    o.dataFolder = (fs::path(QM_SOURCE_DIR) / "content").string();
    o.persistentFolder = persistent.string();
    o.autoplay = true;
    o.frames = app::kRoadFrameCap;
    if (keepCache) o.cacheFolder = (fs::temp_directory_path() / "qm_bench_road_cache").string();
    Road r;
    const Clock::time_point start = Clock::now();
    Clock::time_point stepStart{}, lastEnd{};
    enum class Kind { Battle, Lobby, Other } kind = Kind::Other;
    o.beforeStep = [&] {
        stepStart = Clock::now();
        if (r.frames == 0)
            r.startUp = std::chrono::duration<double>(stepStart - start).count();
        else
            r.between += std::chrono::duration<double>(stepStart - lastEnd).count();
        const platform::SceneManager& scenes = platform::World::current()->scenes();
        kind = scenes.GetSceneByName("GameScene") ? Kind::Battle
               : scenes.GetSceneByName("MainScene") ? Kind::Lobby
                                                     : Kind::Other;
    };
    o.afterStep = [&] {
        lastEnd = Clock::now();
        const double s = std::chrono::duration<double>(lastEnd - stepStart).count();
        ++r.frames;
        switch (kind) {
            case Kind::Battle: r.battleSteps += s, ++r.battleFrames; break;
            case Kind::Lobby: r.lobbySteps += s, ++r.lobbyFrames; break;
            case Kind::Other: r.otherSteps += s; break;
        }
    };
    LineCount lines;
    std::ostream out(&lines);
    const app::PlayerResult result = app::RunPlayer(o, out);
    const Clock::time_point end = Clock::now();
    r.wall = std::chrono::duration<double>(end - start).count();
    r.teardown = std::chrono::duration<double>(end - lastEnd).count();
    r.lines = lines.lines;
    r.ok = result.exitCode == 0 && result.frames == r.frames && r.frames > 0;
    fs::remove_all(persistent);
    fs::remove_all(appData);
    if (!server.empty()) fs::remove_all(server);
    return r;
}

// "x_realtime": game seconds per wall second of the whole process's run (target 1000); the
// rest in milliseconds per run, and the frames of each kind.
void BM_Road(benchmark::State& state) {
    Road sum;
    for (auto _ : state) {
        const Road r = PlayRoad(state.range(0) != 0);
        if (!r.ok) return state.SkipWithError("the road did not play to its end");
        state.SetIterationTime(r.wall);
        sum.wall += r.wall, sum.startUp += r.startUp, sum.between += r.between, sum.teardown += r.teardown;
        sum.battleSteps += r.battleSteps, sum.lobbySteps += r.lobbySteps, sum.otherSteps += r.otherSteps;
        sum.frames = r.frames, sum.battleFrames = r.battleFrames, sum.lobbyFrames = r.lobbyFrames, sum.lines = r.lines;
    }
    const double n = static_cast<double>(state.iterations());
    const double ms = 1000.0 / n;
    state.counters["x_realtime"] = sum.wall > 0 ? static_cast<double>(sum.frames) / 60.0 * n / sum.wall : 0;
    state.counters["frames"] = static_cast<double>(sum.frames);
    state.counters["battle_frames"] = static_cast<double>(sum.battleFrames);
    state.counters["lobby_frames"] = static_cast<double>(sum.lobbyFrames);
    state.counters["trace_lines"] = static_cast<double>(sum.lines);
    state.counters["start_up_ms"] = sum.startUp * ms;
    state.counters["battle_steps_ms"] = sum.battleSteps * ms;
    state.counters["lobby_steps_ms"] = sum.lobbySteps * ms;
    state.counters["other_steps_ms"] = sum.otherSteps * ms;
    state.counters["between_steps_ms"] = sum.between * ms;
    state.counters["teardown_ms"] = sum.teardown * ms;
}
BENCHMARK(BM_Road)->Arg(0)->Arg(1)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// Each iteration plays the road once on each of three fresh folders, in an order that turns
// every time, so all see the same load: on disk (the temporary folder), in memory (/dev/shm),
// and in memory with the development server's database on disk. The ratios are of wall time
// per frame against the road in memory of the same iteration, their median over the iterations
// (a burst of the machine's other work moves one iteration, not the figure): "disk_over_memory"
// the whole folder's cost on disk, "server_disk_over_memory" the server database's share of it.
void BM_RoadFolderOnDiskAgainstMemory(benchmark::State& state) {
    const fs::path disk = fs::temp_directory_path();
    const fs::path memory = "/dev/shm";
    if (!fs::is_directory(memory)) return state.SkipWithError("no /dev/shm");
    struct Place {
        fs::path root, serverRoot;
        double wall = 0;
        std::int64_t frames = 0;
        double Speed() const { return wall > 0 ? static_cast<double>(frames) / 60.0 / wall : 0; }
    };
    Place places[] = {{disk, {}}, {memory, {}}, {memory, disk}};
    std::vector<double> diskRatios, serverRatios;
    int turn = 0;
    for (auto _ : state) {
        Road roads[3];
        for (int k = 0; k < 3; ++k) {
            const int at = (turn + k) % 3;
            roads[at] = PlayRoad(false, places[at].root, places[at].serverRoot);
            if (!roads[at].ok) return state.SkipWithError("the road did not play to its end");
            places[at].wall += roads[at].wall, places[at].frames += roads[at].frames;
        }
        ++turn;
        auto perFrame = [](const Road& r) { return r.wall / static_cast<double>(r.frames); };
        diskRatios.push_back(perFrame(roads[0]) / perFrame(roads[1]));
        serverRatios.push_back(perFrame(roads[2]) / perFrame(roads[1]));
        state.SetIterationTime(roads[0].wall);
    }
    auto median = [](std::vector<double> v) {
        if (v.empty()) return 0.0;
        std::sort(v.begin(), v.end());
        return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    };
    const double n = static_cast<double>(state.iterations());
    state.counters["disk_ms"] = places[0].wall * 1000.0 / n;
    state.counters["memory_ms"] = places[1].wall * 1000.0 / n;
    state.counters["server_disk_ms"] = places[2].wall * 1000.0 / n;
    state.counters["memory_x_realtime"] = places[1].Speed();
    state.counters["disk_over_memory"] = median(diskRatios);
    state.counters["server_disk_over_memory"] = median(serverRatios);
}
BENCHMARK(BM_RoadFolderOnDiskAgainstMemory)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace
