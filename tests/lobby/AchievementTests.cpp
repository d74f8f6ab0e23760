// The achievements popup through the lobby: the list's order and the cells' looks, the tab dots
// and the claim-all button, a tab change that keeps the order, claim and claim-all in one upload,
// the storage-limit refusal, a save the server refuses, a double tap, and a character reward.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "devserver/DevServer.hpp"
#include "foundation/tables/JsonData_Total.hpp"
#include "lobby/MainScene_ItemSlot_Common.hpp"
#include "lobby/MainScene_PopupManager.hpp"
#include "lobby/MainScene_Popup_Achievement.hpp"
#include "online/ServerManager.hpp"
#include "platform/io/Json.hpp"
#include "progress/GameDataManager.hpp"
#include "progress/SaveGameData.hpp"
#include "support/LobbyFixture.hpp"

namespace qm::test {
namespace {

constexpr const char* kPopup = "PopupCanvas/Popup_Achievement";
constexpr const char* kButton = "MainCanvas/Mid/Mid_World/SideButtons/BtnAchievement";
// Uploads() compares this name with the recorded request's page and the tests pass it to
// InjectFault, so it must match the requested page exactly.
constexpr const char* kUpload = "5_set_gamedata.php";

// Save(), Popup() and Cell() look their object up again on each call instead of keeping a pointer,
// so a test can go on using them after Restart() or after the popup has rebuilt its list.
struct AchievementTest : LobbyFixture {
    SaveGameData_Achievement& Save() { return *Account()._saveGameDataAcheivement; }
    MainScene_Popup_Achievement& Popup() { return *MainScene_PopupManager::_this->_scrPopup_Achievement; }
    // The index is a place in the sorted list, not an achievement number; at() throws on a place
    // past the end, which fails the test instead of reading beyond the list.
    MainScene_Popup_AchievementSlot& Cell(size_t i) { return *Popup()._listSlot.at(i); }

