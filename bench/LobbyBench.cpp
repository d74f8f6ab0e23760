// The lobby: what a steady lobby frame allocates (target: nothing), and the road of a new account
// (title, tutorial battle, lobby, chapter 1, lobby) played by the unattended player, in game
// seconds per wall second (target 1000).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <sstream>

#include "app/Player.hpp"
#include "battle_ui/TutorialManager.hpp"
#include "content/ContentRegistry.hpp"
#include "content/scenes/Scenes.hpp"
#include "content/title/TitleScreens.hpp"
#include "lobby/MainSceneManager.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/core/World.hpp"
#include "support/AllocationCount.hpp"

namespace {

namespace fs = std::filesystem;
constexpr float kFrame = 1.0f / 60.0f;

// A lobby walk (the local development account) stepped until its start-up chain is done and its
// tutorial text is read; then each iteration is one frame of the idle lobby.
void BM_LobbyFrame(benchmark::State& state) {
    const fs::path persistent = fs::temp_directory_path() / ("qm_bench_lobby_" + std::to_string(::getpid()));
    fs::remove_all(persistent);
    {
        platform::WorldOptions o;
        o.seed = 1;
        o.app.dataPath = (fs::path(QM_SOURCE_DIR) / "content").string();
        o.app.persistentDataPath = persistent.string();
        platform::World world(std::move(o));
        content::RegisterAll(world);
        content::title::SetSignInTitle(false);
        std::string error;
        if (!content::scenes::SetSceneWalk("MAIN_SCENE_TITLE", 1, "", &error)) return state.SkipWithError(error.c_str());
        world.scenes().LoadSceneImmediate("TitleScene");
        for (int i = 0; i < 2000; ++i) {
            world.Step(kFrame);
            const auto* lobby = qm::MainSceneManager::_this.get();
            if (lobby && lobby->_bChainDone) break;
        }
        // Read through the lobby's tutorial text, as the player does.
        for (int i = 0; i < 600 && qm::TutorialManager::_this && qm::TutorialManager::_this->_bPlay; ++i) {
            qm::TutorialManager::_this->BtnSkipMain();
            for (int f = 0; f < 60; ++f) world.Step(kFrame);
        }
        if (!qm::MainSceneManager::_this) return state.SkipWithError("the lobby did not start");
        for (int i = 0; i < 600; ++i) world.Step(kFrame);  // past the rolling numbers and toasts
        std::uint64_t allocations = 0;
        for (auto _ : state) {
            const std::uint64_t before = qm::test::Allocations();
            world.Step(kFrame);
            allocations += qm::test::Allocations() - before;
        }
        state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
        content::scenes::ClearSceneWalk();
    }
    fs::remove_all(persistent);
}
BENCHMARK(BM_LobbyFrame)->Iterations(3000);

// The road: "x_realtime" game seconds per wall second from the title to the idle lobby.
void BM_Road(benchmark::State& state) {
    double game = 0, wall = 0;
    for (auto _ : state) {
        const fs::path persistent = fs::temp_directory_path() / ("qm_bench_road_" + std::to_string(::getpid()));
        fs::remove_all(persistent);
        app::PlayerOptions o;
        o.dataFolder = (fs::path(QM_SOURCE_DIR) / "content").string();
        o.persistentFolder = persistent.string();
        o.autoplay = true;
        o.frames = app::kRoadFrameCap;
        std::ostringstream out;
        const auto start = std::chrono::steady_clock::now();
        const app::PlayerResult r = app::RunPlayer(o, out);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        fs::remove_all(persistent);
        if (r.exitCode != 0 || out.str().find("autoplay: lobby idle after 1 run(s)") == std::string::npos)
            return state.SkipWithError("the road did not reach the idle lobby");
        state.SetIterationTime(seconds);
        game += static_cast<double>(r.frames) / 60.0;
        wall += seconds;
    }
    state.counters["game_s"] = game / static_cast<double>(state.iterations());
    state.counters["x_realtime"] = wall > 0 ? game / wall : 0;
}
BENCHMARK(BM_Road)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace
