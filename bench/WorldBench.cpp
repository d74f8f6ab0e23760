// Cost of the World's frame bookkeeping with many objects, routines and delayed calls: each
// grows linearly with what it touches, and a steady frame allocates nothing.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/Component.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/core/World.hpp"
#include "support/AllocationCount.hpp"

using namespace platform;

namespace {

// Each frame does the smallest real update: advance an angle and write it to the transform. With a
// delta of 1/60 s the angle grows by 1.5 degrees a frame.
struct Spinner : Component {
    float angle = 0;
    void Update() override {
        angle += 90.0f * Time::deltaTime();
        transform()->SetLocalEulerAngles({0, angle, 0});
    }
};

// Each resume adds one and suspends again, so the routine never ends by itself. It writes through
// a raw pointer into its component, which must outlive it.
Routine Loop(int* ticks) {
    for (;;) {
        ++*ticks;
        co_yield nullptr;
    }
}

struct Routined : Component {
    int ticks = 0;
    void Start() override { StartCoroutine(Loop(&ticks)); }
};

// Starts its routine as it is made, as pooled battle objects do.
struct RoutinedAtOnce : Component {
    int ticks = 0;
    void Awake() override { StartCoroutine(Loop(&ticks)); }
};

struct Delayed : Component {
    int calls = 0;
    // One method goes under two names, so the two delayed-call benchmarks differ only in name
    // length. The long name has 27 characters, too many for the inline buffer of the common
    // std::string implementations.
    Delayed() {
        RegisterMethod("Tick", &Delayed::Tick);
        RegisterMethod("TickWithAVeryLongMethodName", &Delayed::Tick);
    }
    // The first call is due after 0.01 s, less than one 1/60 s frame, and the period equals the
    // frame time, so about one call per object falls due each frame.
    void Start() override { InvokeRepeating("Tick", 0.01f, 1.0f / 60); }
    void Tick() { ++calls; }
};

struct DelayedLongName : Delayed {
    void Start() override { InvokeRepeating("TickWithAVeryLongMethodName", 0.01f, 1.0f / 60); }
};

// Call this after the timing loop, when the iteration count is final. Rate plus invert gives
// seconds per object: 100 iterations of 1000 objects in 0.005 s is 2e7 per second, inverted 5e-8,
// shown as 50n.
void PerObject(benchmark::State& state) {
    state.counters["ns_per_object"] = benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)),
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetComplexityN(state.range(0));
}

// Steady frames; reports the allocations of one frame.
template <typename T>
void StepWith(benchmark::State& state) {
    World world;
    const auto n = state.range(0);
    for (int64_t i = 0; i < n; ++i) world.CreateObject("o")->AddComponent<T>();
    // Two untimed frames let the Start calls run and buffers grow before the allocation count is
    // taken.
    world.Step(1.0f / 60);
    world.Step(1.0f / 60);
    const auto before = qm::test::Allocations();
    std::int64_t frames = 0;
    for (auto _ : state) {
        world.Step(1.0f / 60);
        ++frames;
    }
    // The right side is evaluated before the map entry is made, so that entry's own allocation is
    // not counted. Dividing as doubles keeps rare ones visible: 1 allocation in 4 frames gives
    // 0.25.
    state.counters["allocs_per_frame"] = static_cast<double>(qm::test::Allocations() - before) / static_cast<double>(frames);
    PerObject(state);
}

void BM_StepUpdates(benchmark::State& s) { StepWith<Spinner>(s); }
void BM_StepRoutines(benchmark::State& s) { StepWith<Routined>(s); }
void BM_StepDelayedCalls(benchmark::State& s) { StepWith<Delayed>(s); }
void BM_StepDelayedCallsLongName(benchmark::State& s) { StepWith<DelayedLongName>(s); }

// Unloading a scene of n objects that each run a routine.
void BM_UnloadSceneWithRoutines(benchmark::State& state) {
    World world;
    const auto n = state.range(0);
    world.scenes().Register("Crowd", [n](World& w, Scene&) {
        for (int64_t i = 0; i < n; ++i) w.CreateObject("o")->AddComponent<Routined>();
    });
    for (auto _ : state) {
        // Building the crowd and its first frame stay untimed. Without that frame Routined::Start
        // would not have run and the unload would have no routines to end.
        state.PauseTiming();
        world.scenes().LoadSceneImmediate("Crowd", LoadSceneMode::Single);
        world.Step(1.0f / 60);  // the routines start
        state.ResumeTiming();
        world.scenes().LoadSceneImmediate("", LoadSceneMode::Single);
    }
    PerObject(state);
}

// Making n objects that start a routine as they are made.
void BM_CreateObjectsStartingRoutines(benchmark::State& state) {
    World world;
    const auto n = state.range(0);
    for (auto _ : state) {
        for (int64_t i = 0; i < n; ++i) world.CreateObject("o")->AddComponent<RoutinedAtOnce>();
        // Emptying the world is untimed but needed, or each iteration would add n more objects to
        // those before.
        state.PauseTiming();
        world.scenes().LoadSceneImmediate("", LoadSceneMode::Single);
        world.Step(1.0f / 60);
        state.ResumeTiming();
    }
    PerObject(state);
}

// Destroying n objects one by one in a frame, each with a routine and a delayed call.
void BM_DestroyObjectsWithRoutinesAndCalls(benchmark::State& state) {
    World world;
    const auto n = state.range(0);
    std::vector<GameObject*> objects;
    for (auto _ : state) {
        state.PauseTiming();
        objects.clear();
        for (int64_t i = 0; i < n; ++i) {
            GameObject* go = world.CreateObject("o");
            // The 10 s delay far outlasts the single 1/60 s frame before destruction, so the call
            // is still pending when its object goes.
            go->AddComponent<RoutinedAtOnce>()->Invoke("Missing", 10);
            objects.push_back(go);
        }
        world.Step(1.0f / 60);
        state.ResumeTiming();
        for (GameObject* go : objects) world.Destroy(go);
        // This frame is timed too, so work that Destroy leaves for the frame is counted.
        world.Step(1.0f / 60);
    }
    PerObject(state);
}

// Each size is four times the one before: under linear cost the total time quadruples while
// ns_per_object stays flat.
constexpr int64_t kSmall = 1000, kMedium = 4000, kLarge = 16000;

}  // namespace

BENCHMARK(BM_StepUpdates)->Arg(kSmall)->Arg(kMedium)->Arg(kLarge)->Complexity(benchmark::oN);
BENCHMARK(BM_StepRoutines)->Arg(kSmall)->Arg(kMedium)->Arg(kLarge)->Complexity(benchmark::oN);
BENCHMARK(BM_StepDelayedCalls)->Arg(kSmall)->Arg(kMedium)->Arg(kLarge)->Complexity(benchmark::oN);
BENCHMARK(BM_StepDelayedCallsLongName)->Arg(kSmall)->Arg(kMedium)->Arg(kLarge)->Complexity(benchmark::oN);
BENCHMARK(BM_UnloadSceneWithRoutines)->Arg(kSmall)->Arg(kMedium)->Arg(kLarge)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_CreateObjectsStartingRoutines)->Arg(kSmall)->Arg(kMedium)->Arg(kLarge)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_DestroyObjectsWithRoutinesAndCalls)->Arg(kSmall)->Arg(kMedium)->Arg(kLarge)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