    void Lobby() {
        ASSERT_TRUE(ReachQuietLobby());
    }
    // Every listed achievement gets a state entry: 0 unless given (the evaluation answers an
    // entry's state as it stands).
    void States(const std::map<int32_t, int32_t>& states) {
        // Earlier claims are dropped along with the states. The loop goes over the table, not over
        // the argument, so a number the table lacks is ignored, and a state of 3 given here does
        // not enter the claimed list.
        Save()._listAcquiredRewardNo_Achieve.clear();
        Save()._listAchevementState.clear();
        for (const AchievementData& a : Account().Tables()->listAchievementData) {
            auto it = states.find(a.No);
            Save()._listAchevementState.push_back({a.No, it == states.end() ? 0 : it->second});
        }
    }
    int32_t State(int32_t no) {
        for (const auto& s : Save()._listAchevementState)
            if (s._iNo == no) return s._iState;
        // -1 tells a missing entry apart from an unfinished one, whose state is 0.
        return -1;
    }
    bool Claimed(int32_t no) {
        const auto& l = Save()._listAcquiredRewardNo_Achieve;
        return std::find(l.begin(), l.end(), no) != l.end();
    }
    std::vector<int32_t> Order() {
        std::vector<int32_t> out;
        for (const AchievementData& a : Popup()._listAhievementDataCopy) out.push_back(a.No);
        return out;
    }
    // Order() returns a new vector each time, so one copy is held in o to keep both iterators in
    // the same vector. A number not in the list gives the list's size, one past the last cell.
    size_t IndexOf(int32_t no) {
        const auto o = Order();
        return static_cast<size_t>(std::find(o.begin(), o.end(), no) - o.begin());
    }
    // Cells are named by their place in the list. With achievement 3 sorted to the front,
    // CellPath(3, "BtnReward") ends in Slot0/BtnReward, so the path must be built anew after a
    // refresh has changed the order.
    std::string CellPath(int32_t no, const char* child) {
        return std::string(kPopup) + "/Scroll/Content/Slot" + std::to_string(IndexOf(no)) + "/" + child;
    }
    // Tabs are counted from 1 and _goAlarm from 0, so tab 2 reads element 1.
    bool Dot(int tab) { return Popup()._goAlarm.at(static_cast<size_t>(tab - 1))->activeSelf(); }
    // The lit and inactive looks are two separate objects, so both are checked: having the two
    // active at once does not count as lit.
    bool ClaimAllLit() { return Popup()._goBtnAll[0]->activeSelf() && !Popup()._goBtnAll[1]->activeSelf(); }
    // The part types of each upload since the last ClearRequests.
    std::vector<std::vector<std::string>> Uploads() {
        // Requests to other pages are skipped. The part types keep the order in which they were
        // sent, so comparing with an expected list checks their order as well as their presence.
        std::vector<std::vector<std::string>> out;
        for (const auto& r : dev->requests()) {
            if (r.page != kUpload) continue;
            std::vector<std::string> parts;
            const platform::Json body = platform::Json::parse(r.json);
            for (const auto& p : body.at("game_data")) parts.push_back(p.at("type").get<std::string>());
            out.push_back(parts);
        }
        return out;
    }
    // Gives the count of the first matching stack, passing over null entries, and 0 when the
    // account holds none, so a test can compare before and after without a special case.
    int64_t Keys(const char* no) {
        for (const auto& m : Account().GetGameData_Inven_Mat())
            if (m && m->_strNo == no) return m->_iCount;
        return 0;
    }
    // Call States() before this: the popup sorts its rows on opening, and a state changed later
    // moves no row until SetData runs again.
    void Open() {
        ASSERT_TRUE(Tap(kButton));
        Frame();
        ASSERT_TRUE(Shown(kPopup));
    }
};

TEST_F(AchievementTest, ClaimableFirstThenUnfinishedThenClaimedWithTheirLooksAndDots) {
    Lobby();
    // State 3 is claimed, 0 unfinished and 1 claimable. Sorting by number alone would put 1 first;
    // here 3 must lead, 2 follow and 1 come last.
    States({{1, 3}, {2, 0}, {3, 1}});
    Open();
    EXPECT_TRUE(Shown("PopupCanvas/PopupBg")) << "behind the dim background";
    const auto order = Order();
    ASSERT_EQ(order.size(), Account().Tables()->listAchievementData.size());
    EXPECT_EQ(order.front(), 3);
    EXPECT_EQ(order[1], 2) << "then the unfinished ones by their order";
    EXPECT_EQ(order.back(), 1);
    ASSERT_EQ(Popup()._listSlot.size(), order.size());

    // Claimable: the claim button; unfinished: the cover; claimed: the mark.
    EXPECT_TRUE(Cell(0).IsPossibleReward());
    EXPECT_TRUE(Cell(0)._goReward->activeSelf());
    EXPECT_FALSE(Cell(0)._goLock->activeSelf());
    EXPECT_TRUE(Cell(1)._goLock->activeSelf());
    EXPECT_FALSE(Cell(1)._goReward->activeSelf());
    MainScene_Popup_AchievementSlot& last = Cell(order.size() - 1);
    EXPECT_TRUE(last._goClear->activeSelf());
    EXPECT_FALSE(last._goReward->activeSelf());
    EXPECT_FALSE(last._goLock->activeSelf());
    // Two reward rows on three places; the icon of the goal kind.
    EXPECT_TRUE(Cell(0)._goRewards[1]->activeSelf());
    EXPECT_FALSE(Cell(0)._goRewards[2]->activeSelf());
    EXPECT_EQ(Cell(0)._imgRewardsCount[0]->text(), "150");
    EXPECT_EQ(Cell(0)._imgIcon->spriteName(), "icon_ac_1");
    // Only the first tab's cells show.
    for (size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ(Cell(i).gameObject()->activeSelf(), Cell(i).GetAchieveData().Category == 1) << order[i];

    EXPECT_TRUE(Dot(1));
    EXPECT_FALSE(Dot(2));
    EXPECT_FALSE(Dot(3));
    EXPECT_TRUE(ClaimAllLit());
    EXPECT_FLOAT_EQ(Popup()._scroll->value(), 1.0f);

    ASSERT_TRUE(Tap(std::string(kPopup) + "/BtnExit"));
    EXPECT_FALSE(Shown(kPopup));
    EXPECT_FALSE(Shown("PopupCanvas/PopupBg"));
}

TEST_F(AchievementTest, DotsAndClaimAllFollowOtherTabsAndATabChangeKeepsTheOrder) {
    Lobby();
    // Achievement 25 belongs to the second tab, so the first tab has nothing to claim while the
    // popup as a whole does.
    States({{25, 1}});
    Open();
    EXPECT_FALSE(Dot(1)) << "nothing claimable on the tab shown";
    EXPECT_TRUE(Dot(2));
    EXPECT_TRUE(ClaimAllLit()) << "another tab's claimable achievement lights it";
    ASSERT_TRUE(Tap(std::string(kPopup) + "/Tabs/BtnTab2"));
    EXPECT_EQ(Popup()._iCurrentCategoryNo, 2);
    // The animator parameter is one less than the tab number: tab 2 sets it to 1.
    EXPECT_EQ(Popup()._animTab->GetInteger("iCategory"), 1) << "the tab look";
    EXPECT_TRUE(Shown(CellPath(25, "BtnReward")));
    // Achievement 1 is unfinished, so its own cover is on; it can be out of sight here just
    // because the whole cell is switched off.
    EXPECT_FALSE(Shown(CellPath(1, "Lock"))) << "a first-tab cell hides";

    // Reached since the opening: a tab change shows its state but keeps its place.
    const auto before = Order();
    // The state is changed directly in the save data, so the popup hears nothing of it and has to
    // read it again on the next tab change.
    for (auto& s : Save()._listAchevementState)
        if (s._iNo == 26) s._iState = 1;
    ASSERT_TRUE(Tap(std::string(kPopup) + "/Tabs/BtnTab3"));
    ASSERT_TRUE(Tap(std::string(kPopup) + "/Tabs/BtnTab2"));
    EXPECT_EQ(Order(), before);
    EXPECT_TRUE(Cell(IndexOf(26)).IsPossibleReward());
    // A refresh sorts it forward.
    Popup().SetData(2);
    // 25 and 26 are now the two claimable achievements, so they take places 0 and 1 ahead of the
    // unfinished ones.
    EXPECT_EQ(IndexOf(25), 0u);
    EXPECT_EQ(IndexOf(26), 1u);

    // Nothing claimable anywhere: no dot, the inactive look.
    States({});
    Popup().SetData(2);
    for (int t = 1; t <= 3; ++t) EXPECT_FALSE(Dot(t)) << t;
    EXPECT_FALSE(Popup()._goBtnAll[0]->activeSelf());
    EXPECT_TRUE(Popup()._goBtnAll[1]->activeSelf());
}

TEST_F(AchievementTest, ClaimAllGrantsBothTabsInOneUploadAndListsOnlyAfterTheConfirmation) {
    Lobby();
    States({{3, 1}, {25, 1}});
    // The balances are read before the claim and the checks below use differences, so the test
    // does not depend on what the account starts with.
    const int64_t cash = Account().GetTotalCash(), gold = Account().GetTotalGold(), keys = Keys("43002");
    Open();
    ASSERT_TRUE(Tap(std::string(kPopup) + "/Tabs/BtnTab2"));
    dev->ClearRequests();
    // With waitReplies off and the reply delayed, the checks after the tap run while the save is
    // still unanswered. Left on, the gap between the grant and its confirmation could not be
    // observed.
    waitReplies = false;
    dev->InjectFault(kUpload, devserver::Fault::Delay(300).Times(1));
    ASSERT_TRUE(Tap(std::string(kPopup) + "/BtnRewardAll"));
    EXPECT_TRUE(Claimed(3));
    EXPECT_TRUE(Claimed(25));
    EXPECT_EQ(State(3), 3);
    // The grant is applied at the tap, ahead of the reply: 150 from achievement 3 and 80 from 25
    // make the 230 checked again after the reply and after the restart.
    EXPECT_EQ(Account().GetTotalCash(), cash + 150 + 80);
    EXPECT_EQ(Account().GetTotalGold(), gold + 6000);
    EXPECT_EQ(Keys("43002"), keys + 1);
    EXPECT_FALSE(Shown("PopupCanvas/Popup_RewardList")) << "not before the server confirmed";
    // A second tap while the save is on its way claims nothing more.
    Popup().BtnRewardAll();
    // The handlers are called directly instead of through Tap, so it is the popup itself that has
    // to turn the second claim away. The single upload and the unchanged 230 below show that it
    // did.
    Popup().ActionBtnSlot(Cell(0).GetAchieveData(), Cell(0)._rewardList);
    waitReplies = true;
    ASSERT_TRUE(Settle());
    const auto uploads = Uploads();
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0], (std::vector<std::string>{"0", "1", "2", "5"}));
    EXPECT_TRUE(Shown("PopupCanvas/Popup_RewardList"));
    EXPECT_EQ(Account().GetTotalCash(), cash + 230);
    EXPECT_EQ(Popup()._iCurrentCategoryNo, 2) << "the tab shown is refreshed";
    EXPECT_FALSE(ClaimAllLit());
    EXPECT_TRUE(Cell(IndexOf(25))._goClear->activeSelf());
    EXPECT_EQ(IndexOf(25), Order().size() - 1) << "claimed rows go to the end";
    // The trace names both achievements and their four reward rows. Finding it exactly once shows
    // that the repeated call did not start another claim.
    EXPECT_EQ(TraceWith("lobby: achievements claim-all of 2 (3 25), 4 rewards").size(), 1u);
    EXPECT_TRUE(Traced("lobby: achievement claim saved"));

