// Weapons and damage rules in a room: 60 standing targets, 100 player projectiles kept in flight
// (each one relaunched from the player toward a target when it ends), and 300 enemy projectile
// hits on the player per frame through the counted-hit rule (the player's invincibility is
// cleared every frame so each frame's first hit is counted in full). Reported per 1/60 s frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "BenchEnemyRoom.hpp"
#include "battle/BulletManager.hpp"
#include "battle/Bullet_Player.hpp"
#include "battle/CollisionManager.hpp"
#include "battle/EffectManager.hpp"
#include "battle/EpicOptionManager.hpp"
#include "battle/ItemManager.hpp"
#include "battle/ModeManager.hpp"
#include "battle/Player.hpp"
#include "battle/PlayerStat.hpp"
#include "battle/Stage.hpp"
#include "battle/Stage_Centor.hpp"
#include "battle/StageManager.hpp"
#include "battle_ui/UIManager.hpp"
#include "content/battle/weapons/WeaponContent.hpp"
#include "content/enemies/EnemyTemplates.hpp"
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
#include "platform/core/Transform.hpp"
#include "platform/core/World.hpp"
#include "platform/nav/NavMeshAgent.hpp"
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
    qm::Player* player = nullptr;
    qm::CollisionManager* rules = nullptr;
    // Borrowed pointers, made once in the constructor and reused every frame. They are valid only
    // as long as the world is.
    std::vector<qm::Bullet_Player_Parent*> bullets;
    std::vector<qm::Bullet_Enemy_Parent*> enemyShots;

    Room() {
        world = bench::NewBattleWorld();

        auto tables = std::make_shared<qm::JsonData_Total>();
        qm::EnemyData row = bench::SlimeRow(kSlime);
        // Large enough that the targets outlast the run, which keeps the load the same from frame
        // to frame.
        row.HP = 1'000'000'000;
        row.Chase_Range = 0;  // standing targets
        platform::GameObject* managers = bench::BuildEnemyChapter(*world, tables, row);
        bench::BuildWaveRoom(*world, managers);
        managers->AddComponent<qm::EpicOptionManager>();
        rules = managers->AddComponent<qm::CollisionManager>();

        player = bench::SturdyPlayer(*world, 10);

        manager = world->CreateObject("EnemyManager")->AddComponent<qm::EnemyManager>();
        manager->Init(1, player);
        manager->StartStage(1, 0, static_cast<int>(qm::StageType::WAVE));
        // The weapon managers come before the projectile loop below, which reads
        // BulletManager::_this.
        content::battle::AddWeaponManagers(*world);
        rules->Init();
        rules->_player = player;
        world->Step(kFrame);

        manager->_iEnemyCount_TotalCreate += 60;
        for (int i = 0; i < 60; ++i) manager->CreateSlime();
        // One simulated second passes before the enabled enemies are listed and moved.
        for (int i = 0; i < 60; ++i) world->Step(kFrame);
        int k = 0;
        for (qm::Enemy* e : manager->GetEnemyList_Enable()) {
            // The agent is switched off before the enemy is placed by hand, so navigation does not
            // steer it off the ring. Enemies without an agent are placed all the same.
            if (auto* navi = e->_navi.get()) navi->SetEnabled(false);
            // A ring 12 m out, so every shot flies about half a second.
            const float a = 6.2831853f * static_cast<float>(k++) / 60.0f;
            e->transform()->SetPosition({12 * std::cos(a), 0, 12 * std::sin(a)});
        }
        for (int i = 0; i < 100; ++i)
            bullets.push_back(qm::BulletManager::_this->CreateProjectile(qm::Equip_WeaponBullet::AR));
        for (int i = 0; i < 300; ++i) {
            // These shots are never launched here; Frame only hands them to the collision rule, so
            // each can hit again in every frame.
            auto* shot = world->CreateObject("EnemyShot")->AddComponent<qm::Bullet_Enemy_Parent>();
            shot->_iPower = 5;
            enemyShots.push_back(shot);
        }
    }
    ~Room() {
        world.reset();
        qm::LookupContext::Clear();
        qm::GameDataDefine::Reset();
    }

    // Relaunches the projectiles that have ended, applies the enemy hits directly through the
    // rule, then steps the world once.
    void Frame() {
        const std::vector<qm::Enemy*> targets = manager->GetEnemyList_Enable();
        // Advances only when a projectile is relaunched, so three idle ones in a frame go to
        // targets 0, 1 and 2. With 60 targets the 61st relaunch wraps round to target 0.
        size_t next = 0;
        for (qm::Bullet_Player_Parent* b : bullets) {
            // An active projectile is still in flight and is left alone. The check for an empty
            // list also protects the modulo below from a zero divisor.
            if (b->gameObject()->activeSelf() || targets.empty()) continue;
            const platform::Vector3 to = targets[next++ % targets.size()]->transform()->position();
            // Placed before activation, so the projectile does not come alive where its last
            // flight ended.
            b->SetPosition({0, 1, 0});
            b->gameObject()->SetActive(true);
            b->SetPlayerBulletData(qm::Equip_Weapon::AR, 10, 1, 0, 22, 0, 0);
            b->Init();
            // Set again after Init, so the flight starts from this point whatever Init does to the
            // position.
            b->SetPosition({0, 1, 0});
            // Dropping y keeps the shot level at height 1. The launch point has x and z of 0, so
            // the target's own x and z already are the direction.
            b->SetRotationForDir(platform::Vector3(to.x, 0, to.z));
        }
        // Cleared once before the loop, not inside it: clearing it per shot would remove the
        // invincibility between hits of the same frame.
        player->_bInvincible = false;
        for (qm::Bullet_Enemy_Parent* shot : enemyShots) rules->CollisionEnemyBulletToPlayer(shot);
        world->Step(kFrame);
    }
};

void BM_WeaponsAndDamageFrame(benchmark::State& state) {
    Room room;
    // A second of full frames brings the projectiles into steady circulation before timing.
    for (int i = 0; i < 60; ++i) room.Frame();
    const int hitsBefore = room.rules->_iEnemyHits;
    for (auto _ : state) room.Frame();
    // Subtracting the earlier count leaves out the warm-up hits. For example, 15000 new hits over
    // 50 iterations report 300 per frame.
    state.counters["enemy_hits_per_frame"] =
        static_cast<double>(room.rules->_iEnemyHits - hitsBefore) / static_cast<double>(state.iterations());
    // A running total that includes the warm-up frames, unlike the per-frame figure above.
    state.counters["player_hits"] = static_cast<double>(room.rules->_iPlayerHits);
    state.counters["targets"] = static_cast<double>(room.manager->GetEnemyList_Enable().size());
}
BENCHMARK(BM_WeaponsAndDamageFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
