// Cost of one 1/60 s frame of a battle room with the battle's 0.02 s physics step: enemies
// that walk the navigation mesh with an animator and three trigger relays each, enemy
// projectiles and player projectiles that move every frame. Range 1 is a room of 60
// enemies, 300 enemy and 100 player projectiles; range 4 has four times of each in four
// times the floor, so the density stays the same. `allocs` counts heap allocations per frame.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>

#include "platform/anim/Animator.hpp"
#include "platform/anim/AnimatorController.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/World.hpp"
#include "platform/nav/NavMesh.hpp"
#include "platform/nav/NavMeshAgent.hpp"
#include "platform/nav/NavMeshGeometry.hpp"
#include "platform/physics/CapsuleCollider.hpp"
#include "platform/physics/Layers.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/physics/SphereCollider.hpp"

// The counting allocator pairs malloc with free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<long long> g_allocs{0};
}

void* operator new(std::size_t n) {
    g_allocs.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

using namespace platform;

namespace {

constexpr int kEnemy = 10, kEnemyBullet = 11, kPlayer = 12, kPlayerBullet = 13;

// Walks to a new point near its home every 30 frames (so the crowd keeps its density as the
// room grows), and keeps its animator's state.
struct Chaser : Component {
    Vector3 home{0, 0, 0};
    NavMeshAgent* agent = nullptr;
    Animator* animator = nullptr;
    int offset = 0, steps = 0;
    Chaser() { RegisterMethod("Step", &Chaser::Step); }
    void Step() { ++steps; }
    void Start() override {
        agent = GetComponent<NavMeshAgent>();
        animator = GetComponent<Animator>();
    }
    void Update() override {
        if ((Time::frameCount() + offset) % 30 == 0) {
            RandomGenerator& rng = world().random();
            agent->SetDestination(home + Vector3(rng.Range(-4.0f, 4.0f), 0, rng.Range(-4.0f, 4.0f)));
        }
        animator->SetInteger("iState", agent->remainingDistance() > 1 ? 1 : 0);
    }
};

// A relay: reports contacts with what its tag cares about.
struct Relay : Component {
    int hits = 0;
    void OnTriggerEnter(Collider* other) override {
        if (other->CompareTag("Player") || other->CompareTag("PlayerBullet")) ++hits;
    }
};

// Flies straight and wraps round the room, as a stream of fire would.
struct Projectile : Component {
    Vector3 velocity{0, 0, 0};
    float half = 20;
    int hits = 0;
    void Update() override {
        Vector3 p = transform()->position() + velocity * Time::deltaTime();
        if (p.x > half) p.x -= 2 * half;
        if (p.x < -half) p.x += 2 * half;
        if (p.z > half) p.z -= 2 * half;
        if (p.z < -half) p.z += 2 * half;
        transform()->SetPosition(p);
    }
    void OnTriggerEnter(Collider* other) override {
        if (other->CompareTag("Enemy") || other->CompareTag("Player")) ++hits;
    }
};

std::shared_ptr<const AnimatorController> EnemyController() {
    auto c = std::make_shared<AnimatorController>();
    c->name = "Enemy";
    c->parameters.push_back({"iState", AnimatorParameterType::Int});
    c->clips.push_back({"Idle", 1.0f, true, {}});
    c->clips.push_back({"Walk", 0.8f, true, {{0.4f, "Step", {}}}});
    AnimatorLayer layer;
    layer.name = "Base";
    layer.states.push_back({"Idle", 0});
    layer.states.push_back({"Walk", 1});
    layer.transitions.push_back({0, 1, {{0, AnimatorConditionMode::Equals, 1}}});
    layer.transitions.push_back({1, 0, {{0, AnimatorConditionMode::Equals, 0}}});
    c->layers.push_back(layer);
    return c;
}

void BM_BattleRoomFrame(benchmark::State& state) {
    const int k = static_cast<int>(state.range(0));
    const float half = 20.0f * std::sqrt(static_cast<float>(k));
    World world(WorldOptions{.seed = 5});
    world.SetFixedDeltaTime(0.02f);
    Layers& layers = world.Get<Layers>();
    layers.Define(kEnemy, "Enemy");
    layers.Define(kEnemyBullet, "EnemyBullet");
    layers.Define(kPlayer, "Player");
    layers.Define(kPlayerBullet, "PlayerBullet");
    // What the battle's layer table asks: bullets meet only the other side.
    Physics::IgnoreLayerCollision(kEnemy, kEnemyBullet);
    Physics::IgnoreLayerCollision(kEnemyBullet, kEnemyBullet);
    Physics::IgnoreLayerCollision(kPlayerBullet, kPlayerBullet);
    Physics::IgnoreLayerCollision(kPlayerBullet, kEnemyBullet);
    Physics::IgnoreLayerCollision(kPlayerBullet, kPlayer);
    Physics::IgnoreLayerCollision(kEnemy, kEnemy);

    NavMeshGeometry g;
    g.AddFloor(-half - 1, -half - 1, half + 1, half + 1);
    // Pillars on a 10-unit checkerboard: as many per square unit in every room.
    const int cells = static_cast<int>(2 * half / 10);
    for (int i = 0; i < cells; ++i)
        for (int j = 0; j < cells; ++j)
            if ((i + j) % 2 == 0) g.AddBox({-half + 5 + 10.0f * i, 1, -half + 5 + 10.0f * j}, {1.5f, 2, 1.5f});
    NavMeshBuildSettings settings;
    settings.maxAgents = 60 * k + 8;
    if (!NavMesh::Build(g, settings)) {
        state.SkipWithError("navigation mesh build failed");
        return;
    }
    GameObject* player = world.CreateObject("player");
    player->SetTag("Player");
    player->SetLayer(kPlayer);
    player->AddComponent<CapsuleCollider>()->SetIsTrigger(true);

    auto controller = EnemyController();
    RandomGenerator& rng = world.random();
    auto anywhere = [&] { return Vector3(rng.Range(-half, half), 0, rng.Range(-half, half)); };
    for (int i = 0; i < 60 * k; ++i) {
        GameObject* enemy = world.CreateObject("enemy");
        enemy->AddComponent<Rigidbody>();
        Vector3 home = anywhere();
        enemy->transform()->SetPosition(home);
        auto* agent = enemy->AddComponent<NavMeshAgent>();
        agent->SetSpeed(rng.Range(1.5f, 3.5f));
        agent->SetStoppingDistance(1.5f);
        enemy->AddComponent<Animator>()->SetController(controller);
        auto* chase = enemy->AddComponent<Chaser>();
        chase->home = home;
        chase->offset = i;
        const char* tags[] = {"Enemy", "Untagged", "Untagged"};
        for (int r = 0; r < 3; ++r) {
            GameObject* relay = world.CreateObject("relay", enemy->transform());
            relay->SetLayer(kEnemy);
            relay->SetTag(tags[r]);
            relay->transform()->SetLocalPosition({0, 0.5f, 0});
            if (r == 1) {
                auto* body = relay->AddComponent<CapsuleCollider>();
                body->SetIsTrigger(true);
            } else {
                auto* s = relay->AddComponent<SphereCollider>();
                s->SetIsTrigger(true);
                s->SetRadius(r == 0 ? 0.6f : 0.9f);
            }
            relay->AddComponent<Relay>();
        }
    }
    auto shoot = [&](int n, int layer, const char* tag) {
        for (int i = 0; i < n; ++i) {
            GameObject* b = world.CreateObject("bullet");
            b->SetLayer(layer);
            b->SetTag(tag);
            b->transform()->SetPosition(anywhere() + Vector3(0, 0.5f, 0));
            auto* s = b->AddComponent<SphereCollider>();
            s->SetIsTrigger(true);
            s->SetRadius(0.25f);
            auto* p = b->AddComponent<Projectile>();
            float a = rng.Range(0.0f, 6.283f);
            p->velocity = Vector3(std::cos(a), 0, std::sin(a)) * rng.Range(4.0f, 9.0f);
            p->half = half;
        }
    };
    shoot(300 * k, kEnemyBullet, "EnemyBullet");
    shoot(100 * k, kPlayerBullet, "PlayerBullet");

    for (int i = 0; i < 120; ++i) world.Step(1.0f / 60);  // warm: paths planned, lists grown
    long long before = g_allocs.load();
    for (auto _ : state) world.Step(1.0f / 60);
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(g_allocs.load() - before) /
                                                  static_cast<double>(state.iterations()));
    state.counters["colliders"] = world.Get<PhysicsWorld>().colliderCount();
    state.counters["pairs"] = world.Get<PhysicsWorld>().contactCount();
}
BENCHMARK(BM_BattleRoomFrame)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMicrosecond);

}  // namespace
