// Cost of building each level scene of the content: the rooms' objects and colliders from the
// level data and the navigation mesh of their geometry (what loading a battle level costs).
#include <benchmark/benchmark.h>

#include <string>

#include "content/battle/BattleLayers.hpp"
#include "content/battle/LevelData.hpp"
#include "content/battle/LevelScenes.hpp"
#include "content/battle/RoomBuilder.hpp"
#include "platform/core/World.hpp"

namespace {

void BM_BuildLevelScene(benchmark::State& state, const std::string& scene) {
    for (auto _ : state) {
        state.PauseTiming();
        platform::WorldOptions o;
        o.app.dataPath = std::string(QM_SOURCE_DIR) + "/content";
        auto world = std::make_unique<platform::World>(std::move(o));
        content::battle::DefineBattleLayers(*world);
        state.ResumeTiming();
        if (!content::battle::BuildLevelScene(*world, scene)) state.SkipWithError("level not built");
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
}

// The room check alone (what the build spends before making objects), on the largest level.
void BM_CheckLevel(benchmark::State& state) {
    platform::WorldOptions o;
    o.app.dataPath = std::string(QM_SOURCE_DIR) + "/content";
    platform::World world(std::move(o));
    auto level = content::battle::LoadLevel(world, "LevelBuild_5chapter_re", nullptr);
    if (!level) return state.SkipWithError("level missing");
    for (auto _ : state) benchmark::DoNotOptimize(content::battle::CheckLevel(*level));
}
BENCHMARK(BM_CheckLevel)->Unit(benchmark::kMillisecond);

const bool registered = [] {
    for (const auto& scene : content::battle::LevelSceneNames())
        benchmark::RegisterBenchmark(("BM_BuildLevelScene/" + scene).c_str(), [scene](benchmark::State& s) {
            BM_BuildLevelScene(s, scene);
        })->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
