// The idle time reward through the lobby: rolls against the server clock, the cap, the claim and
// its limit split, the video claim, the return from the background, and the start-up opening.
#include <gtest/gtest.h>

#include "devserver/DevServer.hpp"
#include "foundation/core/FunctionManager.hpp"
#include "lobby/MainSceneManager.hpp"
#include "lobby/MainScene_PopupManager.hpp"
#include "lobby/MainScene_Popup_TimeReward.hpp"
#include "lobby/MainScene_World.hpp"
#include "online/ServerManager.hpp"
#include "platform/core/DateTime.hpp"
#include "platform/ui/Text.hpp"
#include "progress/GameDataManager.hpp"
#include "support/LobbyFixture.hpp"

namespace qm::test {
namespace {

// Checks the idle reward, which grows by whole minutes since a stamp in the account's record.
// Away() moves that stamp back and refreshes the button and badge; opening the popup asks for the
// server's time and rolls the minutes not yet counted, so Settle() has to follow before the record
// is read. The record's minute count is what keeps a minute from being rolled twice, and tests set
// it by hand to hold a pile at a known size. A claim pays and empties the record at once, while
// closing the popup and any warning wait for the save.
constexpr const char* kPopup = "PopupCanvas/Popup_TimeReward";
constexpr const char* kButton = "MainCanvas/Bottom_1/BtnTimeReward";

struct TimeRewardTest : LobbyFixture {
    InGameData_TimeReward& Record() { return Account()._inGameDataTimeReward; }
    MainScene_Popup_TimeReward& Popup() { return *MainScene_PopupManager::_this->_scrPopup_TimeReward; }
    // The stamp set back by the span, as if the player had been away that long.
    void Away(double seconds) {
        // Moves the stamp alone: minutes already counted and piles already rolled stay in the
        // record.
        Record()._strTimeRewardTime = FunctionManager::GetCurruntDateTime().AddSeconds(-seconds).ToString();
        MainScene_World::_this->NewCheckIndividual(1);
    }
    // Opened from the lobby's button, the TIME reply handled.
    bool Open() {
        // Below an hour the button is hidden and the tap fails, so this way in needs at least 60
        // minutes away.
        if (!Tap(kButton)) return false;
        return Settle() && Shown(kPopup);
    }
};

TEST_F(TimeRewardTest, TheButtonAndBadgeWaitForAnHourAndTheMinutesRollOnce) {
    ASSERT_TRUE(ReachQuietLobby());
    // 3550 seconds are 59 whole minutes, with 50 seconds to go until the hour.
    Away(59 * 60 + 10);
    EXPECT_FALSE(Shown(kButton)) << "59 minutes: no button";
    EXPECT_FALSE(MainScene_World::_this->IsNewBadge(1));
    // Opened anyway (as the registry can): 59 minutes rolled, the countdown to the hour shown.
    MainScene_PopupManager::_this->PopupOpen_TimeReward();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Record()._iTimeRaward_TimeCount, 59);
    EXPECT_TRUE(Shown(std::string(kPopup) + "/TimeLeft"));
    // The comparison stops before the seconds, which move on while the reply is awaited.
    EXPECT_EQ(Popup()._txtBtnAcquire->text().substr(0, 6), "00:00:") << Popup()._txtBtnAcquire->text();
    EXPECT_EQ(Popup()._txtAccumulateTime->text().substr(0, 6), "00:59:");
    EXPECT_TRUE(Traced("lobby: idle reward 59 min (rolled 59)"));
    EXPECT_GT(Record()._iTimeReward_Gold, 0) << "level 1 gold always hits";
    ASSERT_TRUE(Tap(std::string(kPopup) + "/BtnExit"));
    EXPECT_FALSE(Shown(kPopup));

