#pragma once
// The set-up the enemy, pattern and weapon benchmarks share: one chapter of one slime kind on an
// 80 m floor with a navigation mesh, and the managers an enemy room needs.
#include <memory>

#include "battle/BulletDataManager.hpp"
#include "battle/EffectManager.hpp"
#include "battle/ItemManager.hpp"
#include "battle/ModeManager.hpp"
#include "battle/Player.hpp"
#include "battle/PlayerStat.hpp"
#include "battle/Stage.hpp"
#include "battle/StageManager.hpp"
#include "battle/Stage_Centor.hpp"
#include "battle_ui/UIManager.hpp"
#include "content/battle/BattleLayers.hpp"
#include "content/enemies/EnemyTemplates.hpp"
#include "content/enemies/ProjectileTemplates.hpp"
#include "content/enemies/Register.hpp"
#include "foundation/GameDataDefine.hpp"
#include "foundation/core/CoroutineManager.hpp"
#include "foundation/core/PoolManager.hpp"
#include "foundation/lookups/EnemyDataManager.hpp"
#include "foundation/lookups/StageDataManager.hpp"
#include "foundation/tables/JsonData_Total.hpp"
#include "platform/core/World.hpp"
#include "platform/nav/NavMeshGeometry.hpp"
#include "platform/nav/NavMeshWorld.hpp"
#include "progress/GameDataManager.hpp"
#include "progress/GameInfoManager.hpp"

namespace bench {

// A quiet World of a normal chapter run, seeded, with the packaged content.
inline std::unique_ptr<platform::World> NewBattleWorld() {
    qm::GameDataDefine::Reset();
    qm::GameDataDefine::_eMode = qm::Mode::GAME_SCENE;
    qm::GameDataDefine::_eGameMode = qm::GameMode::NORMAL;
    platform::WorldOptions o;
    o.seed = 3;
    o.app.dataPath = QM_SOURCE_DIR "/content";
    auto world = std::make_unique<platform::World>(std::move(o));
    world->SetLogSink([](platform::LogLevel, std::string_view) {});
    content::battle::DefineBattleLayers(*world);
    return world;
}

// A walking slime of number `no`: 100 HP, attack 10, move type 1 at speed 3.
inline qm::EnemyData SlimeRow(int no) {
    qm::EnemyData row;
    row.No = no;
    row.HP = 100;
    row.At = 10;
    row.Move_Type = 1;
    row.Move_Speed = 3;
    row.At_Coe_1 = 1;
    return row;
}

// A player nothing wears down in a measure, hitting with `attack`.
inline qm::Player* SturdyPlayer(platform::World& world, int attack) {
    platform::GameObject* go = world.CreateObject("Player");
    auto* player = go->AddComponent<qm::Player>();
    player->_transTargeting = go;
    player->_clPlayerStat = std::make_unique<qm::PlayerStat>();
    player->_clPlayerStat->_iHp = 1'000'000'000;
    player->_clPlayerStat->_iHpMax = 1'000'000'000;
    player->_clPlayerStat->_iAttack = attack;
    return player;
}

// A slime that wanders round its spawn point and chases within `chaseRange` (0: never).
inline qm::EnemyData WanderingSlimeRow(int no, float chaseRange) {
    qm::EnemyData row = SlimeRow(no);
    row.Chase_Range = chaseRange;
    row.Chase_Speed = 4;
    row.Chase_Distance = 6;
    row.Hold_Time = 1;
    row.Move_Distance = 3;
    row.Move_Min = 1;
    row.Move_Max = 2;
    row.Attack_Range_1 = 12;
    return row;
}

// Chapter 1 of mode 1 whose random spawns are all `row`; the enemy templates registered, the
// floor built, and an object with the scheduler, the pools, the table lookups and the account.
inline platform::GameObject* BuildEnemyChapter(platform::World& world, const std::shared_ptr<qm::JsonData_Total>& tables,
                                               const qm::EnemyData& row) {
    tables->listEnemyData = {row};
    qm::ChapterData chapter;
    chapter.No = 1;
    chapter.Mode = 1;
    chapter.IsOpen = 1;
    chapter.AtChaptCoe = 1;
    chapter.HPChaptCoe = 1;
    tables->listChapterData = {chapter};
    tables->listStageEnemyNormal = {{1, 1, row.No, 1, 1}};

    content::enemies::Register(world);
    platform::NavMeshGeometry floor;
    floor.AddFloor(-40, -40, 40, 40);
    world.Get<platform::NavMeshWorld>().Build(floor);

    platform::GameObject* managers = world.CreateObject("Managers");
    managers->AddComponent<qm::CoroutineManager>();
    managers->AddComponent<qm::PoolManager>();
    auto* enemyData = managers->AddComponent<qm::EnemyDataManager>();
    enemyData->Init(tables);
    enemyData->_listEnemyPref = content::enemies::EnemyPrefs();
    managers->AddComponent<qm::StageDataManager>()->Init(tables);
    managers->AddComponent<qm::GameDataManager>()->Init(tables);
    return managers;
}

// A wave room under way, its one spawn centre 20 m ahead: run accounting, drops, HUD, effects,
// the room spawner and the room loop on `managers`.
inline qm::StageManager* BuildWaveRoom(platform::World& world, platform::GameObject* managers) {
    managers->AddComponent<qm::GameInfoManager>();
    managers->AddComponent<qm::ItemManager>();
    managers->AddComponent<qm::UIManager>();
    managers->AddComponent<qm::EffectManager>()->_goSpawn = content::enemies::kSpawnEffect;
    managers->AddComponent<qm::ModeManager>()->_eStageType = static_cast<int32_t>(qm::StageType::WAVE);
    auto* stages = managers->AddComponent<qm::StageManager>();
    platform::GameObject* room = world.CreateObject("Room");
    platform::GameObject* centre = world.CreateObject("Centre", room->transform());
    centre->transform()->SetLocalPosition({0, 0, 20});
    centre->transform()->SetLocalScale({15, 1, 15});
    centre->AddComponent<qm::Stage_Centor>();
    stages->_scrCurrentMap = room->AddComponent<qm::Stage>();
    stages->_bStageStart = true;
    return stages;
}

// An enemy projectile that flies on until it is sent back, registered under number 99: the
// steady load of a busy room. Needs the projectile registry in the scene.
inline constexpr int kEndlessBulletNo = 99;
inline void RegisterEndlessEnemyBullet(platform::World& world) {
    content::enemies::EnemyBulletSpec endless;
    endless.iBulletNo = kEndlessBulletNo;
    endless.data._fBulletSpeed = 4;
    endless.data._fDisableDis = -1;
    world.RegisterTemplate("EnemyBullet_99", [endless](platform::World& w, platform::Transform* parent) {
        return content::enemies::BuildEnemyBullet(w, parent, endless);
    });
    qm::BulletDataManager::_this->_listEnemyBullet.push_back({kEndlessBulletNo, "EnemyBullet_99"});
}

}  // namespace bench
