// The lobby's start-up through the real path: the title, the development server, taps.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "devserver/DevServer.hpp"
#include "lobby/MainSceneManager.hpp"
#include "lobby/MainScene_PopupManager.hpp"
#include "lobby/MainScene_Popup_Toast.hpp"
#include "lobby/MainScene_World.hpp"
#include "online/ServerManager.hpp"
#include "foundation/core/PopupNormal.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/ui/InputQueue.hpp"
#include "platform/ui/Text.hpp"
#include "progress/GameDataManager.hpp"
#include "support/LobbyFixture.hpp"

namespace qm::test {
namespace {

using RunState = MainSceneManager::RunState;

struct LobbyStartUp : LobbyFixture {
    SaveLocalData_Battle& Run() { return *Account()._saveLocalData_Battle; }
    // A run of chapter 1 left in the file, as the battle writes it.
    void LeaveRun(int32_t runNo, bool over, bool revive, int32_t gold) {
        auto& r = Run();
        r._iAfootChapter = 1;
        r._iAfootStage = 4;
        r._iAcquireGold = gold;
        r._iAcquireExp = 30;
        r._iRunNo = runNo;
        r._bRunOver = over;
        r._bRevivePopup = revive;
        Account().SaveData_Local(SaveDataType::LOCAL_BATTLE);
    }
    // Back to the lobby on a new World over the same folder and server.
    bool Relaunch() {
        Restart();
        errors.clear();
        return ReachLobby();
    }
};

TEST_F(LobbyStartUp, NewAccountSavesTheIdleStampOnceAndAReturnSavesNothing) {
    ASSERT_TRUE(ReachLobby());
    EXPECT_TRUE(Traced("lobby: start-up (run none), save [TIME_REWARD]"));
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(Traced("lobby: notices 0"));
    EXPECT_TRUE(Traced("tutorial: lobby step 7 shown"));
    // The idle reward's check ends the start-up chain, once the tutorial is done.
    ASSERT_TRUE(FinishTutorials());
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(MainSceneManager::_this->_bChainDone);
    EXPECT_FALSE(Traced("lobby: idle reward opened")) << "0 minutes since the stamp";

    ASSERT_TRUE(Relaunch());
    EXPECT_TRUE(Traced("lobby: start-up (run none), save []"));
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(LobbyStartUp, ARunOfTheFrontierChapterAsksAndYesResumesItNoDropsIt) {
    ASSERT_TRUE(ReachLobby());
    ASSERT_TRUE(Settle());
    LeaveRun(1, false, false, 50);
    ASSERT_TRUE(Relaunch());
    EXPECT_EQ(MainSceneManager::_this->_eRunState, RunState::Question);
    Seconds(0.2f);
    ASSERT_TRUE(Shown("PopupCanvas/PopupNormal"));
    ASSERT_TRUE(Tap("PopupCanvas/PopupNormal/BtnYesNo/BtnNo"));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Run()._iAfootChapter, 0) << "No clears the run";
    EXPECT_TRUE(Traced("lobby: notices"));

    LeaveRun(0, false, false, 50);
    ASSERT_TRUE(Relaunch());
    Seconds(0.2f);
    ASSERT_TRUE(Tap("PopupCanvas/PopupNormal/BtnYesNo/BtnYes"));
    EXPECT_GE(FramesUntil([&] { return Traced("scene loaded: GameScene"); }, 600), 0);
    EXPECT_FALSE(Traced("lobby: notices")) << "Yes leaves the lobby without notices";
}

TEST_F(LobbyStartUp, AnUnreachableRunIsDroppedAndARevivedRunIsCreditedOnceConfirmed) {
    ASSERT_TRUE(ReachLobby());
    ASSERT_TRUE(Settle());
    Run()._iAfootChapter = 3;
    Account().SaveData_Local(SaveDataType::LOCAL_BATTLE);
    ASSERT_TRUE(Relaunch());
    EXPECT_EQ(MainSceneManager::_this->_eRunState, RunState::Dropped);
    EXPECT_EQ(Run()._iAfootChapter, 0);

    ASSERT_TRUE(Settle());
    const int64_t gold = Account().GetTotalGold();
    LeaveRun(0, false, true, 70);
    ASSERT_TRUE(Relaunch());
    EXPECT_EQ(MainSceneManager::_this->_eRunState, RunState::Credited);
    EXPECT_TRUE(Traced("save [NORMAL INVEN PROGRESS ACHIEVEMENT USER_LEVEL QUEST_SEASON]"));
    EXPECT_EQ(Account().GetTotalGold(), gold + 70);
    EXPECT_EQ(Run()._iAfootChapter, 1) << "the file waits for the confirmation";
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Run()._iAfootChapter, 0);
    EXPECT_TRUE(Traced("lobby: notices"));
}

TEST_F(LobbyStartUp, ARunWhoseTakingsTheAccountHoldsIsNeverCreditedAgain) {
    ASSERT_TRUE(ReachLobby());
    ASSERT_TRUE(Settle());
    // The battle's end: over mark, PROGRESS names the run, the takings in the account; the
    // reply never arrives (the app is gone after the server's commit).
    Account()._saveGameDataProgress->_iLastSettledRun = 0;
    LeaveRun(1, true, false, 90);
    Account().UseGold(90);
    Account()._saveGameDataProgress->_iLastSettledRun = 1;
    const int64_t gold = Account().GetTotalGold();
    Account().SaveData({SaveDataType::NORMAL, SaveDataType::PROGRESS});
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(Relaunch());
    EXPECT_EQ(MainSceneManager::_this->_eRunState, RunState::Settled);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Account().GetTotalGold(), gold) << "no second credit";
    EXPECT_EQ(Run()._iAfootChapter, 0) << "the file is reset after the upload";

    // Over but not held by the server (the save never reached it): credited once.
    LeaveRun(2, true, false, 40);
    ASSERT_TRUE(Relaunch());
    EXPECT_EQ(MainSceneManager::_this->_eRunState, RunState::Credited);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Account().GetTotalGold(), gold + 40);
    ASSERT_TRUE(Relaunch());
    EXPECT_EQ(MainSceneManager::_this->_eRunState, RunState::None);
    EXPECT_EQ(Account().GetTotalGold(), gold + 40);
}

TEST_F(LobbyStartUp, NoticesSkipTheSuppressedAndANewDaySavesProgressAndEnergy) {
    ASSERT_TRUE(ReachLobby());
    ASSERT_TRUE(Settle());
    for (const char* url : {"https://notice.example/1", "https://notice.example/2", "https://notice.example/3"})
        dev->AddNotice(devserver::Notice{0, url, "", "2023-12-01 00:00:00", "2024-12-31 00:00:00"});
    ASSERT_TRUE(Relaunch());
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(Traced("lobby: notices 3"));
    ASSERT_TRUE(Shown("PopupCanvas/Popup_Notice"));
    EXPECT_FALSE(Traced("lobby: tutorial step 7")) << "the tutorials wait for the notices";
    ASSERT_TRUE(Tap("PopupCanvas/Popup_Notice/BtnStopSee"));  // the first, never again
    ASSERT_TRUE(Tap("PopupCanvas/Popup_Notice/BtnOk"));
    ASSERT_TRUE(Tap("PopupCanvas/Popup_Notice/BtnOk"));
    EXPECT_FALSE(Shown("PopupCanvas/Popup_Notice"));
    EXPECT_TRUE(Traced("lobby: tutorial step 7"));

    // The lobby loads again the next day (back from a battle): the rollover's parts go in the
    // start-up save; the suppressed notice stays away.
    AdvanceWall(24 * 3600);
    w->scenes().LoadScene("MainScene");
    ASSERT_GE(FramesUntil([&] { return TraceWith("lobby: start-up").size() == 2; }, 300), 0);
    EXPECT_TRUE(Traced("lobby: start-up (run none), save [PROGRESS ENERGY]")) << TraceWith("lobby: start-up").back();
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(Traced("lobby: notices 2"));
}

struct LobbyRunStart : LobbyStartUp {};

TEST_F(LobbyRunStart, NoEnergyOrALockedChapterToastsAndADoubleTapSpendsOne) {
    ASSERT_TRUE(ReachLobby());
    ASSERT_TRUE(Settle());
    MainScene_World& main = *MainScene_World::_this;
    auto* toast = MainScene_PopupManager::_this->_scrToast.get();
    const int32_t energy = Account()._inGameData_Energy._iEnergy;
    ASSERT_GT(energy, 0);

    main._iCurrentChapterNum = 2;
    main.BtnGameStart();
    EXPECT_EQ(toast->_strLast, "Clear the previous chapter first.") << "chapter 2 is locked";
    main._iCurrentChapterNum = 1;
    Account()._inGameData_Energy._iEnergy = 0;
    Seconds(1.2f);
    main.BtnGameStart();
    EXPECT_EQ(toast->_strLast, "Not enough energy.");
    Account()._inGameData_Energy._iEnergy = energy;

    main.BtnGameStart();
    main.BtnGameStart();
    EXPECT_EQ(Account()._inGameData_Energy._iEnergy, energy - 1);
    EXPECT_GE(FramesUntil([&] { return Traced("scene loaded: GameScene"); }, 600), 0);
    EXPECT_EQ(TraceWith("lobby: run start chapter 1").size(), 1u);
}

// A lobby file whose selected chapter is out of range (here the largest number) opens on the
// chapter the account can start, with a warning, and its start button starts it.
TEST_F(LobbyRunStart, AnOutOfRangeSelectedChapterOpensOnOneThatStarts) {
    ASSERT_TRUE(ReachLobby());
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(FinishTutorials());
    ASSERT_TRUE(Settle());
    Account()._saveLocalData_Etc->_iSelectedChapter = std::numeric_limits<int32_t>::max();
    ASSERT_TRUE(Account().SaveData_Local(SaveDataType::LOCAL_ETC));
    Restart();
    std::vector<std::string> warnings;
    w->SetLogSink([&](platform::LogLevel level, std::string_view text) {
        if (level == platform::LogLevel::Warning) warnings.emplace_back(text);
    });
    ASSERT_TRUE(ReachLobby());
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(std::any_of(warnings.begin(), warnings.end(), [](const std::string& w) {
        return w.find("save_local_etc.sav: _iSelectedChapter 2147483647 is not a chapter from 1 to 1; 1 is used") !=
               std::string::npos;
    }));
    EXPECT_EQ(MainScene_World::_this->_iCurrentChapterNum, 1);
    ASSERT_TRUE(Tap("MainCanvas/Bottom_1/BtnGameStart"));
    EXPECT_GE(FramesUntil([&] { return Traced("lobby: run start chapter 1"); }, 600), 0);
}

TEST_F(LobbyRunStart, WhileTheEnergySaveIsPendingTheOverlayTakesEveryTouch) {
    ASSERT_TRUE(ReachLobby());
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(FinishTutorials());
    ASSERT_TRUE(Settle());
    const int32_t energy = Account()._inGameData_Energy._iEnergy;
    dev->InjectFault("5_set_gamedata.php", devserver::Fault::Delay(400).Times(1));
    waitReplies = false;
    ASSERT_TRUE(Tap("MainCanvas/Bottom_1/BtnGameStart"));
    Frame();
    ASSERT_TRUE(Shown("ServerCanvas/Connecting")) << "the save is on its way";
    // Taps in the frames the request is pending land on the overlay.
    w->Get<platform::InputQueue>().Tap("MainCanvas/Bottom_2/BtnOption");
    Frame();
    w->Get<platform::InputQueue>().Tap("MainCanvas/Bottom_1/BtnGameStart");
    Frame();
    EXPECT_FALSE(Shown("MainCanvas/Mid/Mid_Option/Option"));
    waitReplies = true;
    EXPECT_GE(FramesUntil([&] { return Traced("scene loaded: GameScene"); }, 600), 0);
    EXPECT_EQ(Account()._inGameData_Energy._iEnergy, energy - 1);
    EXPECT_EQ(TraceWith("lobby: run start").size(), 1u);
}

