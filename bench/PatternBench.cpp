// The pattern engine in a room: 60 shooting slimes running their pattern lists (patrol,
// pre-attack, a fan of five, random legs) with 300 enemy projectiles in flight, per 1/60 s frame.
#include <benchmark/benchmark.h>

#include <memory>

#include "BenchEnemyRoom.hpp"
#include "battle/BulletDataManager.hpp"
#include "battle/BulletManager.hpp"
#include "battle/EffectManager.hpp"
#include "battle/ItemManager.hpp"
#include "battle/ModeManager.hpp"
#include "battle/Player.hpp"
#include "battle/Stage.hpp"
#include "battle/Stage_Centor.hpp"
#include "battle/StageManager.hpp"
#include "battle_ui/UIManager.hpp"
#include "content/enemies/EnemyTemplates.hpp"
#include "content/enemies/ProjectileTemplates.hpp"
#include "content/enemies/Register.hpp"
#include "enemies/Enemy.hpp"
#include "enemies/EnemyManager.hpp"
#include "enemy_projectiles/Bullet_Enemy_Parent.hpp"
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
constexpr int kSlime = 1002;  // a shooter: patrol, a fan of five, random legs

struct Room {
    std::unique_ptr<platform::World> world;
    qm::EnemyManager* manager = nullptr;
    qm::BulletManager* bullets = nullptr;

    // Build order matters here: the managers object returned by the chapter builder is what the
    // wave room is built on, and the player must exist before the enemy manager's Init receives
    // it.
    explicit Room(float chaseRange = 200) {
        world = bench::NewBattleWorld();

        auto tables = std::make_shared<qm::JsonData_Total>();
        qm::EnemyData row = bench::WanderingSlimeRow(kSlime, chaseRange);
        row.Coin_Qty = 5;
        platform::GameObject* managers = bench::BuildEnemyChapter(*world, tables, row);
        bench::BuildWaveRoom(*world, managers);
        bullets = world->CreateObject("Bullets")->AddComponent<qm::BulletManager>();
        bullets->gameObject()->AddComponent<qm::BulletDataManager>();
        content::enemies::AddEnemyBullets(*world);
        // Launch asks for this projectile by its number, so it has to be registered before the
        // first launch.
        bench::RegisterEndlessEnemyBullet(*world);

        platform::GameObject* playerGo = world->CreateObject("Player");
        auto* player = playerGo->AddComponent<qm::Player>();
        // The player's own object serves as the point that others target.
        player->_transTargeting = playerGo;

        manager = world->CreateObject("EnemyManager")->AddComponent<qm::EnemyManager>();
        manager->Init(1, player);
        manager->StartStage(1, 0, static_cast<int>(qm::StageType::WAVE));
        // One frame runs before anything is spawned, so the components added above have been
        // stepped once.
        world->Step(kFrame);
    }
    // The world goes first, while the lookups and game data its objects may use still stand. Both
    // of those are reached through static calls and outlive a Room, so they are emptied for the
    // next Room built in the same process.
    ~Room() {
        world.reset();
        qm::LookupContext::Clear();
        qm::GameDataDefine::Reset();
    }

    void Spawn(int n) {
        // Adds to the total instead of setting it, so repeated calls accumulate.
        manager->_iEnemyCount_TotalCreate += n;
        for (int i = 0; i < n; ++i) manager->CreateSlime();
    }
    // n projectiles flying outward from the room's middle.
    void Launch(int n) {
        for (int i = 0; i < n; ++i) {
            qm::Bullet_Enemy_Parent* b = bullets->CreateProjectile_Enemy(bench::kEndlessBulletNo, 1);
            // Spreads the shots evenly over a full turn: with n = 300 they are 1.2 degrees apart,
            // and i = 75 gives 90 degrees. For n = 0 the loop body never runs, so the division is
            // never reached.
            const float a = 360.0f * static_cast<float>(i) / static_cast<float>(n);
            const platform::Vector3 dir = platform::math::AngleAxis(a, platform::math::kUp) * platform::math::kForward;
            b->Init();
            b->gameObject()->SetActive(true);
            // The points at 2 and 30 lie on the same ray from the origin, which keeps the flight
            // straight outward.
            b->SetInfo(dir * 2.0f, dir, dir * 30.0f, nullptr, 10, 0, 0);
            b->MoveStart();
        }
    }
    int Flying() const {
        int n = 0;
        // Empty entries are skipped before the object is touched; the condition adds 1 for an
        // active projectile and 0 otherwise.
        for (const auto& r : bullets->_listProjectile_Enemy) n += r && r->gameObject()->activeSelf();
        return n;
    }
    void KillAll() {
        for (qm::Enemy* e : manager->GetEnemyList_Enable()) e->UseHp(-1000);
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) world->Step(kFrame);
    }
};

void BM_PatternRoomFrame(benchmark::State& state) {
    Room room;
    const int enemies = static_cast<int>(state.range(0));
    const int projectiles = static_cast<int>(state.range(1));
    room.Spawn(enemies);
    // 120 frames are two simulated seconds. Launching comes after them, so the projectiles do not
    // spend that time flying before the measurement starts.
    room.Steps(120);  // past the appearance, into the script
    room.Launch(projectiles);
    for (auto _ : state) room.world->Step(kFrame);
    // Both counters are read once after the loop, so they show the state at the end and not an
    // average.
    state.counters["enemies"] = static_cast<double>(room.manager->GetEnemyList_Enable().size());
    state.counters["projectiles"] = static_cast<double>(room.Flying());
}
// The run without projectiles is the baseline; its difference from the second run is the cost that
// 300 projectiles add.
BENCHMARK(BM_PatternRoomFrame)->Args({60, 0})->Args({60, 300})->Unit(benchmark::kMicrosecond);

}  // namespace
