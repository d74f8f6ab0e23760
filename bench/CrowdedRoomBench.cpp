// A crowded room, per 1/60 s frame of game and engine work: k x 60 slimes on the pattern engine
// (patrol, chase, a fan of five, random legs), k x 300 enemy projectiles and k x 100 player
// projectiles kept in flight, k x 20 relic damage zones (void spheres) opened again on the
// rings of slimes as they close, the drone the chapter walk equips, physics and navigation.
// k = 1 is the target load, k = 2 and 4 tell whether the cost stays linear.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "BenchEnemyRoom.hpp"
#include "abilities/Drone.hpp"
#include "abilities/DroneKinds.hpp"
#include "abilities/Relic.hpp"
#include "abilities/RelicManager.hpp"
#include "battle/BulletDataManager.hpp"
#include "battle/BulletManager.hpp"
#include "battle/Bullet_Player_Parent.hpp"
#include "battle/CollisionManager.hpp"
#include "battle/EpicOptionManager.hpp"
#include "battle/Player.hpp"
#include "battle/PlayerManager.hpp"
#include "battle/PlayerStat.hpp"
#include "content/abilities/DroneTemplates.hpp"
#include "content/abilities/Register.hpp"
#include "content/abilities/RelicFieldTemplates.hpp"
#include "content/battle/weapons/WeaponContent.hpp"
#include "content/enemies/ProjectileTemplates.hpp"
#include "content/enemies/Register.hpp"
#include "enemies/Enemy.hpp"
#include "enemies/EnemyManager.hpp"
#include "enemy_projectiles/Bullet_Enemy_Parent.hpp"
#include "foundation/GameDataDefine.hpp"
#include "foundation/lookups/LookupContext.hpp"
#include "foundation/tables/JsonData_Total.hpp"
#include "platform/core/Transform.hpp"
#include "platform/core/World.hpp"
#include "platform/nav/NavMeshAgent.hpp"
#include "platform/physics/PhysicsWorld.hpp"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kSlime = 1002;  // a shooter

struct Crowd {
    std::unique_ptr<platform::World> world;
    qm::EnemyManager* manager = nullptr;
    qm::BulletManager* bullets = nullptr;
    qm::Player* player = nullptr;
    qm::CollisionManager* rules = nullptr;
    std::vector<qm::Bullet_Player_Parent*> shots;
    std::vector<qm::Bullet_Enemy_Parent*> enemyShots;
    qm::RelicManager* relics = nullptr;
    std::vector<qm::Relic*> zones;
    qm::Drone* drone = nullptr;

