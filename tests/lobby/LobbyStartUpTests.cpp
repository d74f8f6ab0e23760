// The lobby's start-up through the real path: the title, the development server, taps.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <limits>
#include <string>
#include <vector>

#include "devserver/DevServer.hpp"
#include "lobby/MainSceneManager.hpp"
#include "lobby/MainScene_PopupManager.hpp"
#include "lobby/MainScene_Popup_Toast.hpp"
#include "lobby/MainScene_World.hpp"
#include "online/ServerDefine.hpp"
#include "online/ServerManager.hpp"
#include "foundation/core/PopupNormal.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/io/Files.hpp"
#include "platform/io/Json.hpp"
#include "platform/ui/InputQueue.hpp"
#include "platform/ui/Text.hpp"
#include "progress/GameDataManager.hpp"
#include "progress/SaveRecordJson.hpp"
#include "support/LobbyFixture.hpp"

namespace qm::test {
namespace {

using RunState = MainSceneManager::RunState;
// What a player reading English is told when the device refuses the run file.
constexpr const char* kFilesNotWritten =
    "The game could not write its files on this device. Free some storage space, then restart the game.";

// Most tests here follow one pattern: put a run in the file or a value in the account, Relaunch,
// read the lobby's choice in _eRunState, then Settle before checking what waits for the server's
// reply, such as the reset of the run file.
struct LobbyStartUp : LobbyFixture {
    // The record in memory. A change made through it reaches the device only with SaveData_Local,
    // so tests of a refused write read RunOnDisk instead.
    SaveLocalData_Battle& Run() { return *Account()._saveLocalData_Battle; }
    // A run of chapter 1 left in the file, as the battle writes it.
    void LeaveRun(int32_t runNo, bool over, bool revive, int32_t gold) {
        // Sets just the seven fields below; the rest, such as _listStageList or _listAcquireEquip,
        // keep what they held. A test that needs other values sets them afterwards and saves a
        // second time.
        auto& r = Run();
        r._iAfootChapter = 1;
        r._iAfootStage = 4;
        r._iAcquireGold = gold;
        r._iAcquireExp = 30;
        r._iRunNo = runNo;
        r._bRunOver = over;
        r._bRevivePopup = revive;
        // Writes the run file alone. The gold stays out of the account and off the server until a
        // launch credits it, which is what lets a test tell a credit from no credit.
        Account().SaveData_Local(SaveDataType::LOCAL_BATTLE);
    }
    // Back to the lobby on a new World over the same folder and server; `unwritable`: the device
    // refuses every write of the run file (a full disk, a file it cannot replace).
    bool Relaunch(bool unwritable = false) {
        // The order matters. Restart comes first because the write fault belongs to the new
        // World's files, and the fault must be in place before ReachLobby so that the start-up's
        // own attempt to reset the run file is refused too. The trace starts afresh with the new
        // World, so a later Traced check speaks of this launch alone.
        Restart();
        // Leaves only this launch's errors for the checks that follow.
        errors.clear();
        if (unwritable)
            w->Get<platform::PersistentFiles>().InjectWriteFault(platform::WriteFault{0, std::string(kFileLocalBattle)});
        // False when the lobby is not reached, which the test of a damaged part expects.
        return ReachLobby();
    }
    // The run file as the device holds it.
    SaveLocalData_Battle RunOnDisk() {
        // If the file cannot be read or parsed, the expectation below fails and a default record
        // is returned. The && keeps an empty optional from being dereferenced.
        SaveLocalData_Battle r;
        auto text = w->Get<platform::PersistentFiles>().ReadAllText(kFileLocalBattle);
        EXPECT_TRUE(text && platform::FromJsonText(*text, r));
        return r;
    }
    // Gives -1 when part 4 does not parse or lacks the field. It needs an account: std::stoll
    // throws on an empty user id.
    int32_t ServerLastSettledRun() {
        int32_t no = -1;
        const int64_t user = std::stoll(ServerDefine::_gUserId);
        dev->WithStore([&](devserver::Store& s) {
            // The false argument turns off exceptions, so bad text yields a discarded value that
            // the next line can test.
            const platform::Json j = platform::Json::parse(s.GetPart(user, 4).data, nullptr, false);
            if (!j.is_discarded()) no = j.value("_iLastSettledRun", -1);
        });
        return no;
    }
    // The text outlives the toast on screen, and a toast dropped because another is showing does
    // not change it. Wait for the last toast to go before checking for a new one.
    std::string LastToast() const { return MainScene_PopupManager::_this->_scrToast->_strLast; }
};

// The brackets in the trace list the parts that the start-up save uploads. The first launch has
// the idle stamp to store; the second gets it back from the server and has nothing to send, hence
// the empty brackets.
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
    // The choice is already made when the lobby is reached; the popup needs a few more frames,
    // hence the wait before it is looked for.
    EXPECT_EQ(MainSceneManager::_this->_eRunState, RunState::Question);
    Seconds(0.2f);
    ASSERT_TRUE(Shown("PopupCanvas/PopupNormal"));
    ASSERT_TRUE(Tap("PopupCanvas/PopupNormal/BtnYesNo/BtnNo"));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Run()._iAfootChapter, 0) << "No clears the run";
    EXPECT_TRUE(Traced("lobby: notices"));