    // The 59 minutes counted above stay in the record, so 60 - 59 = 1 minute is left to roll.
    Away(60 * 60 + 5);
    EXPECT_TRUE(Shown(kButton));
    EXPECT_TRUE(MainScene_World::_this->IsNewBadge(1));
    ASSERT_TRUE(Open());
    EXPECT_TRUE(Traced("lobby: idle reward 60 min (rolled 1)")) << "only the new minute rolls";
    EXPECT_FALSE(Shown(std::string(kPopup) + "/TimeLeft")) << "an hour: no countdown";
    const int32_t gold = Record()._iTimeReward_Gold;
    // Closed and reopened 5 seconds into the minute, well before the next one is due.
    ASSERT_TRUE(Tap(std::string(kPopup) + "/BtnExit"));
    ASSERT_TRUE(Open());
    EXPECT_TRUE(Traced("lobby: idle reward 60 min (rolled 0)")) << "a second opening in the minute rolls nothing";
    EXPECT_EQ(Record()._iTimeReward_Gold, gold);
    // The streamed text is evaluated on a failure alone, so front() isn't called on an empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(TimeRewardTest, FiveDaysRollOnlyThreeDaysAndShowTheMaximum) {
    ASSERT_TRUE(ReachQuietLobby());
    // Five days are 7200 minutes; the cap is 3 * 24 * 60 = 4320, which gives 6 * 4320 = 25920
    // gold.
    Away(5 * 86400.0);
    ASSERT_TRUE(Open());
    EXPECT_EQ(Record()._iTimeRaward_TimeCount, MainScene_Popup_TimeReward::kMaxMinutes);
    EXPECT_TRUE(Popup()._txtMax->enabled());
    EXPECT_FALSE(Shown(std::string(kPopup) + "/TxtAccumulateTime"));
    EXPECT_FALSE(Shown(std::string(kPopup) + "/TimeLeft"));
    EXPECT_EQ(Record()._iTimeReward_Gold, 6 * 4320) << "level 1: 6 gold every minute";
    EXPECT_TRUE(Shown(std::string(kPopup) + "/Slot_0"));
}

TEST_F(TimeRewardTest, AClaimGrantsWhatFitsAndWarnsOfTheRestOnceConfirmed) {
    struct Case {
        // Room for 1000 takes the whole pile of 80; room for 50 takes 50 and warns; 10 above the
        // limit takes nothing, and the gold already owned stays.
        int64_t goldBelowLimit;  // negative: already above the limit
        int32_t pile;
        int64_t granted;
        bool warned;
    };
    for (const Case c : {Case{1000, 80, 80, false}, Case{50, 80, 50, true}, Case{-10, 80, 0, true}}) {
        SCOPED_TRACE(c.goldBelowLimit);
        ASSERT_TRUE(ReachQuietLobby());
        Away(2 * 3600);
        Account()._inGameData_Normal._iGold = Account()._lLimitCoin - c.goldBelowLimit;
        const int64_t before = Account().GetTotalGold();
        Record()._iTimeReward_Gold = c.pile;
        // Two hours are 120 minutes, so the opening rolls 0 and the pile stays at the case's size.
        Record()._iTimeRaward_TimeCount = 120;  // nothing new to roll
        ASSERT_TRUE(Open());
        ASSERT_TRUE(Tap(std::string(kPopup) + "/BtnOk"));
        // Read before Settle(): the gold is paid without waiting for the server, while the warning
        // waits.
        EXPECT_EQ(Account().GetTotalGold(), before + c.granted) << "never takes gold away";
        EXPECT_FALSE(Shown("PopupCanvas/Popup_LimitWarning")) << "the warning waits for the confirmation";
        ASSERT_TRUE(Settle());
        EXPECT_FALSE(Shown(kPopup));
        EXPECT_EQ(Shown("PopupCanvas/Popup_LimitWarning"), c.warned);
        // The whole pile is gone, including what didn't fit: with room for 50 of 80, the other 30
        // are not kept for later.
        EXPECT_EQ(Record()._iTimeReward_Gold, 0);
        EXPECT_EQ(Record()._iTimeRaward_TimeCount, 0);
        EXPECT_FALSE(Shown(kButton)) << "the stamp is now";
        // The next case starts from a fresh run of the game, with its own opening and stamp.
        Restart();
    }
}

TEST_F(TimeRewardTest, TheVideoClaimPaysHalfAgainAndARefusedSaveKeepsThePopup) {
    // One and a half times the pile, rounded down: 4.5 gives 4, 10.5 gives 10 and 7.5 gives 7.
    // Room() stops at 0 when the owned amount is above the limit, as with 130 against 100.
    EXPECT_EQ(MainScene_Popup_TimeReward::ClaimAmount(3, true), 4);
    EXPECT_EQ(MainScene_Popup_TimeReward::ClaimAmount(7, true), 10);
    EXPECT_EQ(MainScene_Popup_TimeReward::ClaimAmount(5, true), 7);
    EXPECT_EQ(MainScene_Popup_TimeReward::ClaimAmount(5, false), 5);
    EXPECT_EQ(MainScene_Popup_TimeReward::Room(100, 130), 0);

    ASSERT_TRUE(ReachQuietLobby());
    Away(2 * 3600);
    Record()._iTimeRaward_TimeCount = 120;
    Record()._iTimeReward_Gold = 0;
    Record()._iTimeReward_Sapphire = 3;
    ASSERT_TRUE(Open());
    const int64_t sapphire = OwnedMaterial("43004");
    // No video runs here: the flag is set and the two outcomes are called by hand, the failed one
    // first because it must leave the pile for the other.
    Popup()._bAd = true;
    Popup().ActionAcquire_ADFail();
    EXPECT_TRUE(Shown(kPopup)) << "a failed video claims nothing";
    EXPECT_EQ(Record()._iTimeReward_Sapphire, 3);

    dev->InjectFault("5_set_gamedata.php", devserver::Fault::Reply("0", "401").Times(1));
    Popup().ActionAcquire_AD();
    // 3 sapphires pay 4, granted before the refusal arrives.
    EXPECT_EQ(OwnedMaterial("43004"), sapphire + 4);
    ASSERT_GE(FramesUntil([] { return ServerManager::_this->_popupNormal.shown; }, 600), 0);
    ServerManager::_this->PopupBtnOk();
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(Shown(kPopup)) << "a refused save leaves the popup open";
    EXPECT_FALSE(Shown("PopupCanvas/Popup_RewardList"));
    // Unlike a refused talent allocation, the refusal doesn't put the record back.
    EXPECT_EQ(Record()._iTimeReward_Sapphire, 0) << "the reset record goes with the next save";
}

TEST_F(TimeRewardTest, AReturnFromTheBackgroundClosesItUnlessAVideoPlays) {
    ASSERT_TRUE(ReachQuietLobby());
    Away(2 * 3600);
    ASSERT_TRUE(Open());
    // A playing video also sends the game to the background; the flag is what tells that pause
    // from a real absence.
    Popup()._bAd = true;
    w->SetApplicationPaused(true);
    w->SetApplicationPaused(false);
    EXPECT_TRUE(Shown(kPopup)) << "the video keeps it";
    Popup()._bAd = false;
    w->SetApplicationPaused(true);
    w->SetApplicationPaused(false);
    EXPECT_FALSE(Shown(kPopup));
    // The dimmed background has to go with the popup.
    EXPECT_FALSE(MainScene_PopupManager::_this->IsPopupBg());
}

TEST_F(TimeRewardTest, TheStartUpOpensItAfterAnHourAway) {
    ASSERT_TRUE(ReachQuietLobby());
    Away(3 * 3600);
    // The stamp was changed in memory alone, so it must be saved and confirmed before the restart,
    // which loads the record from the server.
    Account().SaveData({SaveDataType::TIME_REWARD});
    ASSERT_TRUE(Settle());
    Restart();
    ASSERT_TRUE(ReachLobby());
    // Nothing is tapped: the popup has to open by itself within 1200 frames.
    ASSERT_GE(FramesUntil([&] { return Shown(kPopup); }, 1200), 0);
    ASSERT_TRUE(Settle());
    // No minutes had been counted before, so all 3 * 60 = 180 are rolled at once.
    EXPECT_TRUE(Traced("lobby: idle reward 180 min (rolled 180)"));
}

}  // namespace
}  // namespace qm::test
