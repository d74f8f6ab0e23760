// Cost of one fixed step with moving trigger spheres among walls and 100 raycasts.
#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/core/Component.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/SphereCollider.hpp"

using namespace platform;

namespace {

// Circles about its start at its own rate, as projectiles and enemies sweep a room.
struct Mover : Component {
    Vector3 origin{0, 0, 0};
    float phase = 0, rate = 1, radius = 3;
    int contacts = 0;
    void FixedUpdate() override {
        phase += rate * Time::fixedDeltaTime();
        transform()->SetPosition(origin + Vector3(std::cos(phase), 0, std::sin(phase)) * radius);
    }
    void OnTriggerEnter(Collider*) override { ++contacts; }
};

// Casts rays fanned around the room each fixed step, against walls and enemy targets.
struct Caster : Component {
    int rays = 100, hits = 0, mask = 0;
    void Start() override { mask = LayerMask::GetMask({"Wall", "EnemyTarget"}); }
    void FixedUpdate() override {
        RaycastHit hit;
        for (int i = 0; i < rays; ++i) {
            float a = static_cast<float>(i) * 0.0628f + static_cast<float>(Time::frameCount()) * 0.01f;
            if (Physics::Raycast({0, 0.5f, 0}, {std::cos(a), 0, std::sin(a)}, hit, 60.0f, mask)) ++hits;
        }
    }
};

void BM_PhysicsStep(benchmark::State& state) {
    // Range 0 movers in a room whose floor grows with them (500 in a 50 x 50 room), so the
    // density, and the pairs per mover, stay the same.
    const float half = 25.0f * std::sqrt(static_cast<float>(state.range(0)) / 500.0f);
    World world(WorldOptions{.seed = 7});
    world.SetFixedDeltaTime(0.02f);
    Layers& layers = world.Get<Layers>();
    layers.Define(9, "Wall");
    layers.Define(10, "EnemyTarget");
    const int movers = static_cast<int>(state.range(0));
    for (int i = 0; i < 4; ++i) {
        GameObject* wall = world.CreateObject("wall");
        wall->SetLayer(9);
        float s = i < 2 ? 1.0f : -1.0f;
        wall->transform()->SetPosition(i % 2 == 0 ? Vector3(half * s, 0, 0) : Vector3(0, 0, half * s));
        wall->AddComponent<BoxCollider>()->SetSize(i % 2 == 0 ? Vector3(1, 4, 2 * half) : Vector3(2 * half, 4, 1));
    }
    RandomGenerator& rng = world.random();
    for (int i = 0; i < movers; ++i) {
        GameObject* go = world.CreateObject("mover");
        go->SetLayer(10);
        auto* m = go->AddComponent<Mover>();
        m->origin = {rng.Range(-0.8f, 0.8f) * half, 0, rng.Range(-0.8f, 0.8f) * half};
        m->phase = rng.Range(0.0f, 6.28f);
        m->rate = rng.Range(0.5f, 3.0f);
        auto* s = go->AddComponent<SphereCollider>();
        s->SetIsTrigger(true);
        s->SetRadius(rng.Range(0.3f, 1.0f));
    }
    world.CreateObject("caster")->AddComponent<Caster>();
    world.Step(0.02f);
    for (auto _ : state) world.Step(0.02f);
    state.counters["pairs"] = world.Get<PhysicsWorld>().contactCount();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PhysicsStep)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMicrosecond);

}  // namespace