    // A file with run number 0 asks the same question as run 1 did: the number 0 is not taken for
    // a settled run.
    LeaveRun(0, false, false, 50);
    ASSERT_TRUE(Relaunch());
    Seconds(0.2f);
    ASSERT_TRUE(Tap("PopupCanvas/PopupNormal/BtnYesNo/BtnYes"));
    // FramesUntil answers below 0 when the condition is not met within the 600 frames.
    EXPECT_GE(FramesUntil([&] { return Traced("scene loaded: GameScene"); }, 600), 0);
    EXPECT_FALSE(Traced("lobby: notices")) << "Yes leaves the lobby without notices";
}

TEST_F(LobbyStartUp, AnUnreachableRunIsDroppedAndARevivedRunIsCreditedOnceConfirmed) {
    ASSERT_TRUE(ReachLobby());
    ASSERT_TRUE(Settle());
    // A new account can start chapter 1 only, so a run in chapter 3 cannot be its own and is
    // dropped with no question.
    Run()._iAfootChapter = 3;
    Account().SaveData_Local(SaveDataType::LOCAL_BATTLE);
    ASSERT_TRUE(Relaunch());
    EXPECT_EQ(MainSceneManager::_this->_eRunState, RunState::Dropped);
    EXPECT_EQ(Run()._iAfootChapter, 0);

    ASSERT_TRUE(Settle());
    const int64_t gold = Account().GetTotalGold();
    // The run is not marked over, but its revive popup had been reached. That is enough to credit
    // it instead of asking whether to resume.
    LeaveRun(0, false, true, 70);
    ASSERT_TRUE(Relaunch());
    EXPECT_EQ(MainSceneManager::_this->_eRunState, RunState::Credited);
    EXPECT_TRUE(Traced("save [NORMAL INVEN PROGRESS ACHIEVEMENT USER_LEVEL QUEST_SEASON]"));
    // The gold is in the account in memory at once, before the server has replied.
    EXPECT_EQ(Account().GetTotalGold(), gold + 70);
    // Until the reply, the file is the device's record of the 70 gold. Resetting it earlier would
    // lose the gold if the app ended before the server stored the save.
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
    // The number goes up in the same SaveData call as the gold. It is what tells the next launch
    // that run 1's takings are already held.
    Account()._saveGameDataProgress->_iLastSettledRun = 1;
    // Read after the account was changed, so a second credit at the next launch would show as a
    // difference of 90.
    const int64_t gold = Account().GetTotalGold();
    Account().SaveData({SaveDataType::NORMAL, SaveDataType::PROGRESS});
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(Relaunch());
    // The file's run number 1 is not above the last settled run 1, so the lobby skips the credit
    // and just clears the file.
    EXPECT_EQ(MainSceneManager::_this->_eRunState, RunState::Settled);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Account().GetTotalGold(), gold) << "no second credit";
    EXPECT_EQ(Run()._iAfootChapter, 0) << "the file is reset after the upload";

    // Over but not held by the server (the save never reached it): credited once.
    LeaveRun(2, true, false, 40);
    ASSERT_TRUE(Relaunch());
    // Run 2 is above the last settled run 1, so its 40 gold is still owed.
    EXPECT_EQ(MainSceneManager::_this->_eRunState, RunState::Credited);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Account().GetTotalGold(), gold + 40);
    ASSERT_TRUE(Relaunch());
    // The credit reset the file, so this launch finds no run at all and the total stays at gold +
    // 40.
    EXPECT_EQ(MainSceneManager::_this->_eRunState, RunState::None);
    EXPECT_EQ(Account().GetTotalGold(), gold + 40);
}

