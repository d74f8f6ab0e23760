/*
 * Drives the battle HUD and its popups inside a test world and checks what a player would see:
 * bars, icons, texts, buttons, pause state and the way back to the lobby. Each fixture test starts
 * a battle, calls a manager or taps an object by its path, lets frames pass, then reads the
 * widgets' fields back. The managers are reached through their static _this pointers, and the game
 * mode is static too, so a test sets the mode after the battle has started and before it opens the
 * popup that depends on it. Table rows go in before the battle start or the Init call that reads
 * them. Server saves stay pending as recorded requests until a test confirms or refuses them,
 * which lets the end-of-run tests look at the time in between.
 */
#include <gtest/gtest.h>

#include "abilities/RelicIconButton.hpp"
#include "abilities/PopupRelicAcquire.hpp"
#include "abilities/RelicManager.hpp"
#include "abilities/RelicPopups.hpp"
#include "battle/BattleTestSupport.hpp"
#include "battle/StageManager.hpp"
#include "abilities/Drone.hpp"
#include "battle/EffectManager.hpp"
#include "battle/Effect.hpp"
#include "battle/EpicOptionManager.hpp"
#include "battle/Player.hpp"
#include "battle/PlayerManager.hpp"
#include "battle/TextEffectManager.hpp"
#include "battle_ui/PopupFinish.hpp"
#include "battle_ui/PopupFinish_Item.hpp"
#include "foundation/tables/CharacterRows.hpp"
#include "battle_ui/PopupManager.hpp"
#include "battle_ui/PopupPause.hpp"
#include "battle_ui/PopupRevive.hpp"
#include "battle_ui/PopupStartReward.hpp"
#include "battle_ui/PopupStartReward_TimeAttack.hpp"
#include "battle_ui/UIManager.hpp"
#include "enemies/Enemy.hpp"
#include "foundation/core/TimeManager.hpp"
#include "foundation/lookups/ModeDataManager.hpp"
#include "platform/ui/InputQueue.hpp"
#include "platform/ui/RectTransform.hpp"
#include "progress/ServerDataManager.hpp"

