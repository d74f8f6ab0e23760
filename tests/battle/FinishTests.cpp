// The end of a run: progress, best lists, kill totals, the log book, the parts saved and the
// analytics event, for a clear, a death and a challenge.
#include "battle/BattleTestSupport.hpp"
#include "platform/nav/NavMeshAgent.hpp"

namespace qm::test {
namespace {

// Each test starts a battle, writes the chapter, the room and the run's totals by hand, ends the
// run through GameManager and reads the account back. Ending a run moves its results into the
// progress, achievement and season data and sends one save request whose parts depend on the kind
// of ending. A forced end sends none. The analytics hook collects events in a list, so a test can
// tell whether progress was reported as well as stored.
class FinishTest : public BattleTest {
  protected:
    std::vector<std::string> events;
    void StartAt(int32_t chapter, int32_t room) {
        events.clear();
        StartBattle();
        // The hook keeps the event name and its parameter but drops the value. It captures the
        // fixture, so it must not be called once the fixture is gone.
        GameManager::_this->_logEvent = [this](const std::string& e, const std::string& p,
                                               const GameManager::AnalyticsValue&) {
            events.push_back(e + ":" + p);
        };
        // These are set after StartBattle, so that the ending sees the chosen chapter and room and
        // not those of the start.
        Rooms()._iChapterNum = chapter;
        Rooms()._iCurrentStageNo = room;
    }
};

struct FinishCase {
    const char* what;
    bool clear;
    int32_t chapter, room, finalChapter, finalStage;
    // An expected selection of 0 means that it is not checked.
    int32_t expectChapter, expectStage, expectSelected;
    bool progress;
};

TEST_F(FinishTest, ProgressFollowsTheClearOrTheRoomOfDeath) {
    // Only the chapter right after the last cleared one counts. Clearing 3 after 2 stores 3, sets
    // the stage back to 0 and selects 4. Dying there stores the room less one, so room 1 gives 0
    // and room 6 gives 5. Chapter 5 after 2 changes nothing.
    const FinishCase cases[] = {
        {"first clear of the next chapter", true, 3, 10, 2, 5, 3, 0, 4, true},
        {"clear of a chapter cleared before", true, 2, 10, 3, 0, 3, 0, 0, false},
        {"death in room 1 of the next chapter", false, 3, 1, 2, 0, 2, 0, 0, true},
        {"death where the room is already one behind", false, 3, 6, 2, 5, 2, 5, 0, true},
        {"death in another chapter", false, 5, 6, 2, 1, 2, 1, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh fixture, so account values and server requests do not carry over
        // and the request count can be exactly 1.
        SetUp();
        account->SetFinalClearChapterNo(c.finalChapter);
        account->SetFinalClearStageNo(c.finalStage);
        account->SetSelectedChapterNo(1);
        StartAt(c.chapter, c.room);
        GameManager::_this->FinishGame(c.clear, false);
        EXPECT_EQ(account->GetFinalClearChapterNo(), c.expectChapter);
        EXPECT_EQ(account->GetFinalClearStageNo(), c.expectStage);
        if (c.expectSelected) {
            EXPECT_EQ(account->GetSelectedChapterNo(), c.expectSelected);
        }
        // Progress is reported even when the stored stage stays the same, as in the death in room
        // 6 with 5 already stored.
        EXPECT_EQ(events.size(), c.progress ? 9u : 0u);
        ASSERT_EQ(server.requests.size(), 1u);
        EXPECT_EQ(server.TypesOf(0), "0,2,4,5,6,8");
        TearDown();
    }
    SetUp();  // for the fixture's own TearDown
}

TEST_F(FinishTest, BestTimesAndRoomsImproveAndTheLogBookTakesNewMonstersOnce) {
    StartAt(2, 7);
    auto& run = *account->_saveLocalData_Battle;
    run._iPlayTime_Achieve = 300;
    run._iKillNormal_Achieve = 10, run._iKillBoss_Achieve = 1;
    // 1001 comes twice and 1002 is already in the book with state 2. The result must be one new
    // entry for 1001 with state 1 and an untouched 1002.
    run._listUnlockSlimeNo = {1001, 1002, 1001};
    account->GetSaveGameData_Progress()->_listSlimeLogBook = {{1002, 2}};
    GameManager::_this->FinishGame(true, false);
    auto a = account->GetSaveGameData_Achievement();
    // The lists are indexed by chapter less one, so chapter 2 is at index 1; the assertion guards
    // that access.
    ASSERT_GE(a->_listChapterClear_Time_S_Achieve.size(), 2u);
    EXPECT_EQ(a->_listChapterClear_Time_S_Achieve[1], 300);
    EXPECT_EQ((*account->GetAchievementClearChapterList())[1], 7);
    EXPECT_EQ(a->_iKillCount_Normal_Achieve, 10);
    EXPECT_EQ(account->GetSaveGameData_QuestSeason()->_iKillCount_Boss_Season, 1);
    const auto& book = account->GetSaveGameData_Progress()->_listSlimeLogBook;
    ASSERT_EQ(book.size(), 2u);
    EXPECT_EQ(book[1]._iNo, 1001);
    EXPECT_EQ(book[1]._iState, 1);
    EXPECT_EQ(book[0]._iState, 2);
    // A slower clear keeps the best time.
    run._iPlayTime_Achieve = 500;
    // The run data is still in place because the save has not been confirmed, so this second
    // ending differs only in its time.
    GameManager::_this->FinishGame(true, false);
    EXPECT_EQ(a->_listChapterClear_Time_S_Achieve[1], 300);
}

TEST_F(FinishTest, AChallengeSavesWithoutProgressAndAForcedEndOnlyResetsTheRun) {
    StartAt(1, 3);
    account->SetFinalClearChapterNo(2);
    account->_saveLocalData_Battle->_iKillNormal_Achieve = 4;
    account->_saveLocalData_Battle->_listUnlockSlimeNo = {1005};
    GameManager::_this->FinishGame_Mode();
    EXPECT_EQ(account->GetFinalClearChapterNo(), 2);
    EXPECT_TRUE(account->GetSaveGameData_Progress()->_listSlimeLogBook.empty());
    // Kill totals count in a challenge too, although the log book and the chapter stay as they
    // were.
    EXPECT_EQ(account->GetSaveGameData_Achievement()->_iKillCount_Normal_Achieve, 4);
    ASSERT_EQ(server.requests.size(), 1u);
    // Compared with a normal ending, part 4 is left out.
    EXPECT_EQ(server.TypesOf(0), "0,2,5,6,8");
    // The confirmation must come before the next checks, since both the finished state and the
    // emptied run depend on the save being answered.
    ConfirmSaves();
    EXPECT_TRUE(GameManager::_this->IsSaveFinish());
    EXPECT_TRUE(account->_saveLocalData_Battle->_listUnlockSlimeNo.empty());  // reset by the save

    account->_saveLocalData_Battle->_iAfootChapter = 1;
    GameManager::_this->FinishGame(false, true);
    EXPECT_EQ(account->_saveLocalData_Battle->_iAfootChapter, 0);
    // The one request is still the challenge's: the forced end cleared the chapter under way
    // without saving.
    EXPECT_EQ(server.requests.size(), 1u);
}

TEST_F(FinishTest, SendingTheAppAwayOpensThePauseOnlyWhenNothingElseIsShown) {
    StartBattle();
    world->SetApplicationPaused(true);
    EXPECT_EQ(PopupManager::_this->_iPauseCount, 1);
    PopupManager::_this->_bPopupCanvasNpc = true;
    world->SetApplicationPaused(false);
    EXPECT_EQ(PopupManager::_this->_iPauseCount, 1);
    PopupManager::_this->_bPopupCanvasNpc = false;
    // The popup flag is cleared first, so the stopped time scale is the only reason left for the
    // count to stay at 1.
    world->SetTimeScale(0);
    world->SetApplicationPaused(true);
    EXPECT_EQ(PopupManager::_this->_iPauseCount, 1);
}

}  // namespace
}  // namespace qm::test