TEST_F(LobbyStartUp, ARunFileTheDeviceCannotResetIsCreditedOnceAndNoRunStartsOverIt) {
    ASSERT_TRUE(ReachLobby());
    ASSERT_TRUE(Settle());
    const int64_t gold = Account().GetTotalGold();
    LeaveRun(1, true, false, 90);  // over, its save never reached the server
    // The fault covers the run file's writes; uploads still work. The credit therefore reaches the
    // server while the file stays as it was.
    ASSERT_TRUE(Relaunch(true));
    EXPECT_EQ(MainSceneManager::_this->_eRunState, RunState::Credited);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Account().GetTotalGold(), gold + 90);
    EXPECT_TRUE(Traced("lobby: run file not reset, the device refused the write"));
    ASSERT_TRUE(Shown("PopupCanvas/PopupNormal/BtnOkGroup/BtnOk")) << "the user is told";
    EXPECT_EQ(MainScene_PopupManager::_this->_scrPopupNormal->_txtText->text(), kFilesNotWritten);
    EXPECT_FALSE(Traced("lobby: notices")) << "the notices wait for the message";
    ASSERT_TRUE(Tap("PopupCanvas/PopupNormal/BtnOkGroup/BtnOk"));
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(Traced("lobby: notices"));
    // Reading is not affected by the write fault, so the kept file can be inspected: it still
    // names run 1.
    EXPECT_EQ(RunOnDisk()._iRunNo, 1) << "the device kept the file";

    // Every later launch finds the run held: settled, never credited again.
    for (int launch = 0; launch < 2; ++launch) {
        ASSERT_TRUE(Relaunch(true));
        // The unchanged file says run 1 and PROGRESS says 1 as well, so the run counts as settled.
        // The second pass shows that such a launch does not alter the state the next one depends
        // on.
        EXPECT_EQ(MainSceneManager::_this->_eRunState, RunState::Settled);
        ASSERT_TRUE(Settle());
        EXPECT_EQ(Account().GetTotalGold(), gold + 90);
    }
    EXPECT_EQ(ServerLastSettledRun(), 1);

    // No run starts over a file the device cannot write: no energy spent, no battle.
    Seconds(1.2f);
    // Taken just before the button is pressed; the comparison comes 60 frames later, so energy
    // spent in a later frame would show as well.
    const int32_t energy = Account()._inGameData_Energy._iEnergy;
    MainScene_World::_this->BtnGameStart();
    EXPECT_EQ(LastToast(), kFilesNotWritten);
    EXPECT_TRUE(Traced("lobby: run start refused, the run file cannot be written"));
    Frames(60);
    EXPECT_EQ(Account()._inGameData_Energy._iEnergy, energy);
    EXPECT_FALSE(Traced("lobby: run start chapter"));
    EXPECT_FALSE(Traced("scene loaded: GameScene"));

    // The device writes again: the next launch settles and resets the file, then a run starts.
    ASSERT_TRUE(Relaunch());
    EXPECT_EQ(MainSceneManager::_this->_eRunState, RunState::Settled);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(RunOnDisk()._iAfootChapter, 0);
    EXPECT_EQ(Account().GetTotalGold(), gold + 90);
    MainScene_World::_this->BtnGameStart();
    EXPECT_GE(FramesUntil([&] { return Traced("scene loaded: GameScene"); }, 600), 0);
    // Numbering goes on from the settled run 1, although the file that carried it has been reset.
    EXPECT_EQ(Run()._iRunNo, 2);
}