namespace qm::test {
namespace {

// Pins two different notations. The wave time is not minutes and seconds: the rounded number is
// split at its hundreds, so 75 reads 00:75 and 125 reads 01:25. The play time is real minutes,
// seconds and hundredths.
TEST(HudText, WaveAndPlayTimeFormats) {
    struct Wave {
        float t;
        const char* text;
    };
    // 44.6 shows as 45, so the fraction is not simply cut off, and 12345 shows that the left part
    // may grow past two digits.
    for (const Wave& c : {Wave{0, "00:00"}, Wave{45, "00:45"}, Wave{75, "00:75"}, Wave{125, "01:25"},
                          Wave{44.6f, "00:45"}, Wave{12345, "123:45"}})
        EXPECT_EQ(UIManager::FormatWaveTime(c.t), c.text) << c.t;
    struct Play {
        float t;
        const char* text;
    };
    // Hours are dropped and hundredths are cut, not rounded: 3725.5 s is 1 h 2 min 5.5 s and reads
    // 02:05.50, while 59.999 stays at 59.99 and does not roll over to a minute.
    for (const Play& c : {Play{0, "00:00.00"}, Play{59.999f, "00:59.99"}, Play{3600, "00:00.00"},
                          Play{3725.5f, "02:05.50"}, Play{61.25f, "01:01.25"}})
        EXPECT_EQ(UIManager::FormatPlayTime(c.t), c.text) << c.t;
}

// Adds tapping and visibility helpers to the battle fixture. Objects are named by their full path
// in the hierarchy, so renaming or moving a popup's child breaks the tests that use it.
class BattleInterfaceTest : public BattleTest {
  protected:
    platform::InputQueue& Input() { return world->Get<platform::InputQueue>(); }
    // Asks for activeInHierarchy, so an active child under a hidden popup or canvas counts as not
    // shown. A path that finds no object gives false as well, the same answer as a hidden one.
    bool Shown(const char* path) {
        auto* go = world->Find(path);
        return go && go->activeInHierarchy();
    }
    // The tap is only queued by the input; the one step after it lets the frame deliver it, so
    // callers can check the result at once.
    void Tap(const char* path) {
        Input().Tap(path);
        Step();
    }
    // Reads the width from sizeDelta, which is how the experience bar's fill is measured.
    float Width(const platform::Ref<platform::Image>& img) { return img->rectTransform()->sizeDelta().x; }
};

// The bar adds up current and maximum health over all registered bosses. With 250 and 0 left of
// 1000 each, the fill is 250 / 2000, an eighth of the full width.
TEST_F(BattleInterfaceTest, BossBarSumsTheBossesAndItsTrailingBarFollows) {
    StartBattle();
    UIManager& ui = *UIManager::_this;
    std::vector<Enemy*> bosses;
    // The second boss has no health left but still counts with its maximum of 1000; without it the
    // bar would stand at a quarter.
    for (int hp : {250, 0}) {
        auto* e = world->CreateObject("Boss")->AddComponent<Enemy>();
        e->_clEnemyData = std::make_shared<EnemyData>();
        e->_clEnemyData->HP = 1000;
        e->_iHp = hp;
        bosses.push_back(e);
    }
    ui.EnableBossHpBar(bosses);
    BossHpBar& bar = *ui._scrBossHpBar;
    const float full = bar._fOriWidth;
    // A full width of zero would make the width comparisons below meaningless, so the test ends
    // here in that case.
    ASSERT_GT(full, 0);
    ui.SetBossHpBar();
    EXPECT_FLOAT_EQ(bar.HpWidth(), full * 250 / 2000);
    EXPECT_FLOAT_EQ(bar.DelayWidth(), full) << "the trailing bar starts full";
    // After 30 frames the trailing bar must be on its way: below the full width but not yet down
    // at the real health.
    Step(30);
    EXPECT_LT(bar.DelayWidth(), full);
    EXPECT_GT(bar.DelayWidth(), bar.HpWidth());
    // Re-registering a visible bar keeps its widths; a heal above the trail pulls it up.
    const float trail = bar.DelayWidth();
    ui.EnableBossHpBar(bosses);
    EXPECT_FLOAT_EQ(bar.HpWidth(), full * 250 / 2000);
    // 2000 is the summed maximum of both bosses, so this one value fills the whole bar and puts it
    // above the trail.
    bosses[0]->_iHp = 2000;
    ui.SetBossHpBar();
    Step(2);
    EXPECT_FLOAT_EQ(bar.DelayWidth(), bar.HpWidth());
    EXPECT_GT(bar.DelayWidth(), trail);
}

// The strip's icons hold a kind or NO_RELIC: kind 0 (ATK_BOOST) is a relic like any other, so
// it hides between rooms, its freed icon is reused once, and its removal clears only its own.
TEST_F(BattleInterfaceTest, RelicStripReusesAFreedIconAndHidesOnlyHeldOnes) {
    StartBattle();
    UIManager& ui = *UIManager::_this;
    // Builds a relic row for a kind, with a number that differs per kind: kind 0 gets 101, kind 4
    // gets 105.
    auto row = [](int kind) {
        RelicData r;
        r.Type_enum = static_cast<RelicTemper>(kind);
        r.No = std::to_string(101 + kind);
        return r;
    };
    for (int kind : {0, 2, 3}) ui.AddRelicIcon(row(kind));
    // The count goes to the icon that holds kind 0, and is read back as the text 3 below.
    ui.ChangeRelicIcon(row(0), 3);
    // Freeing kind 2 empties the middle icon, and kind 4 then moves into that place rather than to
    // the end, which gives 0, 4, 3.
    ui.RemoveRelicIcon(row(2));
    ui.AddRelicIcon(row(4));
    std::vector<int> strip;
    for (auto& icon : ui._listRelicIcon) strip.push_back(static_cast<int>(icon->_data.Type_enum));
    EXPECT_EQ(strip, (std::vector<int>{0, 4, 3}));
    EXPECT_EQ(ui._listRelicIcon[0]->_txtName->text(), "3");
    ui.HideRelicIconList(true);
    EXPECT_FALSE(ui._listRelicIcon[0]->gameObject()->activeSelf()) << "ATK_BOOST hides between rooms too";
    ui.HideRelicIconList(false);
    // A removed icon stays in the list and is marked NO_RELIC, so the positions of the others do
    // not shift.
    ui.RemoveRelicIcon(row(0));
    EXPECT_EQ(ui._listRelicIcon[0]->_data.Type_enum, RelicTemper::NO_RELIC);
    EXPECT_TRUE(ui._listRelicIcon[1]->gameObject()->activeSelf()) << "another icon is left alone";
    // Kind 0 takes the one freed icon back. Kind 5 then finds none free and gets a new one, which
    // makes four.
    ui.AddRelicIcon(row(0));
    ui.AddRelicIcon(row(5));
    EXPECT_EQ(ui._listRelicIcon.size(), 4u) << "one freed icon serves one relic";
    // Kind 3 sits at index 2. Hiding and showing the strip afterwards must bring back the held
    // icons without reviving this empty one.
    ui.RemoveRelicIcon(row(3));
    ui.HideRelicIconList(true);
    ui.HideRelicIconList(false);
    EXPECT_TRUE(ui._listRelicIcon[0]->gameObject()->activeSelf());
    EXPECT_FALSE(ui._listRelicIcon[2]->gameObject()->activeSelf()) << "a removed relic stays hidden";
}

// A bar counts as free while its object is inactive. Being handed out does not reserve it, so a
// caller has to activate it before asking for another.
TEST_F(BattleInterfaceTest, HpBarPoolHandsOutAFreeBarAndGrowsOnlyWhenAllAreShown) {
    StartBattle();
    UIManager& ui = *UIManager::_this;
    CharacterUI* a = ui.FindUnusedHpBar();
    // Without this activation the next call could return the same bar again.
    a->gameObject()->SetActive(true);
    CharacterUI* b = ui.FindUnusedHpBar();
    EXPECT_NE(a, b);
    a->gameObject()->SetActive(false);
    // Both bars are inactive now, as b was never switched on, and the earlier one is returned. The
    // list therefore stays at two after three requests.
    EXPECT_EQ(ui.FindUnusedHpBar(), a);
    EXPECT_EQ(ui._listCharacterUI.size(), 2u);
}

// The sound switches change the settings in memory at once, but the write is counted only when the
// player continues.
TEST_F(BattleInterfaceTest, PauseTogglesSoundsAndWritesTheSettingsOnceOnContinue) {
    StartBattle();
    auto& settings = *ServerDataManager::_this->_saveLocalData_Settings;
    // Both sounds start on, so the expected values do not depend on settings left from elsewhere.
    settings._iOption_Sound_Bg = 1;
    settings._iOption_Sound_FX = 1;
    UIManager::_this->ButtonPause();
    ASSERT_TRUE(Shown("PopupCanvas/PopupPause"));
    EXPECT_TRUE(TimeManager::_this->IsPause());
    EXPECT_TRUE(Shown("PopupCanvas/PopupPause/BtnHome"));
    Tap("PopupCanvas/PopupPause/BtnBGM");
    EXPECT_EQ(settings._iOption_Sound_Bg, 0);
    EXPECT_TRUE(Shown("PopupCanvas/PopupPause/BtnBGM/Off"));
    // The second tap turns the music back on and the next one turns the effects off, so the final
    // state is music 1 and effects 0.
    Tap("PopupCanvas/PopupPause/BtnBGM");
    Tap("PopupCanvas/PopupPause/BtnSFX");
    PopupPause& pause = *PopupManager::_this->_scrPopupPause;
    EXPECT_EQ(pause._iSettingsWrites, 0) << "not on each switch";
    Tap("PopupCanvas/PopupPause/BtnContinue");
    EXPECT_EQ(pause._iSettingsWrites, 1);
    EXPECT_EQ(settings._iOption_Sound_Bg, 1);
    EXPECT_EQ(settings._iOption_Sound_FX, 0);
    EXPECT_FALSE(Shown("PopupCanvas"));
    EXPECT_FALSE(TimeManager::_this->IsPause());
}

// The first argument picks which of the two titles is active, and the list holds the limit codes.
// Code 99 has no text and gets no row, so three codes give two rows.
TEST_F(BattleInterfaceTest, LimitWarningWritesOneRowPerKnownCodeAndReusesRows) {
    StartBattle();
    PopupManager::_this->PopupLimitWarning(0, {0, 4, 99});
    auto& warn = *PopupManager::_this->_scrPopupLimitWarning;
    // The rows are indexed below, so a wrong count must stop the test here.
    ASSERT_EQ(warn._listLimitText.size(), 2u);
    // No localisation is loaded here: the logic's key stands for its text.
    EXPECT_EQ(warn._listLimitText[0]->text(), "local0029 : " + std::to_string(account->_lLimitCoin));
    EXPECT_TRUE(warn._goTitle[0]->activeSelf());
    EXPECT_FALSE(warn._goTitle[1]->activeSelf());
    // One code after two: the first row is used again and the second is kept but hidden. The list
    // does not shrink.
    PopupManager::_this->PopupLimitWarning(1, {1});
    EXPECT_EQ(warn._listLimitText.size(), 2u);
    EXPECT_TRUE(warn._listLimitText[0]->gameObject()->activeSelf());
    EXPECT_FALSE(warn._listLimitText[1]->gameObject()->activeSelf());
    EXPECT_TRUE(warn._goTitle[1]->activeSelf());
    EXPECT_FALSE(Shown("PopupCanvas")) << "the warning touches no canvas";
}

TEST_F(BattleInterfaceTest, ResultsFillTheLevelBarInRealTimeAndLeaveOnlyAfterTheSave) {
    StartBattle();
    // Gives the run some experience, since the level bar needs a gain in order to move.
    GameInfoManager::_this->_infoData._iAddExp = 50;
    PopupManager::_this->PopupFinish(false);
    PopupFinish& p = *PopupManager::_this->_scrPopupFinish;
    const float start = Width(p._imgExpBar);
    TimeManager::_this->Pause();  // a death stops the battle's time; the bar still fills
    Step(50);
    EXPECT_FLOAT_EQ(Width(p._imgExpBar), start) << "it waits 1 s first";
    // Together with the 50 frames before, this goes past the waiting time and into the fill,
    // although the battle's time is paused.
    Step(120);
    EXPECT_GT(Width(p._imgExpBar), start);
    // This tap comes while the save is still pending and must have no effect; the same tap after
    // the confirmation leaves the battle.
    Tap("PopupCanvas/PopupFinish/Result/BtnExit");
    EXPECT_NE(GameDataDefine::_eMode, Mode::MAIN_SCENE_INGAME) << "the save is not confirmed yet";
    ConfirmSaves();
    Tap("PopupCanvas/PopupFinish/Result/BtnExit");
    Step();
    EXPECT_EQ(GameDataDefine::_eMode, Mode::MAIN_SCENE_INGAME) << "a failed run skips the relic panel";
}

// Each drop of the run gets a slot from the template: equipment on its class frame without a
// count, a material with its count.
TEST_F(BattleInterfaceTest, TheResultsDropSlotsShowEachItem) {
    StartBattle();
    auto equip = std::make_shared<InGameData_Equip_Info>();
    equip->_strNo = "41010101";
    equip->_iClass = 2;
    GameInfoManager::_this->_infoData._listDropEquip = {equip};
    GameInfoManager::_this->_infoData._listDropMaterial = {InGameData_Mat_Info::Create("42001", 3)};
    PopupManager::_this->PopupFinish(true);
    PopupFinish& p = *PopupManager::_this->_scrPopupFinish;
    auto slots = p._rectContent->GetComponentsInChildren<PopupFinish_Item>();
    ASSERT_EQ(slots.size(), 2u);
    // Compares shared pointers, so the slot must hold the very equipment object of the run and not
    // an equal copy. Equipment comes before materials in the slot order.
    EXPECT_EQ(slots[0]->_data_Equip, equip);
    EXPECT_FALSE(slots[0]->_txtCount->gameObject()->activeSelf());
    EXPECT_TRUE(slots[1]->_txtCount->gameObject()->activeSelf());
    EXPECT_EQ(slots[1]->_txtCount->text(), "3");
    // The frame name ends in the equipment's class, here 2, and the material carries its count as
    // x3.
    EXPECT_EQ(p._listDropSlot, (std::vector<std::string>{"equip 41010101 bg_slot_class_2", "material 42001 x3"}));
    EXPECT_FALSE(TraceWith("results: drop slots equip 41010101 bg_slot_class_2, material 42001 x3").empty());
}

// The results warn only of what a limit refused: refused cash alone lists no gold, even when
// the account's gold already stands above its limit.
TEST_F(BattleInterfaceTest, TheResultsOverflowWarningListsOnlyWhatWasRefused) {
    StartBattle();
    // Gold stands 10 above its limit and cash exactly on it, but only cash has a refused amount. A
    // list built from the balances instead of the refused amounts would wrongly name gold.
    account->_inGameData_Normal._iGold = account->_lLimitCoin + 10;
    account->_inGameData_Normal._iCash = account->_iLimitJewel;
    GameInfoManager::_this->_infoData_ThrowOut._iAcquireCash = 5;
    const auto list = PopupFinish::ThrowOutList();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]._iType, RewardCode::Cash2);
    // Drops warnings recorded earlier, so that the single one expected below comes from the
    // results popup.
    services.warnings.clear();
    PopupManager::_this->PopupFinish(false);
    ASSERT_EQ(services.warnings.size(), 1u);
    EXPECT_EQ(services.warnings[0].codes, std::vector<int32_t>{1}) << "cash only, no gold";
}

