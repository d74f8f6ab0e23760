// Cost of one frame with 100 agents chasing a moving target through a room with pillars.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/World.hpp"
#include "platform/nav/NavMesh.hpp"
#include "platform/nav/NavMeshAgent.hpp"
#include "platform/nav/NavMeshGeometry.hpp"
#include "platform/nav/NavMeshWorld.hpp"

using namespace platform;

namespace {

// The target runs a loop round the room.
struct Runner : Component {
    // Angle in radians, advanced by 0.6 per simulated second. The 1.3 factor on z makes the path a
    // weaving figure rather than a circle, and both coordinates stay within 14 of the centre,
    // inside the floor's 20.
    float phase = 0;
    void Update() override {
        phase += 0.6f * Time::deltaTime();
        transform()->SetPosition({std::cos(phase) * 14.0f, 0, std::sin(phase * 1.3f) * 14.0f});
    }
};

// Re-aims at the target every few frames, as enemies re-plan their chase.
struct Chaser : Component {
    Transform* target = nullptr;
    NavMeshAgent* agent = nullptr;
    int offset = 0;
    // Looks on its own object, so the NavMeshAgent has to be there before Start runs; Update uses
    // the pointer without a null check.
    void Start() override { agent = GetComponent<NavMeshAgent>(); }
    void Update() override {
        // The offset spreads the re-planning over frames: with offsets 0 to 99, 20 agents re-aim
        // in each frame. Offset 7 fires at frame 3, since 10 % 5 is 0.
        if ((Time::frameCount() + offset) % 5 == 0) agent->SetDestination(target->position());
    }
};

void BM_NavChase(benchmark::State& state) {
    World world(WorldOptions{.seed = 11});
    NavMeshGeometry g;
    g.AddFloor(-20, -20, 20, 20);
    // A three by three grid without its middle cell, which gives eight pillars 9 apart and leaves
    // the centre open.
    for (int i = -1; i <= 1; ++i)
        for (int j = -1; j <= 1; ++j)
            if (i != 0 || j != 0) g.AddBox({i * 9.0f, 1, j * 9.0f}, {2, 2, 2});
    if (!NavMesh::Build(g)) {
        state.SkipWithError("navigation mesh build failed");
        return;
    }
    GameObject* target = world.CreateObject("target");
    target->AddComponent<Runner>();
    const int n = static_cast<int>(state.range(0));
    RandomGenerator& rng = world.random();
    for (int i = 0; i < n; ++i) {
        GameObject* go = world.CreateObject("chaser");
        go->transform()->SetPosition({rng.Range(-19.0f, 19.0f), 0, rng.Range(-19.0f, 19.0f)});
        auto* agent = go->AddComponent<NavMeshAgent>();
        agent->SetSpeed(rng.Range(2.5f, 4.5f));
        agent->SetStoppingDistance(1.0f);
        auto* c = go->AddComponent<Chaser>();
        c->target = target->transform();
        c->offset = i;
    }
    std::vector<Transform*> chasers;
    for (Chaser* c : world.FindObjectsOfType<Chaser>()) chasers.push_back(c->transform());
    auto meanGap = [&] {
        float sum = 0;
        for (Transform* t : chasers) sum += math::Distance(t->position(), target->transform()->position());
        return sum / static_cast<float>(chasers.size());
    };
    const float startGap = meanGap();
    // One simulated second of warm-up, untimed, so the first Start calls and first path requests
    // stay out of the measurement.
    for (int i = 0; i < 30; ++i) world.Step(1.0f / 30.0f);
    for (auto _ : state) world.Step(1.0f / 30.0f);
    state.counters["agents"] = world.Get<NavMeshWorld>().agentCount();
    state.counters["startGap"] = startGap;
    // Taken after the timed loop, so the value depends on how many frames the library chose to
    // run.
    state.counters["endGap"] = meanGap();  // the crowd closes in on the target
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NavChase)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