TEST_F(LobbyStartUp, AnOlderRunFilePutBackIsNeverCreditedAndTheRunNumberNeverGoesBack) {
    ASSERT_TRUE(ReachLobby());
    ASSERT_TRUE(Settle());
    // Stands for runs 1 to 5 having been settled, with no gold added. Saving PROGRESS puts the 5
    // on the server, where the relaunches below read it back.
    Account()._saveGameDataProgress->_iLastSettledRun = 5;
    Account().SaveData({SaveDataType::PROGRESS});
    ASSERT_TRUE(Settle());
    const int64_t gold = Account().GetTotalGold();
    // An interrupted run would normally bring up the resume question. Here the number decides
    // first: 3 is not above 5, so both kinds are settled silently.
    for (bool over : {true, false}) {
        SCOPED_TRACE(over ? "an ended run" : "an interrupted run");
        LeaveRun(3, over, false, 60);  // run 3's file, from before runs 4 and 5
        ASSERT_TRUE(Relaunch());
        EXPECT_EQ(MainSceneManager::_this->_eRunState, RunState::Settled);
        ASSERT_TRUE(Settle());
        EXPECT_EQ(Account().GetTotalGold(), gold) << "no second credit";
        // Settling the old file must not write its number over the higher one. With 3 stored here,
        // the files of runs 4 and 5 could be credited again.
        EXPECT_EQ(Account()._saveGameDataProgress->_iLastSettledRun, 5);
        EXPECT_EQ(ServerLastSettledRun(), 5);
        EXPECT_EQ(Run()._iAfootChapter, 0);
    }
    MainScene_World::_this->BtnGameStart();
    EXPECT_GE(FramesUntil([&] { return Traced("scene loaded: GameScene"); }, 600), 0);
    // One above the last settled run, 5 + 1, and not one above the file's 3. A run numbered 4
    // would look settled at the next launch and its takings would be lost.
    EXPECT_EQ(Run()._iRunNo, 6) << "numbers are never handed out twice";
}

TEST_F(LobbyStartUp, AnOutOfRangeLastSettledRunIsRefusedLikeABrokenPart) {
    ASSERT_TRUE(ReachLobby());
    ASSERT_TRUE(Settle());
    const int64_t user = std::stoll(ServerDefine::_gUserId);
    // INT_MAX leaves no room for the next run's number, since one more does not fit in int32_t; -1
    // lies below the range. The second pass replaces the value stored by the first.
    for (int32_t bad : {INT_MAX, -1}) {
        SCOPED_TRACE(bad);
        dev->WithStore([&](devserver::Store& s) {
            // Changes one field of the stored part and keeps the rest, so the refusal can come
            // from that field alone.
            platform::Json j = platform::Json::parse(s.GetPart(user, 4).data);
            j["_iLastSettledRun"] = bad;
            s.SetParts(user, {devserver::SavePart{4, 0, j.dump()}}, "2024-01-01 09:00:00");
        });
        // The launch stops instead of falling back to a usable number. A guessed number could
        // credit a run twice or hide one that is owed.
        EXPECT_FALSE(Relaunch()) << "the account is not built on a damaged part";
        bool named = false;
        // The message must name both the field and the value, for example "_iLastSettledRun -1 is
        // out of range". Other errors may come along with it.
        for (const auto& e : errors) named |= e.find("_iLastSettledRun " + std::to_string(bad) + " is out of range") != std::string::npos;
        EXPECT_TRUE(named) << (errors.empty() ? std::string("no error") : errors.front());
    }
}

