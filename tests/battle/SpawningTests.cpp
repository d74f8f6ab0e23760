// Spawning per room type on 1/60 s frames: instant rooms keep their limit alive, wave rooms run
// on the battle's scaled time, boss rooms introduce their bosses before control starts.
#include "battle/BattleTestSupport.hpp"
#include "battle/Player.hpp"
#include "battle/CameraMovement.hpp"
#include "battle/JoyStickMovement.hpp"

namespace qm::test {
namespace {

class SpawningTest : public BattleTest {
  protected:
    // Plays rooms until room `no` has started (its enemy routine runs from that frame).
    void EnterRoom(int32_t no) {
        StartBattle();
        while (Rooms()._iCurrentStageNo < no) ASSERT_TRUE(PlayRoom());
        ASSERT_TRUE(StepUntil([&] { return Rooms()._bStageStart; }));
    }
};

TEST_F(SpawningTest, AnInstantRoomKeepsItsLimitAliveOneFrameApartUntilItsTotalIsKilled) {
    StartBattle();
    ASSERT_TRUE(StepUntil([&] { return Enemies().GetCreatedEnemyCount() == 1; }));
    EXPECT_EQ(Enemies()._iEnemyCount_TotalCreate, 4);
    EXPECT_EQ(UIManager::_this->_iMonsterCount, 4);
    Step();
    EXPECT_EQ(Enemies().GetCreatedEnemyCount(), 2);  // the next frame
    Step(30);
    EXPECT_EQ(Enemies().GetCreatedEnemyCount(), 2);  // the limit
    for (int kill = 1; kill <= 4; ++kill) {
        ASSERT_FALSE(Alive().empty());
        Kill(Alive().front());
        EXPECT_EQ(Enemies().GetCreatedEnemyCount(), std::min(2 + kill, 4));
        EXPECT_EQ(Rooms()._bStageClear, kill == 4);
    }
}

TEST_F(SpawningTest, WavesComeOnTheirTimerOrWhenAllAreDeadAndTheLastWaveHasNoTimer) {
    EnterRoom(2);
    EXPECT_EQ(ModeManager::_this->GetCurrentWave(), 1);
    EXPECT_EQ(UIManager::_this->_iMaxWave, 3);
    StepSeconds(1.0f);
    EXPECT_EQ(Enemies().GetCreatedEnemyCount(), 2);  // the orders land within 0.1 + 0.8 s
    // Wave 2 comes 10 s of scaled time later with wave 1 still alive; a pause holds it.
    world->SetTimeScale(0);
    Step(1200);
    EXPECT_EQ(ModeManager::_this->GetCurrentWave(), 1);
    world->SetTimeScale(1);
    StepSeconds(8.5f);
    EXPECT_EQ(ModeManager::_this->GetCurrentWave(), 1);
    StepSeconds(1.0f);
    EXPECT_EQ(ModeManager::_this->GetCurrentWave(), 2);
    EXPECT_EQ(Enemies()._iEnemyCount_TotalCreate, 5);
    // Everything dead: wave 3 at once, and it has no countdown.
    StepSeconds(1.0f);
    KillAll();
    Step(2);
    EXPECT_EQ(ModeManager::_this->GetCurrentWave(), 3);
    StepSeconds(0.15f);
    EXPECT_EQ(ModeManager::_this->GetCurrentWave(), 4) << "wave 3 ordered, the final check runs";
    EXPECT_FLOAT_EQ(UIManager::_this->_fWaveTime, 0);
    EXPECT_FALSE(Rooms()._bStageClear);
    StepSeconds(1.0f);
    EXPECT_EQ(Enemies().GetCreatedEnemyCount(), 7);
    KillAll();
    Step(2);
    EXPECT_TRUE(Rooms()._bStageClear);
    EXPECT_EQ(TraceWith("spawn: wave room 2: wave").size(), 3u);
}

TEST_F(SpawningTest, ABossRoomShowsTheBossThenThePlayerThenAddsMinionsAndStarts) {
    StartBattle();
    ASSERT_TRUE(PlayRoom());
    ASSERT_TRUE(PlayRoom());
    ASSERT_TRUE(StepUntil([&] { return Enemies().GetCreatedEnemyCount() == 1; }));
    Enemy* boss = Alive().front();
    EXPECT_EQ(boss->_iLocator, 1);
    EXPECT_EQ(CameraMovement::_this->_transTarget.get(), boss->gameObject());
    EXPECT_FALSE(Rooms()._bStageStart);
    EXPECT_TRUE(JoyStickMovement::_this->_bStop) << "no control while the boss is shown";
    StepSeconds(2.9f);
    EXPECT_EQ(CameraMovement::_this->_transTarget.get(), boss->gameObject());
    StepSeconds(0.2f);
    EXPECT_EQ(CameraMovement::_this->_transTarget.get(), PlayerManager::_this->GetPlayer()->gameObject());
    EXPECT_EQ(Enemies().GetCreatedEnemyCount(), 1);
    StepSeconds(1.0f);
    EXPECT_EQ(Enemies().GetCreatedEnemyCount(), 3);  // Gen_Limit 3 with one boss: two minions
    EXPECT_TRUE(Rooms()._bStageStart);
    EXPECT_FALSE(JoyStickMovement::_this->_bStop);
    // A killed minion comes back after the respawn delay; the boss's death clears the room.
    Kill(Alive().back());
    StepSeconds(4.9f);
    EXPECT_EQ(Enemies().GetCreatedEnemyCount(), 3);
    StepSeconds(0.2f);
    EXPECT_EQ(Enemies().GetCreatedEnemyCount(), 4);
    Kill(boss);
    EXPECT_TRUE(Rooms()._bStageClear);
    EXPECT_TRUE(Alive().empty());
}

}  // namespace
}  // namespace qm::test