    // The server holds the claim: a new session shows both claimed.
    Restart();
    ASSERT_TRUE(ReachLobby());
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(Claimed(3) && Claimed(25));
    EXPECT_EQ(Account().GetTotalCash(), cash + 230);
}

TEST_F(AchievementTest, OneClaimTapsThroughAndAnUnclaimableRowSendsNothing) {
    Lobby();
    States({{3, 1}, {2, 0}});
    // Achievement 3 pays 150 of this currency, so a second grant would show as 300 in the last
    // check.
    const int64_t cash = Account().GetTotalCash();
    Open();
    dev->ClearRequests();
    ASSERT_TRUE(Tap(CellPath(3, "BtnReward")));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Popup()._rewardList.size(), 2u);
    EXPECT_EQ(Account().GetTotalCash(), cash + 150);
    EXPECT_EQ(Uploads().size(), 1u);
    ASSERT_TRUE(Tap("PopupCanvas/Popup_RewardList/BtnExit"));
    // Unfinished, or claimed already: nothing happens.
    Popup().ActionBtnSlot(Popup()._listAhievementDataCopy[IndexOf(2)],
                          MainScene_Popup_Achievement::RewardRowsOf(2));
    Popup().ActionBtnSlot(Popup()._listAhievementDataCopy[IndexOf(3)],
                          MainScene_Popup_Achievement::RewardRowsOf(3));
    Popup().BtnRewardAll();
    ASSERT_TRUE(Settle());
    // The count still includes the upload of the real claim, since ClearRequests ran before it; 1
    // therefore means that the three refused calls sent nothing.
    EXPECT_EQ(Uploads().size(), 1u);
    // The list held two rows after the claim and must be empty by now, so no old reward is left
    // over from it.
    EXPECT_TRUE(Popup()._rewardList.empty());
    EXPECT_EQ(Account().GetTotalCash(), cash + 150);
}