TEST_F(LobbyStartUp, WhileTheLastRunIsUnconfirmedStartRefusesAndSendsItAgain) {
    ASSERT_TRUE(ReachLobby());
    ASSERT_TRUE(Settle());
    const int64_t gold = Account().GetTotalGold();
    LeaveRun(1, true, false, 40);
    ASSERT_TRUE(Relaunch());
    EXPECT_EQ(MainSceneManager::_this->_eRunState, RunState::Credited);
    // The start-up save goes out behind the lobby's first requests.
    dev->InjectFault("5_set_gamedata.php", devserver::Fault::Reply("0", "401").Times(1));
    // The refused save opens the server's popup, and the flow goes on once that is answered; hence
    // the wait and the direct call to its OK handler.
    ASSERT_GE(FramesUntil([] { return ServerManager::_this->_popupNormal.shown; }, 600), 0);
    ServerManager::_this->PopupBtnOk();
    ASSERT_TRUE(Settle());
    // The account in memory already holds the 40 gold but the server does not, and this flag marks
    // the gap.
    ASSERT_TRUE(Account()._bSettlementPending) << "the start-up save was refused";

    // Run 2 would write over run 1's file before the server holds run 1.
    Seconds(1.2f);
    // The refused start must leave this number alone; it is compared after the settlement has gone
    // through.
    const int32_t energy = Account()._inGameData_Energy._iEnergy;
    MainScene_World::_this->BtnGameStart();
    EXPECT_EQ(LastToast(), "The last run is still being saved. Try again in a moment.");
    EXPECT_FALSE(Traced("lobby: run start chapter"));
    EXPECT_EQ(RunOnDisk()._iRunNo, 1);
    // Pressing start does double duty here: it refuses the run and repeats the upload. The
    // injected fault was good for one reply, so this attempt gets through.
    EXPECT_TRUE(Traced("lobby: settlement sent again"));
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(Account()._bSettlementPending);
    EXPECT_EQ(RunOnDisk()._iAfootChapter, 0) << "reset once the server holds it";
    EXPECT_EQ(ServerLastSettledRun(), 1);
    // Two uploads but one credit: the repeat sends the account as it stands and does not add the
    // 40 again.
    EXPECT_EQ(Account().GetTotalGold(), gold + 40);
    EXPECT_EQ(Account()._inGameData_Energy._iEnergy, energy);

    MainScene_World::_this->BtnGameStart();
    EXPECT_GE(FramesUntil([&] { return Traced("scene loaded: GameScene"); }, 600), 0);
    EXPECT_EQ(Run()._iRunNo, 2);
}

TEST_F(LobbyStartUp, AKeptRunThatDoesNotFitItsLevelIsDroppedWithoutTheQuestion) {
    ASSERT_TRUE(ReachLobby());
    ASSERT_TRUE(Settle());
    // The level has ten rooms, so a fitting list names each of 1 to 10 exactly once, in whatever
    // order.
    const std::vector<int32_t> inOrder = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    // Rooms 0, 99, -3 and 11 lie outside 1 to 10, while 10 is the last that fits. The bad lists
    // fail in different ways: a room listed twice, 11 or 0 in place of a real room, and just three
    // entries. A length check alone would let the first three of these through.
    struct Case {
        int32_t room;
        std::vector<int32_t> order;
        bool fits;
    } cases[] = {
        {0, {}, false},
        {99, {}, false},
        {-3, {}, false},
        {11, inOrder, false},
        {4, {1, 2, 2, 4, 5, 6, 7, 8, 9, 10}, false},  // room 3 in no room
        {4, {1, 2, 3, 4, 5, 6, 7, 8, 9, 11}, false},
        {4, {0, 2, 3, 4, 5, 6, 7, 8, 9, 10}, false},
        {4, {1, 2, 3}, false},
        {10, inOrder, true},
        {4, {2, 5, 3, 1, 4, 7, 6, 9, 8, 10}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("room " + std::to_string(c.room) + ", " + std::to_string(c.order.size()) + " rooms listed");
        // Run number 1 is reused for each case and still asks after an earlier No, so dropping a
        // run does not mark it as settled.
        LeaveRun(1, false, false, 50);
        Run()._iAfootStage = c.room;
        Run()._listStageList = c.order;
        // LeaveRun has already saved once with room 4; this second save puts the case's room and
        // list in the file.
        Account().SaveData_Local(SaveDataType::LOCAL_BATTLE);
        ASSERT_TRUE(Relaunch());
        Seconds(0.2f);
        EXPECT_EQ(MainSceneManager::_this->_eRunState, c.fits ? RunState::Question : RunState::Dropped);
        EXPECT_EQ(Shown("PopupCanvas/PopupNormal/BtnYesNo/BtnNo"), c.fits);
        if (c.fits) {
            // A fitting run waits for an answer. No makes it end like the dropped ones, so the
            // checks below hold for both kinds.
            ASSERT_TRUE(Tap("PopupCanvas/PopupNormal/BtnYesNo/BtnNo"));
        }
        ASSERT_TRUE(Settle());
        EXPECT_EQ(RunOnDisk()._iAfootChapter, 0);
        EXPECT_TRUE(Traced("lobby: notices"));
    }
}

TEST_F(LobbyStartUp, TheRunFilesTakingsAreRangeCheckedAndTheirSumsHeldAtTheirLimits) {
    ASSERT_TRUE(ReachLobby());
    ASSERT_TRUE(Settle());
    // A starting count above 0 makes the later sum too large: 7 + 2147483647 does not fit in
    // int32_t and must stop at INT_MAX instead of wrapping to a negative count.
    Account().GetSaveGameData_Achievement()->_iKillCount_Normal_Achieve = 7;
    Account()._saveGameDataQuestSeason->_iKillCount_Boss_Season = 7;
    Account().SaveData({SaveDataType::ACHIEVEMENT, SaveDataType::QUEST_SEASON});
    ASSERT_TRUE(Settle());

    // A negative gain refuses the file (as if it were missing): nothing is credited.
    const int64_t exp = Account()._inGameDataUserLevel._iUserExp;
    LeaveRun(1, true, false, 10);
    // The value fits in int32_t and parses, so it is the range check that refuses it.
    Run()._iAcquireExp = -2000000000;
    Account().SaveData_Local(SaveDataType::LOCAL_BATTLE);
    ASSERT_TRUE(Relaunch());
    // None and not Dropped: the lobby acts as if there were no run file, so the valid 10 gold
    // beside the bad value is not credited either.
    EXPECT_EQ(MainSceneManager::_this->_eRunState, RunState::None);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Account()._inGameDataUserLevel._iUserExp, exp);

    // Counts at the top hold there; an equipment entry no table row describes never enters INVEN.
    const int64_t gold = Account().GetTotalGold();
    const size_t equips = Account().GetGameData_Inven_Equip().size();
    LeaveRun(2, true, false, INT_MAX);
    // Good until the Relaunch below, which replaces the World.
    auto& r = Run();
    // The expected total further down is gold + INT_MAX, so the gold used during the run is not
    // taken off the credit.
    r._iUsedGold = INT_MAX;
    r._iKillNormal_Achieve = r._iKillBoss_Achieve = INT_MAX;
    // The first number is in the equipment table and the second is not. Using both in one file
    // shows that a bad entry is skipped without losing the good one.
    for (const char* no : {"41010100", "99999999"}) {
        auto e = std::make_shared<InGameData_Equip_Info>();
        e->_strNo = no;
        e->_iLv = 1;
        r._listAcquireEquip.push_back(e);
    }
    Account().SaveData_Local(SaveDataType::LOCAL_BATTLE);
    ASSERT_TRUE(Relaunch());
    EXPECT_EQ(MainSceneManager::_this->_eRunState, RunState::Credited);
    ASSERT_TRUE(Settle());
    // The total is 64 bits wide, so this sum is exact and is not cut at INT_MAX as the kill counts
    // are.
    EXPECT_EQ(Account().GetTotalGold(), gold + INT_MAX);
    EXPECT_EQ(Account().GetSaveGameData_Achievement()->_iKillCount_Normal_Achieve, INT_MAX);
    EXPECT_EQ(Account().GetSaveGameData_Achievement()->_iKillCount_Boss_Achieve, INT_MAX);
    // The run's single boss count feeds both the achievement and the season total; this one
    // started at 7 and is held at the top.
    EXPECT_EQ(Account()._saveGameDataQuestSeason->_iKillCount_Boss_Season, INT_MAX);
    const auto& inven = Account().GetGameData_Inven_Equip();
    // Stops the test on a wrong size, so that the last entry is looked at only when exactly one
    // was added.
    ASSERT_EQ(inven.size(), equips + 1);
    EXPECT_EQ(inven.back()->_strNo, "41010100");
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
    // Each button closes the notice in front and brings up the next, so three taps go through the
    // three notices. This one also suppresses its notice on later visits.
    ASSERT_TRUE(Tap("PopupCanvas/Popup_Notice/BtnStopSee"));  // the first, never again
    ASSERT_TRUE(Tap("PopupCanvas/Popup_Notice/BtnOk"));
    ASSERT_TRUE(Tap("PopupCanvas/Popup_Notice/BtnOk"));
    EXPECT_FALSE(Shown("PopupCanvas/Popup_Notice"));
    EXPECT_TRUE(Traced("lobby: tutorial step 7"));

    // The lobby loads again the next day (back from a battle): the rollover's parts go in the
    // start-up save; the suppressed notice stays away.
    AdvanceWall(24 * 3600);
    // The scene is loaded again in the same World, so the trace goes on; a second start-up line is
    // the sign that the new lobby has started.
    w->scenes().LoadScene("MainScene");
    ASSERT_GE(FramesUntil([&] { return TraceWith("lobby: start-up").size() == 2; }, 300), 0);
    EXPECT_TRUE(Traced("lobby: start-up (run none), save [PROGRESS ENERGY]")) << TraceWith("lobby: start-up").back();
    ASSERT_TRUE(Settle());
    // Three notices less the suppressed one.
    EXPECT_TRUE(Traced("lobby: notices 2"));
}