// A level without a next step ends the fill on an empty bar; a level whose own XP is 1 is
// not such a level.
TEST_F(BattleInterfaceTest, TheResultsBarStopsOnlyAtALevelWithoutANextStep) {
    StartBattle();
    // Works on a copy of the level table, which is changed and then put back into the account as a
    // whole.
    std::vector<UserLvData> levels(account->_listUserLvData.begin(), account->_listUserLvData.end());
    ASSERT_EQ(levels.size(), 3u);
    // Level 2 takes a single point: the fill passes through it with 0 of 1 on the way to the top.
    levels[1].XP = 1;
    // The sums have to agree with the changed XP: level 2 now ends one point above the first
    // level.
    levels[1].Exp_Sum = levels[0].Exp_Sum + 1;
    account->_listUserLvData = levels;
    // The player starts exactly on the first level's sum. Of the 5 points gained, 1 completes
    // level 2 and 4 carry on into the last level.
    account->GetSaveGameData_UserLevel()._iUserExp = levels[0].Exp_Sum;
    GameInfoManager::_this->_infoData._iAddExp = 5;
    PopupManager::_this->PopupFinish(false);
    PopupFinish& p = *PopupManager::_this->_scrPopupFinish;
    // Long enough for the wait at the start and the fill through both levels.
    Step(60 * 3);
    EXPECT_EQ(p._txtLv->text(), std::to_string(levels[2].Level)) << "the fill went on past level 2";
}

// After a refusal the results offer two ways on: a retry that sends the same save again, and the
// lobby, which leaves without a confirmed save. The run file must survive the second way, since
// the save never arrived.
TEST_F(BattleInterfaceTest, ARefusedSaveOffersARetryAndTheLobbyAndKeepsTheRunFile) {
    StartBattle();
    account->SetAfootGameData();
    // Remembers the chapter stored in the run file. It must not be 0, because 0 is the value of a
    // cleared file and the last check would then prove nothing.
    const int32_t afoot = account->_saveLocalData_Battle->_iAfootChapter;
    ASSERT_NE(afoot, 0);
    // Requests are counted from here, so earlier ones do not matter: the end-of-run save is the
    // one at this index and a retry is the next.
    const std::size_t before = server.requests.size();
    PopupManager::_this->PopupFinish(false);
    ASSERT_EQ(server.requests.size(), before + 1);
    const std::string parts = server.TypesOf(before);
    // Takes the refusal callback out of the request before calling it, so it can fire only once
    // and does not depend on the request list, which a retry extends. The ASSERT leaves only this
    // lambda, not the whole test.
    auto refuse = [&](std::size_t i) {
        ASSERT_TRUE(server.requests[i].refused) << "the end-of-run save asks to hear of a refusal";
        std::exchange(server.requests[i].refused, nullptr)();
        Step();
    };
    refuse(before);
    EXPECT_TRUE(Shown("PopupCanvas/PopupFinish/SaveRefused"));
    Tap("PopupCanvas/PopupFinish/Result/BtnExit");
    EXPECT_NE(GameDataDefine::_eMode, Mode::MAIN_SCENE_INGAME) << "the exit still waits for a confirmed save";

    Tap("PopupCanvas/PopupFinish/SaveRefused/BtnRetry");
    ASSERT_EQ(server.requests.size(), before + 2);
    EXPECT_EQ(server.TypesOf(before + 1), parts) << "the retry sends the same parts";
    EXPECT_FALSE(Shown("PopupCanvas/PopupFinish/SaveRefused"));
    // A refused retry must bring the same panel back, so the player can try as often as needed.
    refuse(before + 1);
    EXPECT_TRUE(Shown("PopupCanvas/PopupFinish/SaveRefused"));

    Tap("PopupCanvas/PopupFinish/SaveRefused/BtnLobby");
    Step();
    EXPECT_EQ(GameDataDefine::_eMode, Mode::MAIN_SCENE_INGAME);
    EXPECT_EQ(account->_saveLocalData_Battle->_iAfootChapter, afoot) << "the run file waits for a confirmed save";
}

// The counterpart of the refused save: once the retry is confirmed, the panel goes, the run file
// is cleared and the ordinary exit works again.
TEST_F(BattleInterfaceTest, ASaveConfirmedAfterARetryClearsTheRunFileAndLetsTheExitGo) {
    StartBattle();
    account->SetAfootGameData();
    const std::size_t before = server.requests.size();
    PopupManager::_this->PopupFinish(false);
    std::exchange(server.requests[before].refused, nullptr)();
    Step();
    Tap("PopupCanvas/PopupFinish/SaveRefused/BtnRetry");
    ASSERT_EQ(server.requests.size(), before + 2);
    // Answers the second request, the retry, with success. The first one was already used up by
    // its refusal.
    std::exchange(server.requests[before + 1].completion, nullptr)(true);
    Step();
    EXPECT_FALSE(Shown("PopupCanvas/PopupFinish/SaveRefused"));
    EXPECT_EQ(account->_saveLocalData_Battle->_iAfootChapter, 0);
    Tap("PopupCanvas/PopupFinish/Result/BtnExit");
    Step();
    EXPECT_EQ(GameDataDefine::_eMode, Mode::MAIN_SCENE_INGAME);
}

// Failing in stage 5 means that stage 4 was the last one cleared, so the text shows 5 - 1 = 4. A
// failed run fills no reward slot and reserves no reward.
TEST_F(BattleInterfaceTest, ADailyDungeonFailedAtStageFiveShowsLevelFourAndNoRewards) {
    StartBattle();
    GameDataDefine::_eMode = Mode::CHALLENGE;
    GameDataDefine::_eChallengeMode = ChallengeMode::GOLD;
    StageManager::_this->SetStageNo(5);
    PopupManager::_this->PopupFinish(false);
    PopupFinish_Daily& p = *PopupManager::_this->_scrPopupFinish_Daily;
    EXPECT_EQ(p._txtDifficulty->text(), "4local0101");  // the key: no localisation loaded
    for (auto& slot : p._listSlot) EXPECT_FALSE(slot->gameObject()->activeSelf());
    // Exactly one of the two result objects is active; index 1 is the one for a failed run.
    EXPECT_FALSE(p._goResult[0]->activeSelf());
    EXPECT_TRUE(p._goResult[1]->activeSelf());
    EXPECT_TRUE(account->_listReservationAquireReward.empty());
}

// A grade's time must be beaten, not just reached. A clear at 60 s misses grade 4 with its limit
// of 60 and falls to grade 3, whose limit is 90.
TEST_F(BattleInterfaceTest, ATimeAttackClearedExactlyOnAGradesTimeEarnsTheNextSlowerGrade) {
    // The rows must be in the tables before the ModeDataManager is initialised from them further
    // down.
    tables->listTimeAttackGradeData = {{2, 1, 4, 60}, {2, 1, 3, 90}, {2, 1, 2, 120}};
    tables->listTimeAttackRewardData = {{2, 1, 3, 1, 11, "", 500}, {2, 1, 3, 2, 21, "", 5}};
    StartBattle();
    world->CreateObject("ModeDataManager")->AddComponent<ModeDataManager>()->Init(tables);
    GameDataDefine::_eMode = Mode::CHALLENGE;
    GameDataDefine::_eChallengeMode = ChallengeMode::TIME_ATTACK;
    GameDataDefine::_eDiffLevel = Challenge_Time_Attack_DifficultyLevel::NORMAL;
    GameInfoManager::_this->_fPlayTime = 60;
    UIManager::_this->SetTimer(60);
    auto& p = *PopupManager::_this->_scrPopupFinish_TimeAttack;
    // The popup is switched on and filled directly here, without going through PopupManager. The
    // arguments 2 and 1 match the first two columns of the rows above.
    p.gameObject()->SetActive(true);
    p.SetData(true, 2, 1);
    EXPECT_EQ(p._iGrade, 3);
    EXPECT_EQ(p._txtRank->text(), "A");
    EXPECT_EQ(p._txtClearTime->text(), "01:00.00");
    // The goal shown is the limit of the grade that was earned: 90 s reads 01:30.
    EXPECT_EQ(p._txtGoal->text(), "local0122   01:30");  // the key: no localisation loaded
    EXPECT_TRUE(p._listSlot[0]->gameObject()->activeSelf());
    EXPECT_TRUE(p._listSlot[1]->gameObject()->activeSelf());
    EXPECT_FALSE(p._listSlot[2]->gameObject()->activeSelf());
    // The two reward rows for grade 3 fill the first two slots, and each is reserved once for the
    // account.
    EXPECT_EQ(account->_listReservationAquireReward.size(), 2u);
    // The difficulty is static and would otherwise carry over into later tests.
    GameDataDefine::_eDiffLevel = Challenge_Time_Attack_DifficultyLevel::NONE;
}

}  // namespace
}  // namespace qm::test

namespace qm::test {
namespace {

// Adds a prepared revive offer to the interface fixture. It records each answer given to the
// caller and holds back the ad's callbacks, so a test decides when, or whether, an ad pays out.
class ReviveTest : public BattleInterfaceTest {
  protected:
    std::vector<bool> answers;
    std::vector<std::string> adCalls;  // "reason" of each ad asked for
    std::function<void()> adReward, adFail;

    // Sets the cash and the revive item's count, replaces the ad call and opens the offer. It can
    // be called several times in a test; answers and adCalls keep growing over those calls.
    void Offer(int64_t cash, int32_t water, bool bAd) {
        account->_inGameData_Normal._iCash = cash;
        MatPtr m = account->FindGameData_Inven_Mat("43001");
        // The inventory may have no row for this item yet. One is added with a count of 0 first,
        // so the count below can be set in the same way for both cases.
        if (!m) {
            m = InGameData_Mat_Info::Create("43001", 0);
            account->AddGameData_Inven_Mat(m);
        }
        m->_iCount = water;
        // The ad hook is static and captures this fixture, so it may be called only while the
        // fixture is alive. Each offer installs it anew.
        PopupRevive::_showAd = [this](std::function<void()> reward, std::function<void()> fail, int32_t reason) {
            adCalls.push_back(std::to_string(reason));
            adReward = std::move(reward);
            adFail = std::move(fail);
        };
        // The offer opens with the battle's time stopped, and its countdown is still expected to
        // run.
        TimeManager::_this->Pause();
        PopupManager::_this->PopupRevive([this](bool b) { answers.push_back(b); }, bAd);
    }
    PopupRevive& Popup() { return *PopupManager::_this->_scrPopupRevive; }
    // True while the run file records an open revive offer.
    bool Mark() { return account->GetSaveLocalData_Battle()->_bRevivePopup; }
    float X(platform::Graphic* g) { return g->rectTransform()->anchoredPosition().x; }
};

// The price is 30 cash, so 29 and 10 leave the cover on the cash button while 30 removes it. The
// item and ad buttons stand at -200 and 200 when both are offered, and one that is offered alone
// stands at 0.
TEST_F(ReviveTest, TheOfferLaysOutItsButtonsAndMarksTheRunFile) {
    StartBattle();
    struct Case {
        int64_t cash;
        int32_t water;
        bool bAd;
        bool cover, item, ad;
        float itemX, adX;
    };
    const Case cases[] = {
        {29, 0, true, true, false, true, -200, 0},   // ad only
        {10, 2, true, true, true, true, -200, 200},  // water and ad
        {30, 1, false, false, true, false, 0, 200},  // cash and water
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cash);
        Offer(c.cash, c.water, c.bAd);
        PopupRevive& p = Popup();
        EXPECT_TRUE(Mark());
        EXPECT_EQ(p._goNoTouch->activeSelf(), c.cover);
        EXPECT_EQ(p._imgItem->gameObject()->activeSelf(), c.item);
        EXPECT_EQ(p._imgBtnAd->gameObject()->activeSelf(), c.ad);
        if (c.item) {
            EXPECT_EQ(X(p._imgItem.get()), c.itemX);
            EXPECT_EQ(p._txtItemCount->text(), std::to_string(c.water));
        }
        // The position is checked even where the ad button is hidden: in the last case it sits at
        // 200 because the item is shown.
        EXPECT_EQ(X(p._imgBtnAd.get()), c.adX);
        EXPECT_EQ(p._txtSeconds->text(), "5");
        // Closes the popup so that the next case opens it afresh.
        p.gameObject()->SetActive(false);
    }
}

// Goes through the three ways to pay in one battle. The answers add up, so each successful way
// must raise their number by exactly one.
TEST_F(ReviveTest, CashItemAndAdReviveOnceAndClearTheMark) {
    StartBattle();
    Offer(29, 0, false);
    Tap("PopupCanvas/PopupRevive/BtnJewel/NoTouch");  // the cover takes the tap
    Tap("PopupCanvas/PopupRevive/BtnJewel");
    EXPECT_TRUE(answers.empty()) << "29 cash cannot pay";
    Popup().gameObject()->SetActive(false);

    // 30 is just enough. The spending is booked as a negative amount in the run's data, hence -30.
    Offer(30, 1, true);
    Tap("PopupCanvas/PopupRevive/BtnJewel");
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(GameInfoManager::_this->_infoData._iUseCash, -30);
    EXPECT_FALSE(Shown("PopupCanvas"));
    EXPECT_FALSE(Mark());

    Offer(0, 1, false);
    Tap("PopupCanvas/PopupRevive/BtnItem");
    EXPECT_EQ(account->FindGameData_Inven_Mat("43001")->_iCount, 0);
    EXPECT_EQ(answers.size(), 2u);

    // One ad revive is left. It is spent when the reward arrives, not when the ad is requested.
    account->_saveGameDataProgress->_iReviveAd = 1;
    Offer(0, 0, true);
    Tap("PopupCanvas/PopupRevive/BtnAd");
    ASSERT_EQ(adCalls, std::vector<std::string>{"7"});
    // The popup passes an empty failure callback, so nothing closes the offer when an ad does not
    // play.
    EXPECT_FALSE(adFail) << "a failed ad leaves the offer up";
    EXPECT_TRUE(Shown("PopupCanvas/PopupRevive"));
    EXPECT_EQ(answers.size(), 2u) << "nothing until the reward";
    adReward();
    EXPECT_EQ(answers.size(), 3u);
    EXPECT_EQ(account->_saveGameDataProgress->_iReviveAd, 0);
    EXPECT_TRUE(server.requests.empty()) << "a revive saves nothing to the server";
}

// The countdown starts at 5 s: after 4.5 s the offer is still up, after 5.5 s it has given way to
// the results. The caller gets no answer in that case, not even false, and the mark is cleared.
TEST_F(ReviveTest, TheCountdownGivesUpIntoTheResults) {
    StartBattle();
    Offer(100, 0, false);
    StepSeconds(4.5f);
    EXPECT_TRUE(Shown("PopupCanvas/PopupRevive"));
    StepSeconds(1.0f);
    EXPECT_FALSE(Shown("PopupCanvas/PopupRevive"));
    EXPECT_TRUE(Shown("PopupCanvas/PopupFinish"));
    EXPECT_EQ(PopupManager::_this->_listFinish, std::vector<bool>{false});
    EXPECT_FALSE(Mark());
    EXPECT_TRUE(answers.empty());
}

// An ad's reward that arrives after the countdown gave up brings nobody back, and the run's
// results are shown, credited and saved once whatever asks for them again.
TEST_F(ReviveTest, ALateAdRewardIsIgnoredAndTheResultsComeOnce) {
    StartBattle();
    account->_saveGameDataProgress->_iReviveAd = 1;
    Offer(0, 0, true);
    // Requests the ad but leaves its reward unanswered, so the countdown runs out while the ad is
    // still open.
    Tap("PopupCanvas/PopupRevive/BtnAd");
    ASSERT_TRUE(adReward);
    StepSeconds(5.5f);
    ASSERT_TRUE(Shown("PopupCanvas/PopupFinish"));
    // Gives the results time to credit and save, so the numbers taken next already contain the
    // run's takings.
    StepSeconds(1.0f);
    const size_t saves = server.requests.size();
    const int64_t gold = account->_inGameData_Normal._iGold;
    adReward();
    EXPECT_TRUE(answers.empty()) << "no revive behind the results";
    EXPECT_EQ(account->_saveGameDataProgress->_iReviveAd, 1) << "the ad count is not spent";
    // A second request for the results must change nothing: the list still has one entry, no
    // further save is sent and the gold stays as it was.
    PopupManager::_this->PopupFinish(false);  // a later death
    StepSeconds(1.0f);
    EXPECT_EQ(PopupManager::_this->_listFinish, std::vector<bool>{false});
    EXPECT_EQ(server.requests.size(), saves) << "one end-of-run save";
    EXPECT_EQ(account->_inGameData_Normal._iGold, gold) << "the takings are credited once";
}

}  // namespace
}  // namespace qm::test

namespace qm::test {
namespace {

// Before the first enemies the player picks one of three cards, a relic or one of two rewards. The
// battle stays paused until the pick and then goes on to create enemies.
TEST_F(BattleInterfaceTest, TheStartGiftDrawsOneCardPerGroupAndTheTakenCardPays) {
    // Each group is left with a single possible row, so the draw is predictable. Group 3 has two
    // rows, but the one paying 20 needs chapter 3 and only chapter 2 is cleared below, so the row
    // paying 10 must win.
    tables->listStartRewardData = {{1, 1, 0, 101, 1, 1, 1.0f, 0, 1},
                                   {1, 2, 11, 0, 100, 1, 1.0f, 0, 0},
                                   {1, 3, 21, 0, 20, 3, 1.0f, 0, 0},
                                   {1, 3, 21, 0, 10, 1, 1.0f, 0, 0}};
    RelicData relic;
    relic.No = "101";
    relic.Rank = 1;
    tables->listRelicData.push_back(relic);
    // Has to be set before the battle starts, because the gift is drawn from the rows unlocked by
    // then.
    account->GetSaveGameData_Progress()->_iFinalClearChapter = 2;
    StartBattle();
    ASSERT_TRUE(StepUntil([&] { return Shown("PopupCanvas/PopupStartReward"); }));
    auto& p = *PopupManager::_this->_scrPopupStartReward;
    EXPECT_TRUE(TimeManager::_this->IsPause());
    // The relic is optional and is read on the next line, so the test must stop if none was drawn.
    ASSERT_TRUE(p._relic.has_value());
    EXPECT_EQ(p._relic->No, "101");
    EXPECT_EQ(p._rewards[0], RewardListData::Create(11, "0", 100));
    EXPECT_EQ(p._rewards[1], RewardListData::Create(21, "0", 10)) << "the chapter-3 row is not unlocked";
    EXPECT_EQ(p._listRelic[0]->_data.No, "101") << "the relic's full card";
    EXPECT_TRUE(p._listRelic[0]->_bRelic);
    EXPECT_FALSE(p._listRelic[1]->_bRelic);
    EXPECT_EQ(p._listRelic[1]->_rewardData, p._rewards[0]) << "a reward card";
    EXPECT_TRUE(p._listRelic[1]->_txtInfo2->gameObject()->activeSelf());
    const float gold = GameInfoManager::_this->_infoData._fDropGold;
    // Card1 is the second card and carries the first reward, so the tap must raise the run's gold.
    Tap("PopupCanvas/PopupStartReward/Card1");
    EXPECT_GT(GameInfoManager::_this->_infoData._fDropGold, gold);
    EXPECT_FALSE(Shown("PopupCanvas"));
    EXPECT_FALSE(TimeManager::_this->IsPause());
    EXPECT_TRUE(StepUntil([&] { return Enemies().GetCreatedEnemyCount() > 0; }));
}

}  // namespace
}  // namespace qm::test

namespace qm::test {
namespace {

// Three turns with three offers each use nine of the ten rows. With only one row to spare, a draw
// that allowed repeats would hardly go unnoticed.
TEST_F(BattleInterfaceTest, ADailyPickOffersNineDifferentRelicsOverThreeTurns) {
    for (int no = 101; no <= 110; ++no) {
        RelicData relic;
        relic.No = std::to_string(no);
        relic.Own_Limit = 1;
        tables->listRelicData.push_back(relic);
        tables->listDailyDungeonRelicData.push_back({4, 1, relic.No, 1, 0, 1.0f, 0});
    }
    StartBattle();
    // Created only after the rows were added, since Init takes the tables in their current state.
    world->CreateObject("ModeDataManager")->AddComponent<ModeDataManager>()->Init(tables);
    GameDataDefine::_eMode = Mode::CHALLENGE;
    GameDataDefine::_eChallengeMode = ChallengeMode::GOLD;
    bool finished = false;
    PopupManager::_this->PopupStartRewardTimeAttack([&] { finished = true; });
    auto& p = *PopupManager::_this->_scrPopupStartReward_TimeAttack;
    EXPECT_TRUE(TimeManager::_this->IsPause());
    for (int turn = 0; turn < 3; ++turn) {
        EXPECT_TRUE(p._listFocusEffect[turn]->activeSelf()) << turn;
        // Takes a different card each turn: the first, then the second, then the third. The tap
        // also moves the focus on to the next turn.
        Tap(("PopupCanvas/PopupStartReward_TimeAttack/Offer" + std::to_string(turn)).c_str());
        EXPECT_TRUE(p._listSelectEffect[turn]->activeSelf()) << turn;
    }
    // Sorts a copy, because std::unique compares only neighbours. If it returns the end, no row
    // was offered twice.
    std::vector<std::string> offered = p._listOffered;
    std::sort(offered.begin(), offered.end());
    EXPECT_EQ(offered.size(), 9u);
    EXPECT_EQ(std::unique(offered.begin(), offered.end()), offered.end()) << "nine different rows";
    EXPECT_TRUE(finished);
    EXPECT_FALSE(Shown("PopupCanvas"));
    EXPECT_FALSE(TimeManager::_this->IsPause());
}

}  // namespace
}  // namespace qm::test

namespace qm::test {
namespace {

// The relic offer's choice plays the acquire effect at the player, a vampire kill heals with the
// heal effect and a number in the heal colour, the room-start heal of an equipment option shows
// its number, and the developer room switch brings the drone along.
TEST_F(BattleInterfaceTest, HealsAndTheRelicChoiceShowTheirEffectsAndNumbers) {
    RelicData vampire;
    vampire.No = "117";
    vampire.Rank = 1;
    vampire.Own_Limit = 3;
    tables->listRelicData.push_back(vampire);
    StartBattle();
    Player* player = PlayerManager::_this->GetPlayer();
    ASSERT_NE(player, nullptr);
    ASSERT_NE(EffectManager::_this->GetAcquireRelicEffect(), nullptr);
    const RelicData* row = RelicDataManager::_this->FindRelic("117");
    ASSERT_NE(row, nullptr);
    RelicManager::_this->_listRelicDataClone.push_back(*row);  // the lookups were filled after the manager woke
    PopupRelicAcquire& offer = *PopupRelicAcquire::_this;
    // The offer is opened by hand and made to accept touches before a relic is chosen, as the
    // order of these calls matters for a pick.
    offer.gameObject()->SetActive(true);
    offer.PossibleTouch();
    offer.AcquireRelic(*row);  // a card's tap
    EXPECT_FALSE(TraceWith("effect: relic acquired, played at the player").empty());
    EXPECT_TRUE(EffectManager::_this->GetAcquireRelicEffect()->gameObject()->activeSelf());
    ASSERT_TRUE(RelicManager::_this->IsRelic(RelicTemper::VAMPIRE));

    auto* texts = TextEffectManager::_this.get();
    ASSERT_NE(texts, nullptr);
    // Half health leaves room for the heal, so the gain can be measured.
    player->SetHp(player->GetHpMax() / 2);
    const int32_t before = player->GetCurrentHp();
    RelicManager::_this->WhenEnemyDeadSkillOrDrone(nullptr);  // a skill kill
    EXPECT_GT(player->GetCurrentHp(), before);
    ASSERT_FALSE(texts->_listShown.empty());
    // The number shown is the health really gained, not a nominal amount.
    EXPECT_EQ(texts->_listShown.back().text, std::to_string(player->GetCurrentHp() - before));
    EXPECT_EQ(texts->_listShown.back().color, GameDataDefine::_gColorHeal);
    EXPECT_TRUE(EffectManager::_this->GetAcquireRelicEffect_Heal()->gameObject()->activeSelf());
    EXPECT_EQ(TraceWith("effect: the kill heal").size(), 1u);

    // Gives the player a heal of 0.1 at the start of a room. Its number appears in the energy
    // colour, unlike the kill heal above.
    EpicOptionManager::_this->_fHealStageUp = 0.1f;
    Rooms().StartStage(false);
    ASSERT_FALSE(texts->_listShown.empty());
    EXPECT_EQ(texts->_listShown.back().color, GameDataDefine::_gColorEnergy);
    EXPECT_FALSE(TraceWith("effect: room-start heal").empty());

    // Runs only if the player has a drone. It is switched off first, so that only the room change
    // can make it active again.
    if (Drone* drone = PlayerManager::_this->GetDrone()) {
        drone->gameObject()->SetActive(false);
        Rooms().MapChange(false);
        EXPECT_TRUE(drone->gameObject()->activeSelf()) << "the drone comes along";
    }
}

// The icons are grouped by kind: three acquired relics of two kinds give two icons. A count is
// written only from two on, so the single BLOOD_REVIVE has an empty text.
TEST_F(BattleInterfaceTest, ThePauseListsTheAcquiredKindsWithCountsAndHidesHomeInTheTutorial) {
    StartBattle();
    RelicManager::_this->_listAcquireRelicTemper = {RelicTemper::EXTRA_LIFE, RelicTemper::EXTRA_LIFE,
                                                   RelicTemper::BLOOD_REVIVE};
    GameDataDefine::_eMode = Mode::TUTORIAL_BATTLE;
    PopupManager::_this->PopupPause();
    auto& pause = *PopupManager::_this->_scrPopupPause;
    ASSERT_EQ(pause._listRelicIcon.size(), 2u);
    EXPECT_EQ(pause._listRelicIcon[0]->_txtName->text(), "2");
    EXPECT_EQ(pause._listRelicIcon[1]->_txtName->text(), "");
    EXPECT_EQ(pause._listRelicIcon[0]->_data.Type_enum, RelicTemper::EXTRA_LIFE);
    EXPECT_FALSE(Shown("PopupCanvas/PopupPause/BtnHome"));
    // A tap on an icon opens the relic's information, whose card shows that relic.
    pause._listRelicIcon[1]->PointClick();
    ASSERT_TRUE(Shown("PopupCanvas/PopupRelicInfomation"));
    auto& info = *PopupManager::_this->_scrRelicInfomation;
    EXPECT_EQ(info._relic->_data.Type_enum, RelicTemper::BLOOD_REVIVE);
    EXPECT_FALSE(TraceWith("popup: relic information").empty());
    // Closing the information must lead back to the pause popup below it, not to the battle.
    info.Exit();
    EXPECT_TRUE(Shown("PopupCanvas/PopupPause"));
    // The description overlay leaves the canvas as it found it.
    PopupManager::_this->PopupRelicDesc("desc", true);
    EXPECT_EQ(PopupManager::_this->_scrPopupRelicDesc->_txtDesc->text(), "desc");
    PopupManager::_this->PopupRelicDesc("desc", false);
    EXPECT_TRUE(Shown("PopupCanvas")) << "the pause still holds the canvas";
    Tap("PopupCanvas/PopupPause/BtnContinue");
    // With no relics left, the reopened pause keeps its two icons for later use and only hides
    // them.
    RelicManager::_this->_listAcquireRelicTemper.clear();
    PopupManager::_this->PopupPause();
    EXPECT_EQ(pause._listRelicIcon.size(), 2u) << "icons are kept";
    EXPECT_FALSE(pause._listRelicIcon[0]->gameObject()->activeSelf());
    // Puts the static mode back from the tutorial to the normal battle.
    GameDataDefine::_eMode = Mode::GAME_SCENE;
}

}  // namespace
}  // namespace qm::test
