// Room kinds: spawn-point picks of annihilation and time-attack rooms, the time-attack filter and
// numbering, and the camera box.
#include "battle/BattleTestSupport.hpp"
#include "battle/CameraMovement.hpp"
#include "battle/IndicatorManager.hpp"
#include "battle/Stage_Annihilation.hpp"
#include "battle/Stage_Centor.hpp"
#include "battle/Stage_OffsetBox.hpp"
#include "battle/Stage_TimeAttack.hpp"
#include "foundation/tables/RewardRows.hpp"
#include "platform/nav/NavMeshAgent.hpp"
#include "platform/render/Camera.hpp"

namespace qm::test {
namespace {

// Adds nothing to BattleTest; tests that need a special room hand their own room list to
// StartBattle, and the others use the default rooms.
class RoomKindTest : public BattleTest {};

TEST_F(RoomKindTest, BossPicksTakeFreeBossPointsThenOrdinaryOnesAndFreeEverythingWhenAllAreLocked) {
    StartBattle();
    Stage* room = Rooms().GetStage();
    std::vector<int32_t> types;
    // The three requests come without a step between them, so the earlier picks are still locked.
    // The two boss points go first and the third request falls back to an ordinary point, type 0.
    for (int i = 0; i < 3; ++i) types.push_back(room->GetStageCentor(2)->GetSpawnType());
    EXPECT_EQ(types, (std::vector<int32_t>{2, 2, 0}));
    // Lock every point: the next boss request frees them all and picks a boss point again.
    auto& points = static_cast<Stage_Annihilation*>(room)->_listTransCenter;
    for (auto& p : points) p->Use();
    Stage_Centor* pick = room->GetStageCentor(2);
    ASSERT_NE(pick, nullptr);
    EXPECT_EQ(pick->GetSpawnType(), 2);
    int used = 0;
    for (auto& p : points) used += p->IsUsed ? 1 : 0;
    // A count of one shows both halves of the rule: the other locks were released, and the point
    // just handed out was locked again.
    EXPECT_EQ(used, 1);
    // The lock lasts 2 s of scaled time.
    StepSeconds(1.9f);
    EXPECT_TRUE(pick->IsUsed);
    StepSeconds(0.2f);
    EXPECT_FALSE(pick->IsUsed);
}

TEST_F(RoomKindTest, OtherTypesFallBackToOrdinaryPointsAndTheCentreOnlyWhereThereIsOne) {
    auto bare = FixtureRoom(0, "Bare");
    // Both points are of type 0, so the room has neither a boss point nor a centre to offer.
    bare.points = {{0, {-6, 0, -6}, 2}, {0, {6, 0, -6}, 2}};
    StartBattle({bare, FixtureRoom(1, "Wave"), FixtureRoom(2, "Boss")});
    Stage* room = Rooms().GetStage();
    // Ten requests against two points, so the fallback has to keep answering after both have been
    // handed out.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(room->GetStageCentor(1)->GetSpawnType(), 0);
    EXPECT_EQ(room->GetStageCentor(3), nullptr);  // the caller uses the room's position
    // Moves on to the wave room, which has points of types 1 and 3, so there the same requests get
    // their own type.
    ASSERT_TRUE(PlayRoom());
    EXPECT_EQ(Rooms().GetStage()->GetStageCentor(3)->GetSpawnType(), 3);
    EXPECT_EQ(Rooms().GetStage()->GetStageCentor(1)->GetSpawnType(), 1);
}

TEST_F(RoomKindTest, ATimeAttackRunsTheConfiguredRoomOfItsDifficultyAsInstantRoomOne) {
    GameDataDefine::_eMode = Mode::CHALLENGE;
    GameDataDefine::_eChallengeMode = ChallengeMode::TIME_ATTACK;
    GameDataDefine::_eDiffLevel = Challenge_Time_Attack_DifficultyLevel::NORMAL;
    store->SetConfigData({11, "2", "0", "2020-01-01 00:00:00", "2099-12-31 23:59:59"});
    StageData s;
    // The row says type 3, which would be a boss room; the checks below expect type 1 and no boss.
    s.Chapter_No = 2, s.Stage_No = 1, s.Stage_Type = 3, s.Enemy_Set = 101, s.Mode = 3;  // type ignored
    tables->listStageData.push_back(s);
    tables->listStageEnemyNormal.push_back({2, 1, 1001, 1, 3});
    std::vector<content::battle::LevelRoom> rooms;
    // Neither filter alone leaves one room: difficulty 2 matches TA_2_1 and TA_2_2, and map 2
    // matches TA_1_2, TA_2_2 and TA_3_2. Just TA_2_2 passes both.
    for (auto [diff, map] : {std::pair{1, 2}, {2, 1}, {2, 2}, {3, 2}}) {
        rooms.push_back(FixtureRoom(static_cast<int>(rooms.size()),
                                    "TA_" + std::to_string(diff) + "_" + std::to_string(map), "TimeAttack"));
        rooms.back().difficulty = diff;
        rooms.back().mapNo = map;
    }
    takeChallengePicks = true;
    StartBattle(rooms);
    ASSERT_EQ(Rooms()._listMap.size(), 1u);
    EXPECT_EQ(Rooms().GetStage()->gameObject()->name(), "TA_2_2");
    EXPECT_EQ(Rooms()._iChapterNum, 2);
    EXPECT_EQ(Rooms()._iLastStageNo, 1);
    EXPECT_EQ(Rooms().GetStage()->GetStageType(), 1);
    EXPECT_FALSE(Rooms().GetStage()->IsBossRoom());
    EXPECT_EQ(Rooms().GetGate()->_tmStage->_strText, "1");
    // Every type is served, the centre included.
    EXPECT_NE(Rooms().GetStage()->GetStageCentor(3), nullptr);
    ASSERT_TRUE(StepUntil([&] { return Rooms()._bStageStart; }));
    EXPECT_EQ(PopupManager::_this->_iStartRewardTimeAttackCount, 1);
    ASSERT_TRUE(StepUntil([&] { return !PopupManager::_this->IsUsePopupCanvas(); })) << "the pick ends";
    EXPECT_EQ(Enemies()._iEnemyCount_TotalCreate, 4);
    // The play timer runs on scaled time from the start reward until the chapter is clear.
    StepSeconds(2.0f);
    EXPECT_NEAR(GameInfoManager::_this->GetPlayTime(), 2.0f, 0.05f);
    // With the time scale at 0 the frames still run but scaled time stands still, so the timer
    // must hold its 2 s.
    world->SetTimeScale(0);
    Step(60);
    EXPECT_NEAR(GameInfoManager::_this->GetPlayTime(), 2.0f, 0.05f);
    world->SetTimeScale(1);
    // KillAll is repeated on every step because enemies may still be spawning when the first call
    // is made.
    ASSERT_TRUE(StepUntil([&] {
        KillAll();
        return Rooms().IsChapterClear();
    }));
    const float atClear = GameInfoManager::_this->GetPlayTime();
    StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(GameInfoManager::_this->GetPlayTime(), atClear);
    EXPECT_FLOAT_EQ(UIManager::_this->_fTimer, atClear);
}

TEST_F(RoomKindTest, TheIndicatorPointsAtTheOpenGateOnlyWhileItIsOffScreen) {
    StartBattle();
    ASSERT_TRUE(StepUntil([&] {
        KillAll();
        return Rooms().GetGate()->IsGateOn();
    }));
    platform::Transform* cam = CameraMovement::_this->_mainCamera->transform();
    cam->SetPosition({0, 25, -10});
    // Aims the camera at the gate's end of the room, which brings the gate into view. The
    // indicator is read after a Step, since it follows the camera as frames run.
    cam->SetRotation(platform::math::LookRotation(platform::Vector3(0, 0, 13.5f) - cam->position()));
    Step();
    EXPECT_EQ(IndicatorManager::_this->GetShownTarget(0), nullptr);
    cam->SetRotation(platform::math::LookRotation({0, 0, -1}));  // turned away
    Step();
    EXPECT_EQ(IndicatorManager::_this->GetShownTarget(0), Rooms().GetGate()->gameObject());
    // Once the player has left through the gate, nothing points anywhere.
    Rooms().GetGate()->PlayerEnter();
    Step();
    EXPECT_EQ(IndicatorManager::_this->GetShownTarget(0), nullptr);
}

TEST_F(RoomKindTest, TheCameraBoxSpansTheColliderAroundTheBoxPosition) {
    auto room = FixtureRoom(0, "Box");
    // The first triple is the box position and the second the full collider size. Half of 12 and
    // 30 gives the radii 6 and 15, and the edges are 1 + 6 = 7, 1 - 6 = -5, 2 + 15 = 17 and 2 - 15
    // = -13.
    room.offsetBox = {{1, 0, 2}, {12, 1, 30}};
    StartBattle({room});
    Stage_OffsetBox* box = Rooms().GetStage()->GetOffsetBox();
    ASSERT_NE(box, nullptr);
    EXPECT_FLOAT_EQ(box->GetRadiusX(), 6);
    EXPECT_FLOAT_EQ(box->GetRadiusZ(), 15);
    EXPECT_FLOAT_EQ(box->GetRXPos(), 7);
    EXPECT_FLOAT_EQ(box->GetLXPos(), -5);
    EXPECT_FLOAT_EQ(box->GetTZPos(), 17);
    EXPECT_FLOAT_EQ(box->GetBZPos(), -13);
}

TEST_F(RoomKindTest, TheNavigationQueriesUseTheMeshAndKeepTheSharedAgentsRadius) {
    StartBattle();
    GameManager& gm = *GameManager::_this;
    const platform::Vector3 inWall(0, 0, 16.5f);
    // The start point lies inside the wall, so the query has to return a nearby point on the mesh,
    // short of z = 16.
    const platform::Vector3 found = gm.FindEnablePosition(inWall, 2.0f);
    EXPECT_LT(found.z, 16.0f);
    EXPECT_FLOAT_EQ(gm._navagent->radius(), 0.5f);
    // The queries share one agent, which must come out of them with its radius unchanged and still
    // disabled.
    EXPECT_FALSE(gm._navagent->enabled());
    EXPECT_TRUE(gm.IsEnablePosition({0, 0, -10}, {0, 0, 10}));
    EXPECT_FALSE(gm.IsEnablePosition({-8, 0, 2}, {-2, 0, 2}));  // through the building
}

}  // namespace
}  // namespace qm::test
