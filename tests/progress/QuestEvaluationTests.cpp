// Achievement goal tests and states, event achievements, season points and tier states.
#include <gtest/gtest.h>

#include "AccountTestSupport.hpp"
#include "foundation/lookups/QuestDataManager.hpp"
#include "progress/QuestManager.hpp"

namespace qm::test {
namespace {

// Checks how achievement goals and season tiers are judged from the counters stored in the
// account's save records. The fixture signs in, swaps in a small set of achievement and season
// rows and hands them to the quest manager; each test then writes counters straight into the
// records and asks for a state. The quest calls read those records live, so a changed counter
// shows in the next call without a reload. Season tests also depend on the clock, because a season
// counts only within its configured period.
AchievementData Row(int32_t no, int32_t type, int32_t chap, int32_t goal) {
    AchievementData a;
    a.No = no;
    a.Type = type;
    a.Chap = chap;
    a.Goal = goal;
    a.Is_Open = 1;
    return a;
}

class QuestTest : public AccountTest {
protected:
    void SetUp() override {
        AccountTest::SetUp();
        ASSERT_TRUE(SignIn());
        // Requests recorded up to the end of sign-in are dropped here, so request counts and index
        // 0 in the tests refer to what the quest calls send.
        server.requests.clear();
        auto tables = SmallTables();
        // Rows 101 and 102 differ only in their goal, so marking one of them must match type,
        // chapter and goal together.
        tables->listAchievementData = {Row(101, 10, 2, 101), Row(102, 10, 2, 102), Row(103, 13, 2, 10001),
                                       Row(104, 5, 0, 3)};
        for (int32_t goal : {10, 50, 100}) tables->listSeasonData.push_back(SeasonData{7, 1, 0, goal});
        tables->listSeasonData.push_back(SeasonData{8, 1, 0, 1});   // another season
        tables->listSeasonData.push_back(SeasonData{7, 2, 0, 200});  // boss kills
        auto* go = world->CreateObject("Quests");
        go->AddComponent<QuestDataManager>()->Init(tables);
        quests = go->AddComponent<QuestManager>();
        achievement = account->GetSaveGameData_Achievement().get();
    }
    // Puts season 7 in force for March 2024. Without this row the season queries find no season
    // and report 0 points, whatever the kill counters hold.
    void StartSeason() {
        ConfigData row;
        row._iType = static_cast<int32_t>(ConfigDataType::SEASON_PACK);
        row._strValue1 = "7";
        row._strValue2 = "7";
        row._strStartTime = "2024-03-01 00:00:00";
        row._strEndTime = "2024-04-01 00:00:00";
        store->SetConfigData(row);
    }
    QuestManager* quests = nullptr;
    SaveGameData_Achievement* achievement = nullptr;
};

TEST_F(QuestTest, GoalTestsReadTheirCounters) {
    auto& a = *achievement;
    // Chapter numbers start at 1: chapter 2 reads the second entry, 12, so goal 12 is met and 13
    // is not. Chapter 3 lies past the end of the list and counts as not met.
    a._listChapterClear_Stage_Achieve = {30, 12};
    a._listChapterClear_Stage_Achieve_Hell = {5};
    // A time goal is an upper limit of goal times 60: for goal 10, 600 passes and 601 fails. The
    // entries -1 and 0 also fail, although both are below the limit.
    a._listChapterClear_Time_S_Achieve = {600, 601, -1, 0};
    // Type 3 adds all three kill counters, 5 + 3 + 2 = 10, so goal 10 is met and goal 11 is not.
    a._iKillCount_Normal_Achieve = 5;
    a._iKillCount_Special_Achieve = 3;
    a._iKillCount_Boss_Achieve = 2;
    a._iShowAdCount = 4;
    a._iTimeAttackClearCount = 1;
    services.recommended = 2;
    const size_t owned = account->GetSaveData_Server_Inven_Char().size();
    struct Case {
        AchievementData row;
        bool met;
    };
    const Case cases[] = {
        {Row(1, 1, 2, 12), true},   {Row(1, 1, 2, 13), false}, {Row(1, 1, 3, 1), false},  // list too short
        {Row(1, 2, 1, 10), true},   {Row(1, 2, 2, 10), false}, {Row(1, 2, 3, 10), false},
        {Row(1, 2, 4, 10), false},  {Row(1, 2, 5, 10), false},
        {Row(1, 3, 0, 10), true},   {Row(1, 3, 0, 11), false}, {Row(1, 4, 0, 2), true},
        {Row(1, 9, 0, 5), false},   {Row(1, 10, 2, 0), false},  // event kinds never by counters
        {Row(1, 11, 1, 5), true},   {Row(1, 11, 2, 1), false},
        {Row(1, 15, 0, static_cast<int32_t>(owned)), true},     {Row(1, 15, 0, static_cast<int32_t>(owned) + 1), false},
        {Row(1, 16, 0, 2), true},   {Row(1, 16, 0, 3), false}, {Row(1, 17, 0, 1), true},
        {Row(1, 18, 0, 1), false},  {Row(1, 99, 0, 0), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(quests->IsClear_Achievement(c.row), c.met) << "type " << c.row.Type << " chap " << c.row.Chap
                                                             << " goal " << c.row.Goal;
}

// With an empty saved list, two facts give the state: 0 is neither reached nor taken, 1 reached, 2
// taken with the goal not reached now, 3 both.
TEST_F(QuestTest, StatesFollowTheTakenListTheGoalAndTheSavedEntries) {
    auto& a = *achievement;
    a._iEquipment_ForgeCount = 3;
    const AchievementData forge = Row(104, 5, 0, 3);
    EXPECT_EQ(quests->IsQuestClearAndAcquireReward(forge), 1);
    a._listAcquiredRewardNo_Achieve = {104};
    EXPECT_TRUE(quests->IsReward_Achievement(forge));
    EXPECT_EQ(quests->IsQuestClearAndAcquireReward(forge), 3);
    a._iEquipment_ForgeCount = 2;
    EXPECT_EQ(quests->IsQuestClearAndAcquireReward(forge), 2);
    a._listAcquiredRewardNo_Achieve.clear();
    EXPECT_EQ(quests->IsQuestClearAndAcquireReward(forge), 0);
    EXPECT_TRUE(server.requests.empty());

    // The taken list is empty and the count of 2 is below the goal of 3, yet a saved state of 2
    // yields 3. That call rewrites the entry and uploads once; the next one finds 3 already stored
    // and sends nothing.
    a._listAchevementState = {{104, 2}};
    EXPECT_EQ(quests->IsQuestClearAndAcquireReward(forge), 3);
    EXPECT_EQ(a._listAchevementState[0]._iState, 3);
    ASSERT_EQ(server.requests.size(), 1u);
    EXPECT_EQ(server.TypesOf(0), "5");
    EXPECT_EQ(quests->IsQuestClearAndAcquireReward(forge), 3);
    EXPECT_EQ(server.requests.size(), 1u) << "saved once";
}

TEST_F(QuestTest, EventAchievementsAreMarkedOnceAndOnlyForEventKinds) {
    auto& states = achievement->_listAchevementState;
    states.clear();
    quests->IsClear_Achievement(10, 2, 102);
    quests->IsClear_Achievement(10, 2, 102);
    quests->IsClear_Achievement(10, 3, 102);  // no such row
    quests->IsClear_Achievement(5, 0, 3);     // not an event kind
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0]._iNo, 102);
    EXPECT_EQ(states[0]._iState, 1);

    // A saved entry at 0 is raised to 1, while one at 3 must not fall back to 1, or a reward
    // already taken could be claimed again.
    states.push_back({103, 0});
    states.push_back({101, 3});
    quests->IsClear_Achievement(13, 2, 10001);
    quests->IsClear_Achievement(10, 2, 101);
    EXPECT_EQ(states[1]._iState, 1);
    EXPECT_EQ(states[2]._iState, 3) << "a taken reward stays taken";
    EXPECT_EQ(quests->IsQuestClearAndAcquireReward(Row(102, 10, 2, 102)), 1);
    EXPECT_TRUE(server.requests.empty()) << "the run end saves";
}

TEST_F(QuestTest, SortGoalPutsHighestGoalsFirst) {
    const AchievementData a = Row(1, 3, 0, 5), b = Row(2, 3, 0, 50), c = Row(3, 3, 0, 20);
    std::vector<const AchievementData*> list{&a, &b, &c};
    // The list is sorted in place and returned by reference, hence the comparison of addresses.
    EXPECT_EQ(&QuestManager::Sort_Goal(list), &list);
    EXPECT_EQ(list, (std::vector<const AchievementData*>{&b, &c, &a}));
}

TEST_F(QuestTest, SeasonPointsAndTierStates) {
    auto& season = *account->GetSaveGameData_QuestSeason();
    // The counters add up to 60 for type 1, but type 2 reads only the 20 boss kills, far from its
    // goal of 200.
    season._iKillCount_Normal_Season = 20;
    season._iKillCount_Boss_Season = 20;
    season._iKillCount_Special_Season = 20;
    // The third value selects the list of taken tiers: 0 the free one, 1 the battle one. With 2
    // the tier stays in state 2 even when the points suffice.
    SeasonRewardData tier3{7, 3, 0, 0, "", 0}, tier2{7, 2, 1, 0, "", 0}, other{7, 1, 2, 0, "", 0};

    EXPECT_EQ(quests->GetSeasonPoint(1), 0) << "no season in force";
    EXPECT_EQ(quests->GetSeasonRewardState(tier2), 2);

    StartSeason();
    EXPECT_EQ(quests->GetSeasonPoint(1), 2) << "60 kills reach the goals 10 and 50 of this season";
    EXPECT_EQ(quests->GetSeasonPoint(2), 0);
    EXPECT_EQ(quests->GetSeasonPoint(3), 0);
    EXPECT_EQ(quests->GetSeasonRewardState(tier3), 2);
    // Two points open tier 2 but not tier 3: state 2 is out of reach, 1 can be taken and 0 is
    // already taken.
    EXPECT_EQ(quests->GetSeasonRewardState(tier2), 1);
    season._iKillCount_Boss_Season = 60;  // 100 kills: one more point
    EXPECT_EQ(quests->GetSeasonRewardState(tier3), 1);
    season._listAcquireRewardTier_Free_Season = {3};
    season._listAcquireRewardTier_Battle_Season = {2};
    EXPECT_EQ(quests->GetSeasonRewardState(tier3), 0);
    EXPECT_EQ(quests->GetSeasonRewardState(tier2), 0);
    EXPECT_EQ(quests->GetSeasonRewardState(other), 2);

    // The period lasts 31 days, so 40 days on from any moment inside it is past the end. The kill
    // counters are unchanged, yet the points drop to 0.
    clock->AdvanceSeconds(40.0 * 86400);  // the season's period is over
    EXPECT_EQ(quests->GetSeasonPoint(1), 0);
}

}  // namespace
}  // namespace qm::test
