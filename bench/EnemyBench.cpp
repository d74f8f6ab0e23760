// Enemies in a room: N walking enemies with navigation agents chasing the player on a mesh,
// per 1/60 s frame (they end up pressing round the player); the same N standing; and a whole
// life cycle (spawn N, one second of chase, kill all, death
// sequences back to the pool) per frame of it. N = 60 and 4 x 60.
#include <benchmark/benchmark.h>

#include <memory>

#include "BenchEnemyRoom.hpp"
#include "battle/EffectManager.hpp"
#include "battle/ItemManager.hpp"
#include "battle/ModeManager.hpp"
#include "battle/Player.hpp"
#include "battle/Stage.hpp"
#include "battle/Stage_Centor.hpp"
#include "battle/StageManager.hpp"
#include "battle_ui/UIManager.hpp"
#include "content/enemies/EnemyTemplates.hpp"
#include "content/enemies/Register.hpp"
#include "enemies/Enemy.hpp"
#include "enemies/EnemyManager.hpp"
#include "foundation/GameDataDefine.hpp"
#include "foundation/core/CoroutineManager.hpp"
#include "foundation/core/PoolManager.hpp"
#include "foundation/lookups/EnemyDataManager.hpp"
#include "foundation/lookups/LookupContext.hpp"
#include "foundation/lookups/StageDataManager.hpp"
#include "foundation/tables/JsonData_Total.hpp"
#include "platform/core/World.hpp"
#include "platform/nav/NavMeshGeometry.hpp"
#include "platform/nav/NavMeshWorld.hpp"
#include "progress/GameDataManager.hpp"
#include "progress/GameInfoManager.hpp"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kSlime = 1001;

struct Room {
    std::unique_ptr<platform::World> world;
    qm::EnemyManager* manager = nullptr;

    explicit Room(float chaseRange = 200) {
        world = bench::NewBattleWorld();

        auto tables = std::make_shared<qm::JsonData_Total>();
        qm::EnemyData row = bench::SlimeRow(kSlime);
        row.Coin_Qty = 5;
        row.Chase_Range = chaseRange;
        platform::GameObject* managers = bench::BuildEnemyChapter(*world, tables, row);
        bench::BuildWaveRoom(*world, managers);

        platform::GameObject* playerGo = world->CreateObject("Player");
        auto* player = playerGo->AddComponent<qm::Player>();
        player->_transTargeting = playerGo;

        manager = world->CreateObject("EnemyManager")->AddComponent<qm::EnemyManager>();
        manager->Init(1, player);
        manager->StartStage(1, 0, static_cast<int>(qm::StageType::WAVE));
        world->Step(kFrame);
    }
    ~Room() {
        world.reset();
        qm::LookupContext::Clear();
        qm::GameDataDefine::Reset();
    }

    void Spawn(int n) {
        manager->_iEnemyCount_TotalCreate += n;
        for (int i = 0; i < n; ++i) manager->CreateSlime();
    }
    void KillAll() {
        for (qm::Enemy* e : manager->GetEnemyList_Enable()) e->UseHp(-1000);
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) world->Step(kFrame);
    }
};

// Steady chase: one frame with N enemies walking at the player.
void BM_EnemyRoomFrame(benchmark::State& state) {
    Room room;
    const int n = static_cast<int>(state.range(0));
    room.Spawn(n);
    room.Steps(60);  // past the appearance, on their way
    for (auto _ : state) room.world->Step(kFrame);
    state.counters["enemies"] = static_cast<double>(room.manager->GetEnemyList_Enable().size());
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_EnemyRoomFrame)->Arg(60)->Arg(240)->Unit(benchmark::kMicrosecond);

// The same room with the enemies standing where they spawned (agents stopped, spread over the
// spawn circle): the enemies' own per-frame cost without the crowd pressing on the player.
void BM_EnemyRoomFrameStanding(benchmark::State& state) {
    Room room(0);
    const int n = static_cast<int>(state.range(0));
    room.Spawn(n);
    room.Steps(60);
    for (auto _ : state) room.world->Step(kFrame);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_EnemyRoomFrameStanding)->Arg(60)->Arg(240)->Unit(benchmark::kMicrosecond);

// A whole life: spawn N, one second of chase, kill all, 1.1 s of death back to the pool;
// reported per frame of the cycle (127 frames) as frame_s.
void BM_EnemySpawnChaseKill(benchmark::State& state) {
    Room room;
    const int n = static_cast<int>(state.range(0));
    constexpr int kFramesPerCycle = 61 + 66;
    for (auto _ : state) {
        room.Spawn(n);
        room.Steps(61);
        room.KillAll();
        room.Steps(66);
    }
    state.counters["frame_s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kFramesPerCycle,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["pooled"] = static_cast<double>(room.manager->_listWaitingEnemy.size());
}
BENCHMARK(BM_EnemySpawnChaseKill)->Arg(60)->Arg(240)->Unit(benchmark::kMillisecond);

}  // namespace
