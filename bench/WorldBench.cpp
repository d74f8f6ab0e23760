// Cost of one frame of the World with many objects, routines and delayed calls.
#include <benchmark/benchmark.h>

#include "platform/core/Component.hpp"
#include "platform/core/World.hpp"

using namespace platform;

namespace {

struct Spinner : Component {
    float angle = 0;
    void Update() override {
        angle += 90.0f * Time::deltaTime();
        transform()->SetLocalEulerAngles({0, angle, 0});
    }
};

struct Routined : Component {
    static Routine Loop(Routined* self) {
        for (;;) {
            self->ticks++;
            co_yield nullptr;
        }
    }
    int ticks = 0;
    void Start() override { StartCoroutine(Loop(this)); }
};

struct Delayed : Component {
    int calls = 0;
    Delayed() { RegisterMethod("Tick", &Delayed::Tick); }
    void Start() override { InvokeRepeating("Tick", 0.01f, 1.0f / 60.0f); }
    void Tick() { ++calls; }
};

template <typename T>
void StepWith(benchmark::State& state) {
    World world;
    const auto n = state.range(0);
    for (int64_t i = 0; i < n; ++i) world.CreateObject("o")->AddComponent<T>();
    world.Step(1.0f / 60);
    for (auto _ : state) world.Step(1.0f / 60);
    state.counters["ns_per_object_frame"] =
        benchmark::Counter(static_cast<double>(state.iterations() * n), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetComplexityN(n);
}

void BM_StepUpdates(benchmark::State& s) { StepWith<Spinner>(s); }
void BM_StepRoutines(benchmark::State& s) { StepWith<Routined>(s); }
void BM_StepDelayedCalls(benchmark::State& s) { StepWith<Delayed>(s); }

}  // namespace

BENCHMARK(BM_StepUpdates)->Arg(1000)->Arg(10000)->Complexity(benchmark::oN);
BENCHMARK(BM_StepRoutines)->Arg(1000)->Arg(10000)->Complexity(benchmark::oN);
BENCHMARK(BM_StepDelayedCalls)->Arg(1000)->Arg(10000)->Complexity(benchmark::oN);