    explicit Crowd(int k) {
        world = bench::NewBattleWorld();
        auto tables = std::make_shared<qm::JsonData_Total>();
        // They patrol round their spawn area 20 m out, so shots fly a while.
        qm::EnemyData row = bench::WanderingSlimeRow(kSlime, 0);
        row.HP = 1'000'000'000;  // the crowd stays for the whole measure
        platform::GameObject* managers = bench::BuildEnemyChapter(*world, tables, row);
        bench::BuildWaveRoom(*world, managers);
        managers->AddComponent<qm::EpicOptionManager>();
        rules = managers->AddComponent<qm::CollisionManager>();
        content::battle::AddWeaponManagers(*world);
        bullets = qm::BulletManager::_this.get();
        bench::RegisterEndlessEnemyBullet(*world);

        player = bench::SturdyPlayer(*world, 1);

        manager = world->CreateObject("EnemyManager")->AddComponent<qm::EnemyManager>();
        manager->Init(1, player);
        manager->StartStage(1, 0, static_cast<int>(qm::StageType::WAVE));
        rules->Init();
        rules->_player = player;
        world->Step(kFrame);

        manager->_iEnemyCount_TotalCreate += 60 * k;
        for (int i = 0; i < 60 * k; ++i) manager->CreateSlime();
        // 60 to a ring, rings 12, 16, 20 ... m out (the room's spawner is not part of this room),
        // so shots fly a while and a larger crowd is no denser.
        int n = 0;
        for (const auto& ref : manager->GetEnemyList_InUse()) {
            qm::Enemy* e = ref.get();
            const float radius = 12.0f + 4.0f * static_cast<float>(n / 60);
            const float a = 6.2831853f * static_cast<float>(n++ % 60) / 60.0f;
            const platform::Vector3 at{radius * std::cos(a), 0, radius * std::sin(a)};
            if (auto* navi = e->_navi.get(); navi && navi->enabled()) navi->Warp(at);
            e->transform()->SetPosition(at);
        }
        for (int i = 0; i < 120; ++i) world->Step(kFrame);  // past the appearance, into the script

        // The relic manager as the battle has it, with the damage zones' templates.
        relics = world->CreateObject("RelicManager")->AddComponent<qm::RelicManager>();
        relics->_listRelicValueData = content::abilities::RelicValueAssets();
        for (const auto& asset : relics->_listRelicValueData) {
            qm::RelicData data;
            data.No = asset.name;
            data.Type_enum = asset._eTemper;
            data.Rank = 1;
            data.Own_Limit = 5;
            relics->_listRelicDataClone.push_back(data);
        }
        content::abilities::AddRelicFieldTemplates(*world, relics->_listRelicPref);
        relics->_player = player;
        for (int i = 0; i < 20 * k; ++i) {
            qm::Relic* zone = relics->FindRelicPrefClone(qm::RelicTemper::VOID_SPHERE);
            if (!zone) break;
            zone->ChangeData(relics->FindRelicDataScriptObj(qm::RelicTemper::VOID_SPHERE));
            zone->SetAttackDmg(1);
            zone->gameObject()->SetActive(true);
            zones.push_back(zone);
        }
        // Each taken from the pool open, so the pool hands out another; then closed, so the
        // first frame opens them where they belong.
        for (qm::Relic* zone : zones) zone->gameObject()->SetActive(false);
        for (int i = 0; i < 100 * k; ++i) {
            qm::Bullet_Player_Parent* b = bullets->CreateProjectile(qm::Equip_WeaponBullet::AR);
            b->gameObject()->SetActive(true);
            shots.push_back(b);
        }
        for (qm::Bullet_Player_Parent* b : shots) b->gameObject()->SetActive(false);
        // Each made one is switched on at once, or the pool would hand back the same one.
        for (int i = 0; i < 300 * k; ++i) {
            qm::Bullet_Enemy_Parent* b = bullets->CreateProjectile_Enemy(bench::kEndlessBulletNo, 1);
            b->gameObject()->SetActive(true);
            enemyShots.push_back(b);
        }
        for (qm::Bullet_Enemy_Parent* b : enemyShots) b->gameObject()->SetActive(false);

        // The chapter walk's drone ("41050101", an orbit drone, as its table row has it) beside the
        // player, its reach widened to the first ring so it fires through the measure.
        auto* players = world->CreateObject("PlayerManager")->AddComponent<qm::PlayerManager>();
        content::abilities::AddDrones(*world, *players);
        for (const auto& d : players->_listDrone)
            if (d && d->_eDrone == qm::Equip_Drone::REVOLVE) drone = d.get();
        if (drone) {
            qm::DroneData data;
            data.Equipment_No = "41050101";
            data.Name = "Orbit Drone";
            data.At = 15;
            data.Orbit_Distance = 2.5f;
            data.Move_Speed = 6;
            data.Chase_Range = -1;
            data.Attack_Range = 16;
            data.Attack_Speed = 1;
            data.Bullet_Speed = 20;
            data.Bullet_Range = 10;
            data.Attack_Cooltime = 0.8f;
            data.Return_Range = 6;
            drone->_droneData = data;
            drone->_player = player;
            drone->gameObject()->SetActive(true);
            drone->Init();
            drone->EnableDrone();
        }
    }
    ~Crowd() {
        world.reset();
        qm::LookupContext::Clear();
        qm::GameDataDefine::Reset();
    }

    // Projectiles that ended fly again: the player's from the middle toward the enemies, the
    // enemies' outward from the room's middle.
    void Refill() {
        const auto& enemies = manager->GetEnemyList_InUse();
        size_t next = 0;
        for (qm::Bullet_Player_Parent* b : shots) {
            if (b->gameObject()->activeSelf() || enemies.empty()) continue;
            const qm::Enemy* e = enemies[next++ % enemies.size()].get();
            if (!e) continue;
            const platform::Vector3 to = e->transform()->position();
            b->gameObject()->SetActive(true);
            b->SetPlayerBulletData(qm::Equip_Weapon::AR, 1, 1, 0, 30, 0, 0);
            b->Init();
            b->SetPosition({0, 1.27f, 0});
            b->SetRotationForDir(platform::Vector3(to.x, 0, to.z));
        }
        int i = 0;
        const int n = static_cast<int>(enemyShots.size());
        for (qm::Bullet_Enemy_Parent* b : enemyShots) {
            ++i;
            if (b->gameObject()->activeSelf()) continue;
            const float a = 360.0f * static_cast<float>(i) / static_cast<float>(n);
            const platform::Vector3 dir = platform::math::AngleAxis(a, platform::math::kUp) * platform::math::kForward;
            b->Init();
            b->gameObject()->SetActive(true);
            b->SetInfo(dir * 2.0f, dir, dir * 30.0f, nullptr, 10, 0, 0);
            b->MoveStart();
        }
    }

