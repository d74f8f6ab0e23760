// Weighted choice over small and large weight lists, and the game's scheduler stepping many
// routines in one frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "foundation/core/CoroutineManager.hpp"
#include "foundation/core/FunctionManager.hpp"
#include "foundation/core/MicroCoroutine.hpp"
#include "foundation/core/Pool.hpp"
#include "foundation/core/Poolable.hpp"
#include "platform/core/World.hpp"

namespace {

void BM_Choose(benchmark::State& state) {
    platform::WorldOptions o;
    o.seed = 42;
    platform::World w(o);
    std::vector<float> weights(static_cast<size_t>(state.range(0)));
    for (size_t i = 0; i < weights.size(); ++i) weights[i] = 1.0f + static_cast<float>(i % 7);
    for (auto _ : state) benchmark::DoNotOptimize(qm::FunctionManager::Choose(weights));
}
BENCHMARK(BM_Choose)->Arg(10)->Arg(1000);

platform::Routine Forever(int* counter) {
    for (;;) {
        ++*counter;
        co_yield platform::WaitForSeconds{1};
    }
}

// One pass of a runner over n routines that never end.
void BM_RunnerPass(benchmark::State& state) {
    platform::World w;
    qm::MicroCoroutine runner;
    int counter = 0;
    for (int64_t i = 0; i < state.range(0); ++i) runner.AddCoroutine(Forever(&counter));
    for (auto _ : state) runner.Run();
    benchmark::DoNotOptimize(counter);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RunnerPass)->Arg(10000);

// A whole frame of a World whose scheduler holds n routines (20 in runner 1, the rest in 2).
void BM_SchedulerFrame(benchmark::State& state) {
    platform::World w;
    auto* mgr = w.CreateObject("CoroutineManager")->AddComponent<qm::CoroutineManager>();
    int counter = 0;
    for (int64_t i = 0; i < state.range(0); ++i) mgr->StartUpdateCoroutine(Forever(&counter));
    w.Step(1.0f / 60);
    for (auto _ : state) w.Step(1.0f / 60);
    benchmark::DoNotOptimize(counter);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SchedulerFrame)->Arg(10000);

platform::Routine OneStep(int* counter) {
    ++*counter;
    co_yield nullptr;
}

// One pass of a runner in which all of its n routines end (a room clear).
void BM_RunnerPassEndingAll(benchmark::State& state) {
    platform::World w;
    qm::MicroCoroutine runner;
    int counter = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int64_t i = 0; i < state.range(0); ++i) runner.AddCoroutine(OneStep(&counter));
        runner.Run();  // each runs to its yield
        state.ResumeTiming();
        runner.Run();
    }
    benchmark::DoNotOptimize(counter);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RunnerPassEndingAll)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// A room clear: n pooled objects returned one by one, then taken again.
void BM_PoolReturnEachThenTakeAll(benchmark::State& state) {
    platform::World w;
    qm::ComponentPool<qm::Poolable> pool([&w] { return platform::Ref<qm::Poolable>(w.CreateObject("p")->AddComponent<qm::Poolable>()); });
    std::vector<platform::Ref<qm::Poolable>> taken;
    for (int64_t i = 0; i < state.range(0); ++i) taken.push_back(pool.Get());
    for (auto _ : state) {
        for (auto& e : taken) pool.Return(e);
        for (auto& e : taken) e = pool.Get();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PoolReturnEachThenTakeAll)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace
