// The mode menu through the lobby: the configuration rows' windows and the unlock tutorials show
// and hide its challenge buttons and the time attack's goal times; a challenge start spends one
// entry, saves, sets the run and loads once, gives the entry back on a refusal and ignores taps
// while its save is pending; the daily refill; the daily reward lists; the unlock notices' chain.
#include <gtest/gtest.h>

#include "devserver/DevServer.hpp"
#include "foundation/GameDataDefine.hpp"
#include "foundation/core/FunctionManager.hpp"
#include "foundation/core/PopupNormal.hpp"
#include "foundation/lookups/ModeDataManager.hpp"
#include "foundation/tables/RewardRows.hpp"
#include "lobby/MainScene_ItemSlot_Common.hpp"
#include "lobby/MainScene_ModeMenu.hpp"
#include "lobby/MainScene_PopupChallenge.hpp"
#include "lobby/MainScene_PopupManager.hpp"
#include "lobby/MainScene_PopupUnlockMode.hpp"
#include "lobby/MainScene_World.hpp"
#include "battle_ui/TutorialManager.hpp"
#include "online/ServerManager.hpp"
#include "platform/core/DateTime.hpp"
#include "platform/ui/InputQueue.hpp"
#include "progress/GameDataManager.hpp"
#include "progress/SaveGameData.hpp"
#include "progress/ServerDataManager.hpp"
#include "support/LobbyFixture.hpp"

namespace qm::test {
namespace {

// Runs the mode menu, its two challenge popups and the unlock notices against the development
// server, changing the account's progress, the configuration rows or the server's next reply
// before each step. A start takes one entry at once and sends a save; the run's mode is set and
// the loading scene opened only after the confirmation, and a refusal puts the entry back. Tests
// that need open challenges begin with UnlockedLobby, while the notice test seeds an account of
// its own. Progress, Pm and Row hand out live objects, so what a test writes through them is what
// the lobby reads next.
constexpr const char* kMenu = "MainCanvas/Mid/Mid_World/ModeMenu";
constexpr const char* kTimeAttack = "PopupCanvas/Popup_ChallengeTimeAttack";
constexpr const char* kDaily = "PopupCanvas/Popup_ChallengeDaily";
constexpr const char* kNotice = "PopupCanvas/Popup_UnlockMode";

struct ModeMenuTest : LobbyFixture {
    SaveGameData_Progress& Progress() { return *Account()._saveGameDataProgress; }
    MainScene_PopupManager& Pm() { return *MainScene_PopupManager::_this; }
    MainScene_PopupChallenge_TimeAttack& TimeAttack() { return *Pm()._scrPopupChallenge_TimeAttack; }
    MainScene_PopupChallenge_DailyDungeon& Daily() { return *Pm()._scrPopupChallenge_Daily; }
    // The pointer leads into the live list: it is lost when the list is replaced or a row is
    // erased, so fetch it again after either. Gives null when no row has the type.
    ConfigData* Row(ConfigDataType type) {
        for (ConfigData& r : ServerDataManager::_this->_listConfigData)
            if (r._iType == static_cast<int32_t>(type)) return &r;
        return nullptr;
    }
    // An account past chapter 5 whose challenges are unlocked (no unlock notice comes up).
    void UnlockedLobby() {
        // The seed has to be in place before Lobby runs, because the lobby's start-up looks at
        // these tutorials to decide on its notices.
        seedAccount = [](GameDataManager& g) {
            g._saveGameDataProgress->_iFinalClearChapter = 5;
            for (TUTORIAL_TYPE t : {TUTORIAL_TYPE::Hell_Unlock, TUTORIAL_TYPE::TimeAttack_Unlock, TUTORIAL_TYPE::DailyDungeon_Unlock})
                g.ClearTutorial(t);
        };
        Lobby();
    }
    // A failed assertion here returns from this helper alone; the calling test goes on to its next
    // line.
    void Lobby() {
        ASSERT_TRUE(ReachQuietLobby());
    }
    void OpenMenu() {
        ASSERT_TRUE(Tap("MainCanvas/Bottom_1/BtnMode"));
        ASSERT_TRUE(Shown(kMenu));
    }
    std::string MessageText() { return Pm()._scrPopupNormal->_txtText ? Pm()._scrPopupNormal->_txtText->text() : ""; }
};

TEST_F(ModeMenuTest, TheRowsWindowsAndTheUnlockTutorialsShowAndHideTheChallengeButtons) {
    UnlockedLobby();
    // The time is read once and the cases are built around it. The window includes its start and
    // excludes its end, so "starts now" stays shown and "ends now" stays hidden even if the clock
    // moves on a little during the loop.
    const platform::DateTime now = FunctionManager::GetCurruntDateTime();
    const std::string at = now.ToString();
    const std::string later = (now + platform::TimeSpan::FromHours(1)).ToString();
    const std::string earlier = (now - platform::TimeSpan::FromHours(1)).ToString();
    // One combination of a finished tutorial, an existing row and its window; a button shows only
    // when all three allow it.
    struct Case {
        const char* what;
        bool tutorialDone;
        bool row;
        std::string start, end;
        bool shown;
    } cases[] = {
        {"in force", true, true, earlier, later, true},
        {"starts now", true, true, at, later, true},
        {"ends now", true, true, earlier, at, false},
        {"not yet", true, true, later, later, false},
        {"no row", true, false, earlier, later, false},
        {"tutorial not done", false, true, earlier, later, false},
    };
    // A copy of the untouched rows, put back before each case and after the loop, since a case may
    // rewrite or erase them.
    const std::vector<ConfigData> rows = ServerDataManager::_this->_listConfigData;
    for (const Case& c : cases)
        for (auto [type, tutorial, btn] : {std::tuple{ConfigDataType::DAILY_DUNGEON, TUTORIAL_TYPE::DailyDungeon_Unlock, "BtnDailyDungeon"},
                                           std::tuple{ConfigDataType::TIME_ATTACK, TUTORIAL_TYPE::TimeAttack_Unlock, "BtnTimeAttack"}}) {
            SCOPED_TRACE(std::string(c.what) + " " + btn);
            ServerDataManager::_this->_listConfigData = rows;
            auto& list = ServerDataManager::_this->_listConfigData;
            // Looked up after the list was replaced, because an older pointer would lead into the
            // previous contents.
            ConfigData* row = Row(type);
            ASSERT_NE(row, nullptr);
            row->_strStartTime = c.start;
            row->_strEndTime = c.end;
            // Erasing comes after the times are written, as row may point at nothing valid from
            // here on.
            if (!c.row) std::erase_if(list, [&](const ConfigData& r) { return r._iType == static_cast<int32_t>(type); });
            // Tutorial values count from 1 and the saved list from 0, hence the minus one.
            const int idx = static_cast<int>(tutorial) - 1;
            const int32_t was = Progress()._listTutorial[idx];
            // -1 marks the tutorial as not done; the old value is put back after the checks so the
            // next case starts from the seeded state.
            if (!c.tutorialDone) Progress()._listTutorial[idx] = -1;
            // Opening the menu is what works out which buttons show, so each case opens it again
            // after its changes.
            MainScene_World::_this->BtnMode();
            EXPECT_EQ(Shown(std::string(kMenu) + "/" + btn), c.shown);
            EXPECT_TRUE(Shown(std::string(kMenu) + "/BtnNormal"));
            Progress()._listTutorial[idx] = was;
            ASSERT_TRUE(Tap(std::string(kMenu) + "/BtnNormal")) << "the normal chapters close the menu";
            EXPECT_FALSE(Shown(kMenu));
        }
    ServerDataManager::_this->_listConfigData = rows;

    // The goal times come from the grade rows of the row's stage; a row gone since shows none.
    OpenMenu();
    ASSERT_TRUE(Tap(std::string(kMenu) + "/BtnTimeAttack"));
    ASSERT_TRUE(Shown(kTimeAttack));
    EXPECT_TRUE(Shown(kMenu)) << "the menu stays behind the popup";
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(Tap(std::string(kTimeAttack) + "/BtnInfo_2"));
    auto& info = *TimeAttack()._popupInfo;
    ASSERT_TRUE(info.gameObject()->activeSelf());
    EXPECT_EQ(info._textTitle->text(), "Normal");
    for (int g = 1; g <= 4; ++g) {
        const TimeAttackGradeData* grade = ModeDataManager::_this->GetTimeAttackGradeData(2, 1, g);
        ASSERT_NE(grade, nullptr);
        EXPECT_EQ(info._listGoalTime[g - 1]->text(), MainScene_PopupChallengeRewardInfo::FormatGoalTime(grade->Time));
        const auto rewards = ModeDataManager::_this->GetTimeAttackRewardData(2, 1, g);
        int shown = 0;
        for (const auto& cell : info._listRewardRank[g - 1]) shown += cell->gameObject()->activeSelf() ? 1 : 0;
        // A line shows one cell per reward, up to the cells it has; the cells left over must be
        // hidden, or rewards from an earlier filling would stay visible.
        EXPECT_EQ(shown, static_cast<int>(std::min(rewards.size(), info._listRewardRank[g - 1].size())));
    }
    ASSERT_TRUE(Tap(std::string(kTimeAttack) + "/RewardInfo/BtnExit"));
    // The window now ended an hour ago, so the row still exists but is no longer in force.
    Row(ConfigDataType::TIME_ATTACK)->_strEndTime = (now - platform::TimeSpan::FromHours(1)).ToString();
    // Called directly, because the popup was opened while the row was valid; the button has to
    // check the window again and leave the reward list closed.
    TimeAttack().BtnInfo(1);
    EXPECT_FALSE(info.gameObject()->activeSelf());
    ServerDataManager::_this->_listConfigData = rows;

    // Minutes wrap at the hour and hours are dropped: 3725 seconds are 1 hour, 2 minutes and 5
    // seconds and read the same as 125. The part after the point is zero for whole seconds.
    for (auto [seconds, text] : {std::pair{125, "02:05.00"}, std::pair{3725, "02:05.00"}, std::pair{59, "00:59.00"}})
        EXPECT_EQ(MainScene_PopupChallengeRewardInfo::FormatGoalTime(seconds), text);
}

TEST_F(ModeMenuTest, ATimeAttackStartSpendsOneEntrySavesAndLoadsOnceWhateverTheTaps) {
    UnlockedLobby();
    // With a single entry, each further start that got through would show up as a wrong count or
    // as the message about no entries.
    Progress()._iChallenge_TimeAttackCount = 1;
    OpenMenu();
    ASSERT_TRUE(Tap(std::string(kMenu) + "/BtnTimeAttack"));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(TimeAttack()._textLimitChallengCount->text(), "1");
    EXPECT_FALSE(TimeAttack()._textMapNo->gameObject()->activeSelf());
    EXPECT_TRUE(TimeAttack()._listSelectedEffect[0]->activeSelf()) << "the first difficulty is chosen";
    // The third button lights the effect at index 2 and turns the first one off, so one difficulty
    // is chosen at a time; it is HARD when the run starts.
    ASSERT_TRUE(Tap(std::string(kTimeAttack) + "/BtnDiff_3"));
    EXPECT_FALSE(TimeAttack()._listSelectedEffect[0]->activeSelf());
    EXPECT_TRUE(TimeAttack()._listSelectedEffect[2]->activeSelf());

    dev->ClearRequests();
    // The log may already hold earlier loads, so later checks compare with this number and not
    // with zero.
    const size_t loads = TraceWith("scene loaded: LoadingScene").size();
    // The late reply keeps the save open long enough to tap again while it is pending.
    dev->InjectFault("5_set_gamedata.php", devserver::Fault::Delay(400).Times(1));
    // Without this the frames below would wait for the reply, and the pending state could not be
    // seen.
    waitReplies = false;
    ASSERT_TRUE(Tap(std::string(kTimeAttack) + "/BtnPlay"));
    Frame();
    // The entry is gone before the server has answered, so the save that goes out already carries
    // the lower count.
    EXPECT_EQ(Progress()._iChallenge_TimeAttackCount, 0);
    ASSERT_TRUE(Shown("ServerCanvas/Connecting"));
    EXPECT_NE(GameDataDefine::_eMode, Mode::CHALLENGE) << "nothing is written before the confirmation";
    // Taps while the save is pending land on the connecting overlay.
    for (int i = 0; i < 3; ++i) {
        // These go straight into the input queue, since they are expected to have no effect on the
        // popup underneath.
        w->Get<platform::InputQueue>().Tap(std::string(kTimeAttack) + "/BtnPlay");
        Frame();
    }
    TimeAttack().BtnPlay();  // and a start that gets past the overlay starts nothing either
    waitReplies = true;
    ASSERT_GE(FramesUntil([&] { return TraceWith("scene loaded: LoadingScene").size() > loads; }, 600), 0);
    // The extra frames give a second save or load, if one had been started, time to show up before
    // the counts are checked.
    Frames(30);
    EXPECT_EQ(Progress()._iChallenge_TimeAttackCount, 0);
    EXPECT_EQ(dev->RequestCount("5_set_gamedata.php"), 1);
    EXPECT_EQ(TraceWith("lobby: time attack entry taken").size(), 1u);
    EXPECT_EQ(TraceWith("lobby: challenge time attack starts").size(), 1u);
    EXPECT_EQ(TraceWith("scene loaded: LoadingScene").size(), loads + 1);
    EXPECT_EQ(GameDataDefine::_eMode, Mode::CHALLENGE);
    EXPECT_EQ(GameDataDefine::_eChallengeMode, ChallengeMode::TIME_ATTACK);
    EXPECT_EQ(GameDataDefine::_eDiffLevel, Challenge_Time_Attack_DifficultyLevel::HARD);
    const auto sent = dev->requests();
    ASSERT_FALSE(sent.empty());
    // The backslash before the quote is part of the text searched for: the progress is a JSON
    // string inside the request's JSON. The count of 0 shows the entry was taken before the
    // request was built.
    EXPECT_NE(sent.front().json.find(R"(_iChallenge_TimeAttackCount\":0)"), std::string::npos) << sent.front().json;
    EXPECT_NE(sent.front().json.find(R"({"type":"1")"), std::string::npos) << "ENERGY goes with it";
    EXPECT_GE(FramesUntil([&] { return Traced("scene loaded: Mode_TimeAttack"); }, 1200), 0) << "the challenge map follows";
}

TEST_F(ModeMenuTest, ARefusedSaveGivesTheEntryBackAndNoEntriesLeftSaysSoInTheAccountsCount) {
    UnlockedLobby();
    OpenMenu();
    ASSERT_TRUE(Tap(std::string(kMenu) + "/BtnDailyDungeon"));
    ASSERT_TRUE(Shown(kDaily));
    ASSERT_TRUE(Settle());
    const size_t loads = TraceWith("scene loaded: LoadingScene").size();
    // Set while the popup is already open, so the start has to read the account's count when it is
    // tapped and not the one shown at the opening.
    Progress()._iChallenge_DailyDungeon = 2;
    ASSERT_TRUE(Tap(std::string(kDaily) + "/BtnDungeon_2"));
    EXPECT_EQ(Daily()._eChallengeType, ChallengeMode::MAT);
    // Refuses one save only; the later start in this test meets a normal reply.
    dev->InjectFault("5_set_gamedata.php", devserver::Fault::Reply("0", "401").Times(1));
    ASSERT_TRUE(Tap(std::string(kDaily) + "/BtnPlay"));
    // Down from 2 to 1 at the tap; the refusal further down brings it back to 2.
    EXPECT_EQ(Progress()._iChallenge_DailyDungeon, 1);
    // The refusal is handled once the player confirms the server's popup, so the test waits for it
    // and presses OK before looking at the count.
    ASSERT_GE(FramesUntil([] { return ServerManager::_this->_popupNormal.shown; }, 600), 0);
    ServerManager::_this->PopupBtnOk();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Progress()._iChallenge_DailyDungeon, 2) << "the refused entry is given back";
    EXPECT_EQ(Daily()._textLimitChallengCount->text(), "2");
    EXPECT_TRUE(Traced("lobby: daily dungeon entry refused, given back"));
    // Same number as before the tap: a refused start must neither load a scene nor set the
    // challenge mode.
    EXPECT_EQ(TraceWith("scene loaded: LoadingScene").size(), loads);
    EXPECT_NE(GameDataDefine::_eMode, Mode::CHALLENGE);
    EXPECT_TRUE(Shown(kDaily));

    // No entries left: the message in the player's language with the account's daily count.
    Progress()._iChallenge_DailyDungeon = 0;
    // The message takes its number from this allowance, not from the entries left, which are 0
    // here.
    Account()._iDailyDungeon = 5;
    ASSERT_TRUE(Tap(std::string(kDaily) + "/BtnPlay"));
    ASSERT_TRUE(Shown("PopupCanvas/PopupNormal"));
    EXPECT_EQ(MessageText(), "Daily dungeons can be entered 5 times a day.");
    ASSERT_TRUE(Tap("PopupCanvas/PopupNormal/BtnOkGroup/BtnOk"));
    EXPECT_EQ(Progress()._iChallenge_DailyDungeon, 0);
    ASSERT_TRUE(Tap(std::string(kDaily) + "/BtnExit"));
    EXPECT_FALSE(Pm().IsPopupBg());
    Progress()._iChallenge_TimeAttackCount = 0;
    Pm().PopupOpen_ChallengeTimeAttack();
    TimeAttack().BtnPlay();
    // The time attack has its own message with its own allowance, and a start without entries
    // leaves the count at 0 instead of going below.
    EXPECT_EQ(MessageText(), "The time attack can be entered 2 times a day.");
    EXPECT_EQ(Progress()._iChallenge_TimeAttackCount, 0);