TEST_F(LobbyRunStart, ARefusedEnergySaveGivesTheEnergyBackAndStays) {
    ASSERT_TRUE(ReachLobby());
    ASSERT_TRUE(Settle());
    const int32_t energy = Account()._inGameData_Energy._iEnergy;
    dev->InjectFault("5_set_gamedata.php", devserver::Fault::Reply("0", "401").Times(1));
    MainScene_World::_this->BtnGameStart();
    ASSERT_GE(FramesUntil([] { return ServerManager::_this->_popupNormal.shown; }, 600), 0);
    ServerManager::_this->PopupBtnOk();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Account()._inGameData_Energy._iEnergy, energy);
    EXPECT_TRUE(Traced("lobby: run start refused, energy given back"));
    EXPECT_FALSE(Traced("scene loaded: LoadingScene\n"));
    EXPECT_NE(MainSceneManager::_this.get(), nullptr) << "still in the lobby";
}

TEST_F(LobbyRunStart, RegistryLayersToastsAndTheBackKeyQuitQuestion) {
    ASSERT_TRUE(ReachLobby());
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(FinishTutorials());
    MainScene_PopupManager& pm = *MainScene_PopupManager::_this;
    // One dim background, no counts: the first close turns it off.
    pm.EnablePopup();
    pm.EnablePopup();
    pm.DisablePopup();
    EXPECT_FALSE(pm.IsPopupBg());
    pm.PopupOpen_Toast("one");
    pm.PopupOpen_Toast("two");
    EXPECT_EQ(pm._scrToast->_strLast, "one") << "a toast asked for while one shows is dropped";
    Seconds(1.1f);
    pm.PopupOpen_Toast("three");
    EXPECT_EQ(pm._scrToast->_strLast, "three");
    pm.PopupOpen_RewardList(std::vector<RewardListData>{RewardListData::Create(11, "", 10, 0)});
    EXPECT_TRUE(Shown("PopupCanvas/Popup_RewardList"));
    EXPECT_FALSE(pm.IsPopupBg()) << "the reward list leaves the dim background";
    ASSERT_TRUE(Tap("PopupCanvas/Popup_RewardList/BtnExit"));
    EXPECT_FALSE(Shown("PopupCanvas/Popup_RewardList"));

    // The back key: the quit question at the bottom of the stack; No keeps the app.
    Seconds(0.5f);
    w->Get<platform::InputQueue>().PressKey(platform::KeyCode::Escape);
    Frames(2);
    ASSERT_TRUE(Shown("PopupCanvas/PopupNormal"));
    EXPECT_EQ(pm._scrPopupNormal->_txtText->text(), "Do you want to quit the game?");
    w->Get<platform::InputQueue>().PressKey(platform::KeyCode::Escape);
    Frames(2);
    EXPECT_FALSE(Shown("PopupCanvas/PopupNormal")) << "the back key answers No";
    EXPECT_FALSE(w->quitRequested());
    ASSERT_TRUE(Tap("MainCanvas/Bottom_2/BtnOption"));
    EXPECT_TRUE(Shown("MainCanvas/Mid/Mid_Option/Option"));
    EXPECT_FALSE(Shown("MainCanvas/Bottom_1"));
    ASSERT_TRUE(Tap("MainCanvas/Bottom_2/BtnWorld"));
    EXPECT_TRUE(Shown("MainCanvas/Bottom_1/BtnGameStart"));
}

}  // namespace
}  // namespace qm::test
