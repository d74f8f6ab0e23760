#pragma once
// A battle on a small fixture: chapter 1 of three rooms (1 instant, 2 wave, 3 boss) with the
// account of the progress fixture, the battle managers of the game scene (the player and the
// enemies of the packaged templates; the tests kill and walk into the gate) and 1/60 s frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "battle/GameManager.hpp"
#include "battle/Gate.hpp"
#include "battle/ItemManager.hpp"
#include "battle/ModeManager.hpp"
#include "battle/PlayerManager.hpp"
#include "battle_ui/PopupManager.hpp"
#include "battle/Stage.hpp"
#include "battle/StageManager.hpp"
#include "battle_ui/UIManager.hpp"
#include "content/battle/BattleLayers.hpp"
#include "content/battle/GameScene.hpp"
#include "content/battle/RoomBuilder.hpp"
#include "content/enemies/Register.hpp"
#include "enemies/Enemy.hpp"
#include "enemies/EnemyManager.hpp"
#include "foundation/lookups/EnemyDataManager.hpp"
#include "foundation/lookups/PlayerDataManager.hpp"
#include "foundation/lookups/RelicDataManager.hpp"
#include "foundation/lookups/StageDataManager.hpp"
#include "foundation/tables/StageRows.hpp"
#include "platform/nav/NavMeshGeometry.hpp"
#include "platform/nav/NavMeshWorld.hpp"
#include "progress/AccountTestSupport.hpp"
#include "progress/GameInfoManager.hpp"

namespace qm::test {

inline constexpr float kFrame = 1.0f / 60.0f;

// One room of the shared layout: a 20 x 32 floor, walls, start at the south, gate at the north,
// four ordinary points, one type-1, two boss points and the centre.
inline content::battle::LevelRoom FixtureRoom(int index, std::string name,
                                              std::string kind = "Annihilation") {
    using namespace content::battle;
    LevelRoom r;
    r.name = std::move(name);
    r.kind = std::move(kind);
    r.origin = {index * 40.0f, 0, 0};
    r.floors = {{-10, -16, 10, 16}};
    r.walls = {{{0, 1.5f, 16.5f}, {22, 3, 1}},
               {{0, 1.5f, -16.5f}, {22, 3, 1}},
               {{10.5f, 1.5f, 0}, {1, 3, 32}},
               {{-10.5f, 1.5f, 0}, {1, 3, 32}}};
    r.buildings = {{{-5, 1.5f, 2}, {2, 3, 2}}};
    r.start = {0, 0, -13};
    r.gate = {0, 0, 13.5f};
    r.points = {{0, {-6, 0, -6}, 2}, {0, {6, 0, -6}, 2}, {0, {-6, 0, 8}, 2}, {0, {6, 0, 8}, 2},
                {1, {0, 0, 11}, 2},  {2, {-3, 0, 6}, 1}, {2, {3, 0, 6}, 1},  {3, {0, 0, 0}, 1}};
    r.offsetBox = {{0, 0, 0}, {20, 1, 32}};
    return r;
}

class BattleTest : public AccountTest {
  protected:
    static constexpr int32_t kBoss = 2001;  // a shipped boss, so it has a template

    // Chapter 1, normal mode: room 1 instant (2 alive of 4), room 2 three waves (2 of 10 s, 3 of
    // 10 s, 2), room 3 a boss with two minions; chapter 2: ten instant rooms, bosses at 5 and 10.
    std::shared_ptr<JsonData_Total> BattleTables() {
        auto t = SmallTables();
        auto stage = [&](int chapter, int no, StageType type, int set) {
            StageData s;
            s.Chapter_No = chapter, s.Stage_No = no, s.Stage_Type = static_cast<int32_t>(type),
            s.Enemy_Set = set;
            s.Relic_Exp_Const = 100, s.Relic_Exp_Coe = 20, s.Mode = 1;
            t->listStageData.push_back(s);
        };
        stage(1, 1, StageType::INSTANT, 101);
        stage(1, 2, StageType::WAVE, 102);
        stage(1, 3, StageType::BOSS, 103);
        t->listStageInstantData = {{101, 2, 4}, {201, 1, 1}};
        t->listStageWaveData = {{102, 1, 10.0f, 2}, {102, 2, 10.0f, 3}, {102, 3, 30.0f, 2}};
        t->listStageBossData = {{103, 3, 5.0f}};
        t->listStageEnemyMajor = {{1, 3, 1, kBoss, 1, 0, 1}};
        t->listStageEnemyNormal = {{1, 1, 1001, 1, 1}, {1, 2, 1001, 1, 1}, {1, 3, 1001, 1, 1}};
        for (int no = 1; no <= 10; ++no) {
            stage(2, no, StageType::INSTANT, 201);
            t->listStageEnemyNormal.push_back({2, no, 1001, 1, 1});
        }
        t->listStageEnemyMajor.push_back({2, 5, 1, kBoss, 1, 0, 1});
        t->listStageEnemyMajor.push_back({2, 10, 1, kBoss, 1, 0, 1});
        for (auto& c : t->listChapterData) c.HealChaptCoe = 2, c.HealStageCoe = 0.5f;
        for (auto& c : t->listCharacterData) c.HP = 1000;
        return t;
    }

