/*
 * Builds a world in which a derived test can drive drops, rooms and accounting frame by frame, and
 * keeps pointers to the managers such tests touch. SetUp registers the content first, then adds
 * the managers and the player, and runs one frame before handing over. Room state comes from two
 * counters on the enemy manager, which RoomCleared sets. Errors logged after SetUp fail the test
 * in TearDown, which frees the world before the base fixture goes down.
 */
#pragma once
// A bare battle for the in-run pieces: the scheduler, pools, effect store, drops, a player
// standing at a fixed point, a room whose clear the test decides, and the run's accounting.
#include "abilities/SkillManager.hpp"
#include "battle/CollisionManager.hpp"
#include "battle/DropItem.hpp"
#include "battle/EffectManager.hpp"
#include "battle/ItemManager.hpp"
#include "battle/Player.hpp"
#include "battle/PlayerManager.hpp"
#include "battle/StageManager.hpp"
#include "content/battle/run/RunContent.hpp"
#include "content/enemies/Register.hpp"
#include "enemies/EnemyManager.hpp"
#include "foundation/GameDataDefine.hpp"
#include "foundation/core/CoroutineManager.hpp"
#include "foundation/core/PoolManager.hpp"
#include "platform/physics/SphereCollider.hpp"
#include "progress/GameDataManager.hpp"
#include "progress/GameInfoManager.hpp"
#include "support/BattleFixture.hpp"

namespace qm::test {

struct RunFixture : BattleFixture {
    platform::GameObject* playerGo = nullptr;
    platform::GameObject* aim = nullptr;
    StageManager* stages = nullptr;
    EnemyManager* enemies = nullptr;
    GameInfoManager* info = nullptr;
    SkillManager* skill = nullptr;

    void SetUp() override {
        BattleFixture::SetUp();
        GameDataDefine::_eMode = Mode::GAME_SCENE;
        content::enemies::Register(*w);
        content::battle::RegisterRunContent(*w);
        auto* sched = w->CreateObject("CoroutineManager")->AddComponent<CoroutineManager>();
        sched->StartCo();
        auto* managers = w->CreateObject("Managers");
        managers->AddComponent<GameDataManager>();
        info = managers->AddComponent<GameInfoManager>();
        stages = managers->AddComponent<StageManager>();
        enemies = managers->AddComponent<EnemyManager>();
        managers->AddComponent<CollisionManager>();
        content::battle::AddEffectManager(*w);
        content::battle::AddItemManager(*w);
        auto* pm = w->CreateObject("PlayerManager")->AddComponent<PlayerManager>();
        playerGo = w->CreateObject("Player");
        playerGo->SetTag("Player");
        playerGo->transform()->SetPosition({0, 0, 10});
        pm->_scrPlayer = playerGo->AddComponent<Player>();
        skill = w->CreateObject("Skill")->AddComponent<SkillManager>();
        pm->_scrPlayerSkill = skill;
        aim = w->CreateObject("Aim", playerGo->transform());
        // The aim point is a child of the player, so it moves along and starts at (0, 1, 10) in
        // the world.
        aim->transform()->SetLocalPosition({0, 1, 0});
        RoomCleared(false);
        // Runs the first frame here so that start-up errors land in the list before it is emptied.
        Frame();
        errors.clear();  // the bare account reports its missing tables
    }
    void TearDown() override {
        // The message is evaluated only when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(errors.empty()) << errors.front();
        w.reset();
        GameDataDefine::_eMode = Mode::GAME_SCENE;
        BattleFixture::TearDown();
    }
    // A room counts as cleared when the kills equal the enemies created: 1 of 1, against 0 of 1
    // while it is open.
    void RoomCleared(bool cleared) {
        enemies->_iEnemyCount_TotalCreate = 1;
        enemies->_iEnemyCount_Kill = cleared ? 1 : 0;
    }
    ItemManager& Items() { return *ItemManager::_this; }
    platform::Transform* Target() { return aim->transform(); }
};

}  // namespace qm::test