TEST_F(AchievementTest, OverAStorageLimitNothingIsClaimedAndTheWarningShows) {
    Lobby();
    States({{3, 1}, {24, 1}});
    // This leaves room for just 100 more gold, which is less than the rewards below bring.
    Account()._inGameData_Normal._iGold = Account()._lLimitCoin - 100;
    const int64_t cash = Account().GetTotalCash();
    Open();
    dev->ClearRequests();
    // The first pass claims one row and the second claims all. A refusal leaves both states at 1,
    // so the second pass starts from the same situation; the streamed value tells which pass
    // failed.
    for (bool all : {false, true}) {
        if (all)
            ASSERT_TRUE(Tap(std::string(kPopup) + "/BtnRewardAll"));
        else
            ASSERT_TRUE(Tap(CellPath(3, "BtnReward")));
        Frame();
        EXPECT_TRUE(Shown("PopupCanvas/Popup_LimitWarning")) << all;
        EXPECT_EQ(State(3), 1) << all;
        EXPECT_EQ(State(24), 1) << all;
        // Cash has room, yet it stays the same too: one reward over its limit stops the whole
        // claim, not just its own row.
        EXPECT_EQ(Account().GetTotalCash(), cash) << all;
        ASSERT_TRUE(Tap("PopupCanvas/Popup_LimitWarning/BtnBg"));
    }
    // Settling first gives a late upload the chance to appear before the list is checked for being
    // empty.
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(Uploads().empty());
    EXPECT_TRUE(Cell(0)._goReward->activeSelf());
}