    // The zones that closed open again on the rings of slimes.
    void RefillZones() {
        int i = 0;
        const int n = static_cast<int>(zones.size());
        for (qm::Relic* zone : zones) {
            const float radius = 12.0f + 4.0f * static_cast<float>(i / 20);
            const float a = 6.2831853f * static_cast<float>(i++ % 20) / 20.0f;
            if (n == 0 || zone->gameObject()->activeSelf()) continue;
            zone->gameObject()->SetActive(true);
            zone->FireRelic(platform::Vector3{radius * std::cos(a), 0, radius * std::sin(a)});
        }
    }

    void Frame() {
        player->_bInvincible = true;  // the player stands in the middle of it all
        Refill();
        RefillZones();
        world->Step(kFrame);
    }
};

// What the room is after the warm-up: every object's name, state and pose, the enemies' hit
// points and the physics counts, so two processes can tell whether they play one scene.
std::uint64_t SceneHash(const Crowd& room) {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* data, size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) {
            h ^= p[i];
            h *= 1099511628211ull;
        }
    };
    auto mixInt = [&](std::int64_t v) { mix(&v, sizeof v); };
    room.world->ForEachObject([&](platform::GameObject* go) {
        mix(go->name().data(), go->name().size());
        mixInt(go->activeInHierarchy());
        const platform::Vector3 p = go->transform()->position();
        mix(&p, sizeof p);
    });
    for (const auto& ref : room.manager->GetEnemyList_InUse())
        if (const qm::Enemy* e = ref.get()) mixInt(e->_iHp);
    const auto& physics = room.world->Get<platform::PhysicsWorld>();
    mixInt(physics.colliderCount());
    mixInt(physics.contactCount());
    mixInt(room.rules->_iEnemyHits);
    return h;
}

void BM_CrowdedRoomFrame(benchmark::State& state) {
    const int k = static_cast<int>(state.range(0));
    Crowd room(k);
    for (int i = 0; i < 60; ++i) room.Frame();
    // Printed, not a counter: a counter is a double and would round the hash.
    std::printf("crowded room x%d: scene hash %016llx after the warm-up\n", k,
                static_cast<unsigned long long>(SceneHash(room)));
    // The counters describe the same 60 frames in every process: the timed loop runs as many
    // frames as the machine's speed allows, so the room is elsewhere in its cycle after it.
    int flying = 0;
    for (const auto& b : room.bullets->_listProjectile_Enemy) flying += b && b->gameObject()->activeSelf();
    state.counters["enemies"] = static_cast<double>(room.manager->GetEnemyList_InUse().size());
    state.counters["enemy_projectiles"] = flying;
    state.counters["player_projectiles"] = static_cast<double>(room.shots.size());
    int open = 0;
    for (const qm::Relic* z : room.zones) open += z->gameObject()->activeSelf();
    state.counters["relic_zones"] = open;
    if (const auto* revolve = dynamic_cast<const qm::Drone_Revolve*>(room.drone))
        state.counters["drone_shots_made"] = static_cast<double>(revolve->_listRevolve.size());
    const int hits = room.rules->_iEnemyHits;
    for (int i = 0; i < 60; ++i) room.Frame();
    state.counters["hits_per_frame"] = (room.rules->_iEnemyHits - hits) / 60.0;
    const auto& physics = room.world->Get<platform::PhysicsWorld>();
    state.counters["colliders"] = physics.colliderCount();
    state.counters["bounds_pairs"] = physics.broadphasePairCount();
    state.counters["contacts"] = physics.contactCount();
    for (auto _ : state) room.Frame();
}
BENCHMARK(BM_CrowdedRoomFrame)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMicrosecond);

}  // namespace