// Adds nothing to the fixture; it gives the tests of the start button and the lobby's popups a
// suite of their own.
struct LobbyRunStart : LobbyStartUp {};

TEST_F(LobbyRunStart, NoEnergyOrALockedChapterToastsAndADoubleTapSpendsOne) {
    ASSERT_TRUE(ReachLobby());
    ASSERT_TRUE(Settle());
    MainScene_World& main = *MainScene_World::_this;
    auto* toast = MainScene_PopupManager::_this->_scrToast.get();
    const int32_t energy = Account()._inGameData_Energy._iEnergy;
    ASSERT_GT(energy, 0);

    // Set straight on the lobby, past the chapter selection, to show that the start button makes
    // its own check.
    main._iCurrentChapterNum = 2;
    main.BtnGameStart();
    EXPECT_EQ(toast->_strLast, "Clear the previous chapter first.") << "chapter 2 is locked";
    main._iCurrentChapterNum = 1;
    Account()._inGameData_Energy._iEnergy = 0;
    // The toast about the locked chapter must be gone first. A toast asked for while another shows
    // is dropped, and _strLast would keep the old text.
    Seconds(1.2f);
    main.BtnGameStart();
    EXPECT_EQ(toast->_strLast, "Not enough energy.");
    Account()._inGameData_Energy._iEnergy = energy;

    main.BtnGameStart();
    // Called with no frame in between, when no reply can have been handled yet. The second call
    // must see that a start is under way, or the energy would fall by 2.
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
    // Restart and ReachLobby are called apart, not through Relaunch, so that the log sink is in
    // place on the new World before the lobby file is loaded.
    Restart();
    std::vector<std::string> warnings;
    w->SetLogSink([&](platform::LogLevel level, std::string_view text) {
        // Copies the text, since the view need not outlive the call.
        if (level == platform::LogLevel::Warning) warnings.emplace_back(text);
    });
    ASSERT_TRUE(ReachLobby());
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(std::any_of(warnings.begin(), warnings.end(), [](const std::string& w) {
        return w.find("save_local_etc.sav: _iSelectedChapter 2147483647 is not a chapter from 1 to 1; 1 is used") !=
               std::string::npos;
    }));
    // The new account can start chapter 1 only, so the range is 1 to 1 and the fallback is 1.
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
    // Lets frames pass while the delayed reply is still out; otherwise the pending state could be
    // over before the taps are made. It is turned on again below so the start can finish.
    waitReplies = false;
    ASSERT_TRUE(Tap("MainCanvas/Bottom_1/BtnGameStart"));
    Frame();
    ASSERT_TRUE(Shown("ServerCanvas/Connecting")) << "the save is on its way";
    // Taps in the frames the request is pending land on the overlay.
    w->Get<platform::InputQueue>().Tap("MainCanvas/Bottom_2/BtnOption");
    Frame();
    w->Get<platform::InputQueue>().Tap("MainCanvas/Bottom_1/BtnGameStart");
    Frame();
    // The tap on the option button did not get through the overlay.
    EXPECT_FALSE(Shown("MainCanvas/Mid/Mid_Option/Option"));
    waitReplies = true;
    EXPECT_GE(FramesUntil([&] { return Traced("scene loaded: GameScene"); }, 600), 0);
    EXPECT_EQ(Account()._inGameData_Energy._iEnergy, energy - 1);
    // The prefix also matches the lines of a refused start, so a count of 1 rules out both a
    // second start and a refusal.
    EXPECT_EQ(TraceWith("lobby: run start").size(), 1u);
}