TEST_F(AchievementTest, ASaveTheServerRefusesGrantsNothingAndLeavesTheRowsClaimable) {
    Lobby();
    States({{3, 1}, {25, 1}});
    const int64_t cash = Account().GetTotalCash(), gold = Account().GetTotalGold(), keys = Keys("43002");
    Open();
    // The fault applies once, so the second claim at the end of the test reaches the server
    // normally.
    dev->InjectFault(kUpload, devserver::Fault::Reply("0", "401").Times(1));
    ASSERT_TRUE(Tap(std::string(kPopup) + "/BtnRewardAll"));
    // The refusal surfaces as the server popup some frames later, so the test waits up to 600
    // frames for it; a negative result means that it did not come.
    ASSERT_GE(FramesUntil([] { return ServerManager::_this->_popupNormal.shown; }, 600), 0);
    ServerManager::_this->PopupBtnOk();
    ASSERT_TRUE(Settle());
    // The rewards were added at the tap, so equal balances here mean that the grant has been
    // undone, not that it was never made.
    EXPECT_EQ(Account().GetTotalCash(), cash);
    EXPECT_EQ(Account().GetTotalGold(), gold);
    EXPECT_EQ(Keys("43002"), keys);
    EXPECT_EQ(State(3), 1);
    EXPECT_EQ(State(25), 1);
    // A claim is recorded in two places, the state and the claimed list, and both must go back;
    // otherwise the row could not be claimed again below.
    EXPECT_FALSE(Claimed(3) || Claimed(25));
    EXPECT_FALSE(Shown("PopupCanvas/Popup_RewardList"));
    EXPECT_TRUE(Cell(0)._goReward->activeSelf());
    EXPECT_TRUE(ClaimAllLit());
    EXPECT_TRUE(Traced("lobby: achievement claim refused by the server, taken back"));

    // Claimed again, once.
    ASSERT_TRUE(Tap(std::string(kPopup) + "/BtnRewardAll"));
    ASSERT_TRUE(Settle());
    // Exactly 230 more than at the start: a leftover of the refused attempt would make it 460.
    EXPECT_EQ(Account().GetTotalCash(), cash + 230);
    EXPECT_EQ(Keys("43002"), keys + 1);
    EXPECT_TRUE(Shown("PopupCanvas/Popup_RewardList"));
}

TEST_F(AchievementTest, ACharacterRewardIsSavedWithItsClaim) {
    Lobby();
    States({{10, 1}});
    // The character must be missing beforehand, or finding it after the restart would prove
    // nothing.
    ASSERT_EQ(Account().FindSaveData_Server_Inven_Char("10010"), nullptr);
    Open();
    dev->ClearRequests();
    ASSERT_TRUE(Tap(CellPath(10, "BtnReward")));
    ASSERT_TRUE(Settle());
    const auto uploads = Uploads();
    ASSERT_EQ(uploads.size(), 1u);
    // Part "3" joins the four parts that the claim without a character sends. Claim and character
    // travel in one upload, so the server cannot store one without the other having been sent.
    EXPECT_EQ(uploads[0], (std::vector<std::string>{"0", "1", "2", "5", "3"}));
    Restart();
    ASSERT_TRUE(ReachLobby());
    ASSERT_TRUE(Settle());
    EXPECT_NE(Account().FindSaveData_Server_Inven_Char("10010"), nullptr);
    EXPECT_TRUE(Claimed(10));
}

TEST_F(AchievementTest, TheSingleAchievementPopupShowsItsStateAndClaimsOnce) {
    Lobby();
    States({{25, 1}, {26, 0}});
    MainScene_Popup_AchievementReward& single = *MainScene_PopupManager::_this->_scrPopup_AchievementReward;
    // No lobby button leads to this popup, so the test activates its object by hand before filling
    // it.
    EXPECT_FALSE(single.gameObject()->activeSelf()) << "nothing opens it";
    const auto& rows = Account().Tables()->listAchievementData;
    // Returns a copy of the table row. The result of find_if is dereferenced unchecked, so the
    // number passed must exist in the table.
    auto row = [&](int32_t no) {
        return *std::find_if(rows.begin(), rows.end(), [no](const auto& a) { return a.No == no; });
    };
    int finished = 0;
    single.gameObject()->SetActive(true);
    single.SetData(row(26), nullptr);
    EXPECT_FALSE(single._goBtnReward->activeSelf());
    EXPECT_TRUE(single._goBtnReward_Nope->activeSelf());
    // The icons are counted from 0, so goal kind 3 uses element 2.
    EXPECT_TRUE(single._listAchievementIcon[2]->activeSelf()) << "goal kind 3";
    single.SetData(row(25), [&] { ++finished; });
    EXPECT_TRUE(single._goBtnReward->activeSelf());
    EXPECT_TRUE(single._rewardSlot[1]->gameObject()->activeSelf());
    EXPECT_FALSE(single._rewardSlot[2]->gameObject()->activeSelf());
    const int64_t cash = Account().GetTotalCash();
    // Nothing runs between the two calls, so the second arrives before any frame has passed. One
    // finish call and 80 more cash, not 160, show that it had no effect.
    single.BtnRewardAcquire();
    single.BtnRewardAcquire();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(finished, 1) << "the finish action runs once";
    EXPECT_EQ(Account().GetTotalCash(), cash + 80);
    EXPECT_TRUE(Claimed(25));
    EXPECT_FALSE(single.gameObject()->activeSelf());
}

}  // namespace
}  // namespace qm::test
