// The season pass through the lobby: the gauges, the list's opening place, the claims of both
// tracks (tested against the storage limits first), the badge and the season's end.
#include <gtest/gtest.h>

#include "foundation/core/PopupNormal.hpp"
#include "lobby/MainScene_PopupManager.hpp"
#include "lobby/MainScene_Popup_Season.hpp"
#include "lobby/MainScene_World.hpp"
#include "platform/ui/Text.hpp"
#include "progress/GameDataManager.hpp"
#include "progress/ServerDataManager.hpp"
#include "support/LobbyFixture.hpp"

namespace qm::test {
namespace {

// Drives the season popup by tapping its scene paths, then checks both what is shown and what the
// account's season record holds. A test reaches the quiet lobby, writes kills and claims straight
// into that record and opens the popup afterwards, since the popup is laid out from the counters
// it finds. A claim changes the record and the inventory at once, while the reward list waits for
// the server. The last test ends the season under the open popup by replacing its configuration
// row.
constexpr const char* kPopup = "PopupCanvas/Popup_Season";
constexpr const char* kButton = "MainCanvas/Mid/Mid_World/SideButtons/BtnSeason";

struct SeasonPassTest : LobbyFixture {
    SaveGameData_QuestSeason& Season() { return *Account()._saveGameDataQuestSeason; }
    MainScene_Popup_Season& Popup() { return *MainScene_PopupManager::_this->_scrPopup_Season; }
    // Gives false when the button can't be tapped or the popup isn't shown at the end, so callers
    // assert on it. The wait before FinishTutorials() lets the tutorial step begin; the wait after
    // it lets the popup come to rest.
    bool Open() {
        if (!Tap(kButton)) return false;
        // The season's own tutorial step on a first opening.
        Seconds(1.5f);
        FinishTutorials();
        Seconds(1.5f);
        return Shown(kPopup);
    }
    // Tiers count from 1, while the popup's _iFindIndex counts from 0: tier 1 is Slot_1 and index
    // 0.
    std::string Slot(int tier) { return std::string(kPopup) + "/Scroll/Content/Slot_" + std::to_string(tier); }
};

TEST_F(SeasonPassTest, NoKillsShowTheFirstGoalAndNothingToClaim) {
    ASSERT_TRUE(ReachQuietLobby());
    Season() = {};
    Season()._iSeason = 1;
    // The record was changed directly, so the badge is worked out again before it is read.
    MainScene_World::_this->NewCheckIndividual(4);
    EXPECT_FALSE(MainScene_World::_this->IsNewBadge(4));
    ASSERT_TRUE(Open());
    EXPECT_EQ(Popup()._txtRemainNormalCount->text(), "0 / 100");
    EXPECT_FLOAT_EQ(Popup()._rectNormalGage->sizeDelta().x, 0.0f);
    // -1 stands for no tier to go to, neither a claimable nor a claimed one; the list then stays
    // at its top.
    EXPECT_EQ(Popup()._iFindIndex, -1);
    EXPECT_FLOAT_EQ(Popup()._scroll->value(), 1.0f) << "opens at the top";
    EXPECT_TRUE(Shown(Slot(1) + "/BtnFree/Locked"));
    EXPECT_FALSE(Popup()._txtRemainTime->text().empty());
    // The tap itself must succeed: the empty list then shows that the locked state refused the
    // claim, not that the tap missed.
    ASSERT_TRUE(Tap(Slot(1) + "/BtnFree"));
    EXPECT_TRUE(Season()._listAcquireRewardTier_Free_Season.empty()) << "a locked reward does nothing";
}

TEST_F(SeasonPassTest, BothTracksOfAReachedTierAreClaimedOnceAndAFullStorageRefuses) {
    ASSERT_TRUE(ReachQuietLobby());
    Season() = {};
    Season()._iSeason = 1;
    Season()._iKillCount_Normal_Season = 100;  // exactly the first goal
    MainScene_World::_this->NewCheckIndividual(4);
    EXPECT_TRUE(MainScene_World::_this->IsNewBadge(4));
    ASSERT_TRUE(Open());
    // The first goal uses up all 100 kills, which leaves 0 towards the next 100. The text equals
    // the one for no kills, so the Claimable marks below tell the two apart.
    EXPECT_EQ(Popup()._txtRemainNormalCount->text(), "0 / 100") << "the gauge moved on to the next goal";
    EXPECT_EQ(Popup()._iFindIndex, 0);
    EXPECT_TRUE(Shown(Slot(1) + "/BtnFree/Claimable"));
    EXPECT_TRUE(Shown(Slot(1) + "/BtnBattle/Claimable")) << "the second track on the same terms";

    // Tier 1's free reward is two "43002" keys: with the keys at their limit nothing is claimed.
    const MatPtr keys = Account().FindGameData_Inven_Mat("43002");
    // Writes through this pointer change the account's own stack, so the count is kept to be put
    // back before the claim that must succeed.
    const int32_t owned = keys->_iCount;
    keys->_iCount = Account()._iLimitMat_NormalKey43002;
    ASSERT_TRUE(Tap(Slot(1) + "/BtnFree"));
    EXPECT_TRUE(Shown("PopupCanvas/Popup_LimitWarning"));
    EXPECT_TRUE(Season()._listAcquireRewardTier_Free_Season.empty());
    EXPECT_TRUE(Shown(Slot(1) + "/BtnFree/Claimable")) << "still claimable";
    ASSERT_TRUE(Tap("PopupCanvas/Popup_LimitWarning/BtnBg"));

    keys->_iCount = owned;
    ASSERT_TRUE(Tap(Slot(1) + "/BtnFree"));
    // A list with the single element 1, the tier's number, not a list of one zero.
    EXPECT_EQ(Season()._listAcquireRewardTier_Free_Season, std::vector<int32_t>{1});
    // Keys and the Claimed mark are checked before Settle(): they don't wait for the server's
    // answer, unlike the reward list.
    EXPECT_EQ(OwnedMaterial("43002"), owned + 2);
    EXPECT_TRUE(Shown(Slot(1) + "/BtnFree/Claimed"));
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(Shown("PopupCanvas/Popup_RewardList")) << "shown once the server confirmed";
    ASSERT_TRUE(Tap("PopupCanvas/Popup_RewardList/BtnExit"));
    ASSERT_TRUE(Tap(Slot(1) + "/BtnFree"));
    EXPECT_EQ(Season()._listAcquireRewardTier_Free_Season.size(), 1u) << "a claimed reward does nothing";
    // Each track keeps its own list of claimed tiers, so the free claim has left this one open.
    ASSERT_TRUE(Tap(Slot(1) + "/BtnBattle"));
    EXPECT_EQ(Season()._listAcquireRewardTier_Battle_Season, std::vector<int32_t>{1});
    ASSERT_TRUE(Settle());

    // The next opening goes to the last claimed tier when none is claimable.
    ASSERT_TRUE(Tap("PopupCanvas/Popup_RewardList/BtnExit"));
    ASSERT_TRUE(Tap(std::string(kPopup) + "/BtnExit"));
    EXPECT_FALSE(MainScene_World::_this->IsNewBadge(4));
    ASSERT_TRUE(Open());
    // Index 0 again, but for another reason than at the first opening: tier 1 was claimable then
    // and is the last claimed one now.
    EXPECT_EQ(Popup()._iFindIndex, 0);
}

TEST_F(SeasonPassTest, EveryGoalReachedShowsTheCompleteMarksAndTheSeasonsEndClearsItsCounters) {
    ASSERT_TRUE(ReachQuietLobby());
    Season()._iSeason = 1;
    // Boss kills alone are written, yet the complete marks of both gauges are expected.
    Season()._iKillCount_Boss_Season = 1000000;
    // A claim made beforehand gives the season's end something to clear.
    Season()._listAcquireRewardTier_Free_Season = {1};
    ASSERT_TRUE(Open());
    EXPECT_FALSE(Shown(std::string(kPopup) + "/TxtRemainNormalCount"));
    EXPECT_TRUE(Shown(std::string(kPopup) + "/CompleteNormal"));
    EXPECT_TRUE(Shown(std::string(kPopup) + "/CompleteBoss"));

    // The row is copied, changed in its end time alone and handed back, so its other values stay
    // as they were.
    ConfigData row = *ServerDataManager::_this->FindConfigData(ConfigDataType::SEASON_PACK);
    row._strEndTime = "2024-01-01 00:00:00";
    ServerDataManager::_this->SetConfigData(row);
    // The popup has to notice the past end time by itself while open; nothing is tapped or
    // reopened here.
    Frames(3);
    EXPECT_TRUE(Traced("lobby: season ended while shown"));
    ASSERT_TRUE(Shown("PopupCanvas/PopupNormal"));
    Seconds(1.0f);
    ASSERT_TRUE(Tap("PopupCanvas/PopupNormal/BtnOkGroup/BtnOk"));
    Frames(2);
    EXPECT_FALSE(Shown(kPopup));
    EXPECT_EQ(Season()._iKillCount_Boss_Season, 0);
    EXPECT_TRUE(Season()._listAcquireRewardTier_Free_Season.empty());
    // A plain tap instead of Open(), which would report failure here: the button still works, but
    // leads to the message.
    ASSERT_TRUE(Tap(kButton));
    EXPECT_FALSE(Shown(kPopup)) << "no season: the end message instead";
    EXPECT_TRUE(Shown("PopupCanvas/PopupNormal"));
}

}  // namespace
}  // namespace qm::test