TEST_F(LobbyRunStart, ARefusedEnergySaveGivesTheEnergyBackAndStays) {
    ASSERT_TRUE(ReachLobby());
    ASSERT_TRUE(Settle());
    const int32_t energy = Account()._inGameData_Energy._iEnergy;
    dev->InjectFault("5_set_gamedata.php", devserver::Fault::Reply("0", "401").Times(1));
    // The energy is spent before the save is sent, so a refusal has to undo it; otherwise the
    // player pays for a run that did not start.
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
    // The second request is not queued either: its text does not appear once the first toast has
    // gone.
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
    // A key press is handled in a frame, not at the call, so frames must pass before the popup is
    // looked for.
    Frames(2);
    ASSERT_TRUE(Shown("PopupCanvas/PopupNormal"));
    EXPECT_EQ(pm._scrPopupNormal->_txtText->text(), "Do you want to quit the game?");
    // With the question open, the same key goes to the popup on top of the stack: it closes the
    // question instead of asking again.
    w->Get<platform::InputQueue>().PressKey(platform::KeyCode::Escape);
    Frames(2);
    EXPECT_FALSE(Shown("PopupCanvas/PopupNormal")) << "the back key answers No";
    EXPECT_FALSE(w->quitRequested());
    ASSERT_TRUE(Tap("MainCanvas/Bottom_2/BtnOption"));
    EXPECT_TRUE(Shown("MainCanvas/Mid/Mid_Option/Option"));
    // Opening the options hides the world tab with its start button; the world button below brings
    // it back.
    EXPECT_FALSE(Shown("MainCanvas/Bottom_1"));
    ASSERT_TRUE(Tap("MainCanvas/Bottom_2/BtnWorld"));
    EXPECT_TRUE(Shown("MainCanvas/Bottom_1/BtnGameStart"));
}

}  // namespace
}  // namespace qm::test