    void SetUp() override {
        AccountTest::SetUp();
        tables = BattleTables();
        account->Init(tables);
        ASSERT_TRUE(SignIn());
        server.requests.clear();
        GameDataDefine::_eMode = Mode::GAME_SCENE;
        GameDataDefine::_eGameMode = GameMode::NORMAL;
        GameDataDefine::_eChallengeMode = ChallengeMode::NONE;
        GameDataDefine::_gSelectedChapter = 1;
    }
    void TearDown() override {
        GameDataDefine::_eMode = Mode::GAME_SCENE;
        GameDataDefine::_eChallengeMode = ChallengeMode::NONE;
        AccountTest::TearDown();
    }

    // The level (rooms of one block, in order) and the battle scene; the first frame runs the
    // start-up.
    void StartBattle(std::vector<content::battle::LevelRoom> rooms = {}, bool random = false) {
        if (rooms.empty())
            rooms = {FixtureRoom(0, "Instant"), FixtureRoom(1, "Wave"), FixtureRoom(2, "Boss")};
        // The packaged content: the player's and the portal's animations.
        const char* dir = std::getenv("QM_CONTENT_DIR");
        world->app().dataPath = dir ? dir : QM_SOURCE_DIR "/content";
        content::battle::DefineBattleLayers(*world);
        content::enemies::Register(*world);
        content::battle::LevelData level;
        level.scene = "Fixture";
        level.random = random;
        level.blocks = {std::move(rooms)};
        platform::NavMeshGeometry nav;
        content::battle::BuildLevel(*world, level, nav);
        ASSERT_TRUE(world->Get<platform::NavMeshWorld>().Build(nav));
        content::battle::AddBattleManagers(*world);
        StageDataManager::_this->Init(tables);
        EnemyDataManager::_this->Init(tables);
        RelicDataManager::_this->Init(tables);
        PlayerDataManager::_this->Init(tables);
        Step();
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world->Step(kFrame);
    }
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds * 60.0f + 0.5f)); }
    // Steps until the condition holds (at most `limit` frames); false when it never did.
    template <typename F>
    bool StepUntil(F&& done, int limit = 6000) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }

    StageManager& Rooms() { return *StageManager::_this; }
    EnemyManager& Enemies() { return *EnemyManager::_this; }
    // The room's living enemies, those still in their appearance included.
    std::vector<Enemy*> Alive() {
        std::vector<Enemy*> out;
        for (const auto& ref : Enemies()._listInUseEnemy)
            if (Enemy* e = ref.get(); e && !e->IsDead() && e->gameObject()->activeInHierarchy()) out.push_back(e);
        return out;
    }
    void Kill(Enemy* e) { e->UseHp(-e->_iHp); }
    void KillAll() {
        for (Enemy* e : Alive()) Kill(e);
    }
    // Kills until the room is cleared and walks into its open gate.
    bool PlayRoom() {
        const int32_t room = Rooms()._iCurrentStageNo;
        if (!StepUntil([&] { return Rooms()._bStageStart; })) return false;
        if (!StepUntil([&] {
                KillAll();
                return Rooms().GetGate() && Rooms().GetGate()->IsGateOn();
            }))
            return false;
        Rooms().GetGate()->PlayerEnter();
        return StepUntil(
            [&] { return Rooms()._iCurrentStageNo != room || !PopupManager::_this->_listFinish.empty(); });
    }
    // The trace lines that contain `what`, in order.
    std::vector<std::string> TraceWith(const std::string& what) const {
        std::vector<std::string> out;
        for (const auto& line : world->trace().lines())
            if (line.find(what) != std::string::npos) out.push_back(line);
        return out;
    }
    void ConfirmSaves() {
        for (auto& r : server.requests)
            if (r.completion) std::exchange(r.completion, nullptr)(true);
    }

    std::shared_ptr<JsonData_Total> tables;
};

}  // namespace qm::test
