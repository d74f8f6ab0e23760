#pragma once
// A battle world for enemy tests: small fixture tables, the managers the enemies talk to (seams
// where the battle's own are still missing), a room with spawn centres, the player, and a tiny
// room spawner standing in for the battle's (INSTANT rooms create one enemy per frame up to the
// alive limit). Frames are 1/60 s.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "battle/CameraMovement.hpp"
#include "battle/CollisionManager.hpp"
#include "battle/EffectManager.hpp"
#include "battle/EpicOptionManager.hpp"
#include "battle/IndicatorManager.hpp"
#include "battle/ItemManager.hpp"
#include "battle/ModeManager.hpp"
#include "battle/Player.hpp"
#include "battle/Stage.hpp"
#include "battle/Stage_Annihilation.hpp"
#include "battle/StageManager.hpp"
#include "battle/Stage_Centor.hpp"
#include "battle_ui/UIManager.hpp"
#include "content/enemies/EnemyTemplates.hpp"
#include "content/enemies/Register.hpp"
#include "enemies/Enemy.hpp"
#include "enemies/EnemyManager.hpp"
#include "foundation/GameDataDefine.hpp"
#include "content/battle/run/RunContent.hpp"
#include "foundation/core/CoroutineManager.hpp"
#include "foundation/core/PoolManager.hpp"
#include "foundation/lookups/EnemyDataManager.hpp"
#include "foundation/lookups/LookupContext.hpp"
#include "foundation/lookups/PlayerDataManager.hpp"
#include "foundation/lookups/StageDataManager.hpp"
#include "foundation/tables/JsonData_Total.hpp"
#include "platform/core/World.hpp"
#include "progress/GameDataManager.hpp"
#include "progress/GameInfoManager.hpp"
#include "progress/SaveGameData.hpp"
#include "progress/SaveLocalData.hpp"