    // After the refusal a start goes through: button 3 is an equipment dungeon, without a difficulty.
    ASSERT_TRUE(Tap("PopupCanvas/PopupNormal/BtnOkGroup/BtnOk"));
    TimeAttack().BtnExit();
    Progress()._iChallenge_DailyDungeon = 1;
    // Cleared first, so that a difficulty written by the daily start would be noticed afterwards.
    GameDataDefine::_eDiffLevel = Challenge_Time_Attack_DifficultyLevel::NONE;
    Pm().PopupOpen_ChallengeDaily();
    Daily().BtnDiff(3);
    Daily().BtnPlay();
    // The number of loads taken before the refusal still serves, as nothing has loaded since then.
    ASSERT_GE(FramesUntil([&] { return TraceWith("scene loaded: LoadingScene").size() > loads; }, 600), 0);
    EXPECT_EQ(GameDataDefine::_eChallengeMode, ChallengeMode::EQUIP);
    EXPECT_EQ(GameDataDefine::_eDiffLevel, Challenge_Time_Attack_DifficultyLevel::NONE);
}

TEST_F(ModeMenuTest, TheFirstOpeningOfANewDayRefillsSavesAndShowsTheCount) {
    UnlockedLobby();
    Progress()._iChallenge_TimeAttackCount = 0;
    Progress()._iChallenge_DailyDungeon = 0;
    // A whole day forward changes the date whatever the hour at which the test runs.
    AdvanceWall(24 * 3600);
    dev->ClearRequests();
    Pm().PopupOpen_ChallengeTimeAttack();
    // The refill is made in memory first and then saved; the text keeps the old 0 until the save
    // is confirmed.
    EXPECT_EQ(Progress()._iChallenge_TimeAttackCount, Account()._iTimeAttack) << "refilled in memory";
    EXPECT_EQ(TimeAttack()._textLimitChallengCount->text(), "0") << "the count follows the save";
    ASSERT_TRUE(Settle());
    EXPECT_EQ(TimeAttack()._textLimitChallengCount->text(), std::to_string(Account()._iTimeAttack));
    // Opening one popup refills both challenges, and a single save covers them.
    EXPECT_EQ(Progress()._iChallenge_DailyDungeon, Account()._iDailyDungeon);
    EXPECT_EQ(dev->RequestCount("5_set_gamedata.php"), 1);
    TimeAttack().BtnExit();
    // The date of the refill is remembered, so a second opening on the same day sends no save and
    // the total stays at one.
    Pm().PopupOpen_ChallengeTimeAttack();  // the same day: nothing more
    ASSERT_TRUE(Settle());
    EXPECT_EQ(dev->RequestCount("5_set_gamedata.php"), 1);
}

TEST_F(ModeMenuTest, TheDailyRewardListsAreBuiltOnceAndSwitchWithTheButton) {
    UnlockedLobby();
    Pm().PopupOpen_ChallengeDaily();
    auto& info = *Daily()._popupInfo;
    const int32_t levels = Account().GetOpenedFinalChapterIndex(1);
    // With no levels the loops below would check nothing and the first row read after them would
    // not exist.
    ASSERT_GT(levels, 0);
    Daily().BtnInfo(2);
    ASSERT_TRUE(info.gameObject()->activeSelf());
    EXPECT_EQ(info._txtTitle->text(), "Material Dungeon");
    // All three dungeons have their rows after the first opening, one per level; only those of the
    // chosen dungeon are active, so button 2 shows index 1.
    for (int k = 0; k < 3; ++k) {
        ASSERT_EQ(info._listSlot[k].size(), static_cast<size_t>(levels));
        for (int d = 0; d < levels; ++d) {
            auto& slot = *info._listSlot[k][d];
            EXPECT_EQ(slot.gameObject()->activeSelf(), k == 1);
            // The reward table numbers these dungeons 4 to 6 and the levels from 1: index 1 in the
            // third row asks for dungeon 5, level 3.
            EXPECT_EQ(slot._listItemSlot.size(), ModeDataManager::_this->GetDailyRewardData(k + 4, d + 1).size());
        }
    }
    EXPECT_EQ(info._listSlot[0][0]->_txtTitle->text(), "1 Rooms");
    // Kept from before the second opening: filling the rows again would add cells on top of these.
    const size_t cells = info._listSlot[2][0]->_listItemSlot.size();
    info.BtnExit();
    // Switching to another dungeon only changes which rows are active; the rows and their cells
    // stay as they were built.
    Daily().BtnInfo(3);
    EXPECT_EQ(info._txtTitle->text(), "Equipment Dungeon");
    EXPECT_EQ(info._listSlot[2].size(), static_cast<size_t>(levels)) << "built once";
    EXPECT_EQ(info._listSlot[2][0]->_listItemSlot.size(), cells) << "filled once";
    EXPECT_TRUE(info._listSlot[2][0]->gameObject()->activeSelf());
    EXPECT_FALSE(info._listSlot[1][0]->gameObject()->activeSelf());
}

TEST_F(ModeMenuTest, TwoUnlockNoticesChainThenTheReservedTutorialStarts) {
    // Past chapter 5 with neither notice seen: the lobby's start-up asks for hell, then time attack.
    seedAccount = [](GameDataManager& g) {
        // Hell_Unlock and TimeAttack_Unlock are left open here, so the lobby's start-up finds two
        // notices to show.
        g._saveGameDataProgress->_iFinalClearChapter = 5;
        g.ClearTutorial(TUTORIAL_TYPE::GameStartBtn);
        g.ClearTutorial(TUTORIAL_TYPE::Telant_Unlock);
    };
    ASSERT_TRUE(ReachLobby());
    ASSERT_TRUE(Settle());
    // The notice comes up some frames after the lobby has settled, so it is waited for and not
    // expected at once.
    ASSERT_GE(FramesUntil([&] { return Shown(kNotice); }, 600), 0);
    MainScene_PopupUnlockMode& notice = *Pm()._scrPopupUnlock;
    EXPECT_EQ(notice._eType, TUTORIAL_TYPE::Hell_Unlock);
    // The notice on screen is not part of the list; only those still waiting behind it are.
    ASSERT_EQ(notice._listReservation.size(), 1u);
    EXPECT_EQ(notice._listReservation.front(), TUTORIAL_TYPE::TimeAttack_Unlock);
    EXPECT_TRUE(Shown(std::string(kNotice) + "/Head_Hell"));
    EXPECT_TRUE(Pm().IsPopupBg());
    const std::string bg = std::string(kNotice) + "/BtnBg";
    ASSERT_TRUE(Tap(bg));
    EXPECT_EQ(notice._eType, TUTORIAL_TYPE::Hell_Unlock) << "a tap within a second of a new notice does nothing";
    // Just past the one second during which a new notice ignores taps, so that a player's stray
    // tap cannot skip it unread.
    Seconds(1.1f);
    ASSERT_TRUE(Tap(bg));
    EXPECT_EQ(notice._eType, TUTORIAL_TYPE::TimeAttack_Unlock) << "hell has one page: the queued notice follows";
    EXPECT_TRUE(Pm().IsPopupBg()) << "the dim background stays between notices";
    EXPECT_TRUE(Shown(std::string(kNotice) + "/Head_TimeAttack"));
    EXPECT_FALSE(Shown(std::string(kNotice) + "/Head_Hell"));
    // The time attack notice has two pages, and it has to open on the first although the previous
    // notice ended on its own last page.
    EXPECT_TRUE(Shown(std::string(kNotice) + "/Page_2_0"));
    ASSERT_TRUE(Tap(bg));
    EXPECT_TRUE(Shown(std::string(kNotice) + "/Page_2_0")) << "locked again after the new notice";
    Seconds(1.1f);
    ASSERT_TRUE(Tap(bg));
    // This tap comes after the lock has passed and turns the page; the next one closes the notice,
    // as no page and no reservation are left.
    EXPECT_TRUE(Shown(std::string(kNotice) + "/Page_2_1"));
    ASSERT_TRUE(Tap(bg)) << "no lock between the pages of one notice";
    EXPECT_FALSE(Shown(kNotice));
    EXPECT_FALSE(Pm().IsPopupBg());
    // END stands for no notice being shown, and only now does the dim background go away.
    EXPECT_EQ(notice._eType, TUTORIAL_TYPE::END);
    EXPECT_TRUE(Traced("lobby: unlock notices done"));
    EXPECT_TRUE(Traced("tutorial: lobby step 23 shown")) << "the first reserved tutorial starts";
    // Its tutorials passed, the time attack's leaves the mode button open.
    ASSERT_TRUE(FinishTutorials());
    // The next reserved tutorial may begin a little after the first has ended, so the test waits
    // and then finishes tutorials a second time.
    Seconds(1.5f);
    ASSERT_TRUE(FinishTutorials());
    EXPECT_TRUE(Account().IsTutorial(TUTORIAL_TYPE::TimeAttack_Unlock));
    EXPECT_TRUE(Shown("MainCanvas/Bottom_1/BtnMode"));
}

}  // namespace
}  // namespace qm::test