namespace enemytest {

inline constexpr float kFrame = 1.0f / 60.0f;

// Enemy numbers of the fixture.
inline constexpr int kSlime = 1001;     // HP 100, At 10, Coin 5
inline constexpr int kBoss = 2001;      // HP 1000, Coin 50
inline constexpr int kSplitter = 3001;  // splits into three kSlime at its death
inline constexpr int kSplitNone = 3002; // an on-death split of 0

inline qm::EnemyData EnemyRow(int no, int hp, int at, int coin) {
    qm::EnemyData e;
    e.No = no;
    e.HP = hp;
    e.At = at;
    e.Coin_Qty = coin;
    e.Knock_Back_Rate = 0.5f;
    e.Move_Type = 1;
    e.Move_Speed = 3;
    e.Chase_Range = 0;  // stands still unless a test moves it
    e.At_Coe_1 = 1;
    e.Attack_Range_1 = 2;
    e.At_Coe_2 = 2;
    e.Attack_Range_2 = -1;
    e.At_Coe_3 = 0.5f;
    e.Attack_Range_3 = -1;
    e.Heal_Chance = 0;
    e.Heal_Min = 10;
    e.Heal_Max = 20;
    return e;
}

inline std::shared_ptr<qm::JsonData_Total> FixtureTables() {
    auto t = std::make_shared<qm::JsonData_Total>();
    t->listEnemyData = {EnemyRow(kSlime, 100, 10, 5), EnemyRow(kBoss, 1000, 40, 50), EnemyRow(kSplitter, 60, 10, 3),
                        EnemyRow(kSplitNone, 60, 10, 3)};
    // Chapter 1 scales nothing; chapter 2 is the worked example of the scaling rule.
    qm::ChapterData c1;
    c1.No = 1;
    c1.Mode = 1;
    c1.IsOpen = 1;
    c1.AtChaptCoe = 1;
    c1.HPChaptCoe = 1;
    qm::ChapterData c2 = c1;
    c2.No = 2;
    c2.AtChaptCoe = 1.2f;
    c2.AtStageCoe = 0.1f;
    c2.HPChaptCoe = 1.5f;
    c2.HPStageCoe = 0.5f;
    t->listChapterData = {c1, c2};
    for (int room = 1; room <= 4; ++room) t->listStageEnemyNormal.push_back({1, room, kSlime, 1, 1});
    // Room 3 is the boss room: two bosses first, then random minions.
    t->listStageEnemyMajor = {{1, 3, 1, kBoss, 1, 7, 1}, {1, 3, 2, kBoss, 1, 7, 1}};
    qm::CharacterTalentData heal;
    heal.Order = 8;
    heal.Effect_Value = 0.1f;
    t->listCharacterTalentData = {heal};
    return t;
}

// The battle's room spawner for an INSTANT room: one creation per frame up to the alive limit.
class InstantSpawner : public platform::Component {
public:
    int _iGenLimit = 0;
    void Update() override {
        qm::EnemyManager* m = qm::EnemyManager::_this.get();
        if (m && _iGenLimit > 0 && m->GetCreatedEnemyCount() < _iGenLimit) m->CreateSlime();
    }
};

class BattleFixture : public ::testing::Test {
protected:
    void SetUp() override {
        qm::GameDataDefine::Reset();
        qm::GameDataDefine::_eMode = qm::Mode::GAME_SCENE;
        qm::GameDataDefine::_eGameMode = qm::GameMode::NORMAL;
        platform::WorldOptions o;
        o.seed = 7;
        o.app.dataPath = QM_SOURCE_DIR "/content";
        world = std::make_unique<platform::World>(std::move(o));
        world->SetLogSink([this](platform::LogLevel level, std::string_view text) {
            if (level >= platform::LogLevel::Error) errors.emplace_back(text);
        });
        tables = FixtureTables();
        content::enemies::Register(*world);
        content::battle::RegisterRunContent(*world);
        RegisterTestKinds();

        platform::GameObject* managers = world->CreateObject("Managers");
        managers->AddComponent<qm::CoroutineManager>();
        managers->AddComponent<qm::PoolManager>();
        enemyData = managers->AddComponent<qm::EnemyDataManager>();
        enemyData->Init(tables);
        enemyData->_listEnemyPref = content::enemies::EnemyPrefs();
        enemyData->_listEnemyPref.push_back({kSplitter, content::enemies::EnemyTemplateName(kSplitter)});
        enemyData->_listEnemyPref.push_back({kSplitNone, content::enemies::EnemyTemplateName(kSplitNone)});
        stageData = managers->AddComponent<qm::StageDataManager>();
        stageData->Init(tables);
        playerData = managers->AddComponent<qm::PlayerDataManager>();
        playerData->Init(tables);
        account = managers->AddComponent<qm::GameDataManager>();
        account->Init(tables);
        account->_saveGameDataProgress = std::make_shared<qm::SaveGameData_Progress>();
        account->_saveGameDataProgress->_listTutorial.assign(12, 1);  // every tutorial step reached
        account->_saveLocalData_Battle = std::make_shared<qm::SaveLocalData_Battle>();
        info = managers->AddComponent<qm::GameInfoManager>();
        items = managers->AddComponent<qm::ItemManager>();
        ui = managers->AddComponent<qm::UIManager>();
        effects = managers->AddComponent<qm::EffectManager>();
        effects->_goSpawn = content::enemies::kSpawnEffect;
        effects->_goSlimeInvincible = content::enemies::kShieldEffect;
        effects->_goSlimeAtkUp = content::enemies::kAtkUpEffect;
        effects->_scrDropGold = content::battle::kDropGold;
        effects->_scrDropHp = content::battle::kDropHp;
        effects->_scrDropEquip = content::battle::kDropEquip;
        effects->_scrDropMaterial = content::battle::kDropMaterial;
        mode = managers->AddComponent<qm::ModeManager>();
        stages = managers->AddComponent<qm::StageManager>();
        epic = managers->AddComponent<qm::EpicOptionManager>();
        indicators = managers->AddComponent<qm::IndicatorManager>();
        content::battle::AddIndicators(*world, indicators);
        collisions = managers->AddComponent<qm::CollisionManager>();
        spawner = managers->AddComponent<InstantSpawner>();

        platform::GameObject* room = world->CreateObject("Room");
        for (int type = 0; type < 3; ++type) {
            platform::GameObject* c = world->CreateObject("Centre" + std::to_string(type), room->transform());
            c->transform()->SetLocalPosition({type * 10.0f, 0, 20});
            c->transform()->SetLocalScale({2, 1, 2});
            c->AddComponent<qm::Stage_Centor>()->_iSpawnType = type;
        }
        qm::Stage* roomStage = room->AddComponent<qm::Stage_Annihilation>();
        roomStage->Init(1);  // binds the spawn centres
        stages->_scrCurrentMap = roomStage;

        platform::GameObject* playerGo = world->CreateObject("Player");
        player = playerGo->AddComponent<qm::Player>();
        platform::GameObject* aim = world->CreateObject("Targeting", playerGo->transform());
        aim->transform()->SetLocalPosition({0, 1, 0});
        player->_transTargeting = aim;

        manager = world->CreateObject("EnemyManager")->AddComponent<qm::EnemyManager>();
        manager->Init(1, player);
        world->Step(kFrame);
        // The lookups are given the fixture tables by hand, after they looked for a table manager.
        std::erase_if(errors, [](const std::string& e) { return e.find("no table manager") != std::string::npos; });
    }

    void TearDown() override {
        for (const auto& e : errors) ADD_FAILURE() << "error logged: " << e;
        world.reset();
        qm::LookupContext::Clear();
        qm::GameDataDefine::Reset();
    }

    void RegisterTestKinds() {
        content::enemies::DummySpec split;
        split.iEnemyNo = kSplitter;
        split.eDeadSpecial = qm::EnemyDeadSpecialType::DIFFERENTIATION;
        split.listDeadSpecialValue = {static_cast<float>(kSlime), 2.5f};
        content::enemies::DummySpec none = split;
        none.iEnemyNo = kSplitNone;
        none.listDeadSpecialValue = {static_cast<float>(kSlime), 0};
        // The base's tests run the simplest kind; the shipped slimes run the pattern engine.
        content::enemies::DummySpec slime;
        slime.iEnemyNo = kSlime;
        content::enemies::DummySpec boss;
        boss.iEnemyNo = kBoss;
        boss.fScale = 2;
        boss.fHitRadius = 1;
        for (const auto& spec : {split, none, slime, boss})
            world->RegisterTemplate(content::enemies::EnemyTemplateName(spec.iEnemyNo),
                                    [spec](platform::World& w, platform::Transform* parent) {
                                        return content::enemies::BuildDummyEnemy(w, parent, spec);
                                    });
    }

    // Lines of the run's trace that contain the text.
    int TraceCount(const std::string& text) const {
        int n = 0;
        for (const auto& line : world->trace().lines())
            if (line.find(text) != std::string::npos) ++n;
        return n;
    }
    // Clears of the room since it started.
    int ClearCount() const { return TraceCount("cleared") - clearBase_; }
    int clearBase_ = 0;

    void Steps(int n) {
        for (int i = 0; i < n; ++i) world->Step(kFrame);
    }
    void StepSeconds(float s) { Steps(static_cast<int>(s * 60.0f + 0.5f)); }

    // A room as the room loop starts it.
    void StartRoom(int room, qm::StageType type) {
        // The room as the battle enters it: its number and type (a boss room pays at its clear).
        qm::Stage* current = stages->_scrCurrentMap.get();
        current->SetStageNo(room);
        current->_iStageType = static_cast<int32_t>(type);
        current->_bBoss = type == qm::StageType::BOSS;
        stages->_iCurrentStageNo = room;
        manager->StartStage(room, 0, static_cast<int>(type));
        mode->_eStageType = static_cast<int32_t>(type);
        stages->_bStageClear = false;
        clearBase_ = TraceCount("cleared");
        stages->_bStageStart = true;
    }
    void StartInstant(int room, int total, int genLimit) {
        StartRoom(room, qm::StageType::INSTANT);
        manager->_iEnemyCount_TotalCreate = total;
        ui->SetMonsterCount(total);
        spawner->_iGenLimit = genLimit;
    }

    // The random spawn rows of the chapter, as the next battle reads them.
    void SetNormalRows(std::vector<qm::StageEnemyNormal> rows) {
        tables->listStageEnemyNormal = std::move(rows);
        stageData->Init(tables);
        manager->Init(1, player);
    }

    std::vector<qm::Enemy*> Alive() const {
        std::vector<qm::Enemy*> out;
        for (const auto& r : manager->_listInUseEnemy)
            if (qm::Enemy* e = r.get(); e && !e->IsDeathStarted()) out.push_back(e);
        return out;
    }
    static void Kill(qm::Enemy* e) { e->UseHp(-1'000'000); }
    // The drops spawned so far, as the trace lists them ("drop: gold 15"), of one kind.
    int Drops(int kind) const { return static_cast<int>(DropLines(kind).size()); }
    std::vector<std::string> DropLines(int kind) const {
        const std::string prefix = kind == 0 ? "drop: gold " : kind == 2 ? "drop: heal " : "drop: ";
        std::vector<std::string> out;
        for (const auto& line : world->trace().lines())
            if (auto at = line.find(prefix); at != std::string::npos) out.push_back(line.substr(at + prefix.size()));
        return out;
    }
    int AllDrops() const { return static_cast<int>(DropLines(-1).size()); }

    std::unique_ptr<platform::World> world;
    std::shared_ptr<qm::JsonData_Total> tables;
    std::vector<std::string> errors;
    qm::EnemyDataManager* enemyData = nullptr;
    qm::StageDataManager* stageData = nullptr;
    qm::PlayerDataManager* playerData = nullptr;
    qm::GameDataManager* account = nullptr;
    qm::GameInfoManager* info = nullptr;
    qm::ItemManager* items = nullptr;
    qm::UIManager* ui = nullptr;
    qm::EffectManager* effects = nullptr;
    qm::ModeManager* mode = nullptr;
    qm::StageManager* stages = nullptr;
    qm::EpicOptionManager* epic = nullptr;
    qm::IndicatorManager* indicators = nullptr;
    qm::CollisionManager* collisions = nullptr;
    InstantSpawner* spawner = nullptr;
    qm::Player* player = nullptr;
    qm::EnemyManager* manager = nullptr;
};

}  // namespace enemytest
