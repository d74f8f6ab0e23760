// NPC popups: the store's purchases from the run's balance with the account's behind it, the
// devil's free relic, the tomb raider's trade, the ad NPC's offer and reward, the first-meeting
// tutorial, and which exit opens the gate or hands over to the ad NPC.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "abilities/RelicManager.hpp"
#include "battle/BattleTestSupport.hpp"
#include "battle/CharacterManager.hpp"
#include "battle/Gate.hpp"
#include "battle_ui/PopupManager.hpp"
#include "battle_ui/PopupNpc_Ad.hpp"
#include "battle_ui/PopupNpc_Devil.hpp"
#include "battle_ui/PopupNpc_Store.hpp"
#include "battle_ui/PopupNpc_Store_Btn.hpp"
#include "battle_ui/PopupNpc_Tomb_Raider.hpp"
#include "battle_ui/TutorialManager.hpp"
#include "content/abilities/Register.hpp"
#include "content/battle/NpcPopupContent.hpp"
#include "content/foundation/Register.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/ui/KeyCode.hpp"
#include "foundation/core/BackBtnManager.hpp"
#include "foundation/lookups/NpcDataManager.hpp"
#include "foundation/tables/JsonDataManager.hpp"
#include "progress/GameInfoManager.hpp"
#include "progress/SaveGameData.hpp"
#include "progress/SaveLocalData.hpp"
#include "progress/SaveRecordJson.hpp"
#include "platform/io/Json.hpp"
#include "platform/io/Files.hpp"

namespace qm::test {
namespace {

// The fixture sets up a running battle with the relic rows and popup templates in place before
// StartBattle, then neutralises what could disturb a popup test: no ad chance, no ad allowance,
// and four first meetings already done. A test that wants one of these turns it back on for
// itself. Popups are opened through PopupManager, driven by taps or direct calls, and judged by
// the object tree, the held relics and the gate.
class NpcPopupTest : public BattleTest {
  protected:
    void SetUp() override {
        BattleTest::SetUp();
        const char* dir = std::getenv("QM_CONTENT_DIR");
        // Adjacent literals join at compile time, so the fallback is the source tree's content
        // directory. The path has to be set before the JsonDataManager is added, because its load
        // result is checked right after that with no frame in between.
        world->app().dataPath = dir ? dir : QM_SOURCE_DIR "/content";
        auto* packaged = world->CreateObject("JsonDataManager")->AddComponent<JsonDataManager>();
        // A fatal failure in SetUp keeps googletest from running the test body, so missing content
        // reports the load error instead of a crash on the next line.
        ASSERT_TRUE(packaged->IsLoaded()) << packaged->GetLoadError();
        // Just the relic rows come from the packaged content; the other tables stay as the base
        // fixture filled them.
        tables->listRelicData = packaged->GetJsonData()->listRelicData;
        content::foundation::Register(*world);
        content::abilities::Register(*world);  // the relic card
        content::battle::RegisterNpcPopupTemplates(*world);
        StartBattle();
        // An empty chance list and an allowance of zero keep the ad NPC from following an exit.
        // The devil test fills in both to bring it back.
        CharacterManager::_this->_listADChanceData.clear();
        Progress()._iStageFinishAd = 0;
        // The first meetings are done unless a test says otherwise.
        for (TUTORIAL_TYPE t : {TUTORIAL_TYPE::NPC_Store, TUTORIAL_TYPE::NPC_Devil, TUTORIAL_TYPE::NPC_Doctor,
                                TUTORIAL_TYPE::NPC_Tomb})
            Progress()._listTutorial.at(static_cast<std::size_t>(t) - 1) = 1;
        Step();
    }
    SaveGameData_Progress& Progress() { return *account->GetSaveGameData_Progress(); }
    PopupManager& Popups() { return *PopupManager::_this; }
    RelicManager& Relics() { return *RelicManager::_this; }
    GameInfoManager& Run() { return *GameInfoManager::_this; }
    // A popup under a switched-off canvas counts as hidden even if its own flag is on, and so does
    // a path that finds nothing.
    bool Shown(const char* path) {
        auto* go = world->Find(path);
        return go && go->activeInHierarchy();
    }
    // The tap is only queued; the frame after it lets the UI take it, so callers can check the
    // result at once.
    void Tap(const std::string& path) {
        world->Get<platform::InputQueue>().Tap(path);
        Step();
    }
    // A room without a gate reads as closed, which also keeps the second call off a null pointer.
    bool GateOpen() { return Rooms().GetGate() && Rooms().GetGate()->IsGateOn(); }
    const RelicData* Relic(const std::string& no) {
        for (const RelicData& r : Relics().GetRelicList())
            if (r.No == no) return &r;
        return nullptr;
    }
    // A number with no relic row gives -1, so a check for 0 copies passes only when the relic is
    // known and not held.
    int Held(const std::string& no) {
        const RelicData* r = Relic(no);
        return r ? Relics().GetRelicCount(r->Type_enum) : -1;
    }
    // In the store test cost type 10 is paid in gold and 20 in cash, while 30 is refused. Chapter
    // and chance are fixed at 1 since the tests hand their wares straight to the popup.
    static StoreRewardData Ware(int type, const char* no, int qty, int costType, int cost) {
        StoreRewardData s;
        s.Chapter_No = 1, s.Chance = 1, s.Reward_Type = type, s.Reward_No = no, s.Reward_Qty = qty;
        s.Cost_Type = costType, s.Cost_Qty = cost;
        return s;
    }
};

// Three wares cover the three outcomes: one affordable in gold, one priced in cash nobody holds,
// and one with a cost type the store does not sell for. The steps build on each other, as the gold
// spent on the first offer is still counted in the later balance checks.
TEST_F(NpcPopupTest, TheStorePaysFromTheRunWithTheAccountBehindItAndLeavesThroughTheGate) {
    account->GetInGameData_Normal()._iGold = 50;
    account->GetInGameData_Normal()._iCash = 0;
    Run()._infoData._fDropGold = 60;
    const StoreRewardData mat = Ware(42, "42001", 5, 10, 100), gear = Ware(41, "41010101", 1, 20, 40),
                          odd = Ware(42, "42002", 1, 30, 1);
    // The wares are passed by address, so they are locals that live until the test ends.
    Popups().PopupNPC_Store({&mat, &gear, &odd});
    ASSERT_TRUE(Shown("NpcCanvas/PopupNpc_Store"));
    PopupNpc_Store& store = *Popups()._scrPopupNpc_Store;
    // The store shows both purses together: 50 on the account plus 60 dropped in the run.
    EXPECT_EQ(store._txtGold->text(), "110");
    EXPECT_EQ(store._scrBtn[0]->_txtSub->text(), "x5");
    EXPECT_EQ(store._scrBtn[1]->_txtSub->text(), "Lv01");

    Tap("NpcCanvas/PopupNpc_Store/Offer0");
    ASSERT_TRUE(Shown("WarningCanvas/PopupNormal/BtnYesNo")) << "the purchase question";
    Tap("WarningCanvas/PopupNormal/BtnYesNo/BtnYes");
    // The price of 100 is charged to the run alone: 60 - 100 = -40. The account keeps its 50, so
    // the store shows 50 - 40 = 10, and the player can spend the account's gold without it being
    // touched here.
    EXPECT_EQ(Run().GetTotalGold(), -40) << "the run's gold may go below zero";
    EXPECT_EQ(store._txtGold->text(), "10");
    EXPECT_TRUE(store._scrBtn[0]->IsSoldOut());
    EXPECT_FALSE(store._scrBtn[0]->_btn->interactable());
    Tap("NpcCanvas/PopupNpc_Store/Offer0");
    EXPECT_FALSE(Shown("WarningCanvas/PopupNormal")) << "a sold-out offer takes no tap";

    Tap("NpcCanvas/PopupNpc_Store/Offer1");  // 40 cash, none held
    // The question and the refusal share one popup and differ in the button group shown, so the
    // group is what tells them apart.
    ASSERT_TRUE(Shown("WarningCanvas/PopupNormal/BtnOkGroup")) << "not enough cash";
    Tap("WarningCanvas/PopupNormal/BtnOkGroup/BtnOk");
    EXPECT_FALSE(store._scrBtn[1]->IsSoldOut());
    EXPECT_EQ(Run().GetTotalCash(), 0);
    store._scrBtn[2]->Click();  // neither gold nor cash: not for sale
    EXPECT_FALSE(Shown("WarningCanvas/PopupNormal"));
    // A purchase confirmed after the balance fell away buys nothing.
    Run()._infoData._fDropGold = 0;
    // The second offer is still unsold, so it is given a gold price and reused. Calling ActionYes
    // directly stands for a Yes that arrives late: the run is at 0 - 100 and the account at 50,
    // which makes -50 against a price of 100.
    store._scrBtn[1]->_data = Ware(42, "42003", 1, 10, 100);
    store._scrBtn[1]->ActionYes();
    EXPECT_FALSE(store._scrBtn[1]->IsSoldOut());
    // Used gold is kept as a negative number. It still holds just the first purchase, which shows
    // that the refused one charged nothing.
    EXPECT_EQ(Run().GetUsedGold(), -100);

    EXPECT_FALSE(GateOpen());
    Tap("NpcCanvas/PopupNpc_Store/BtnExit");
    EXPECT_FALSE(Shown("NpcCanvas"));
    EXPECT_FALSE(Popups().IsUsePopupCanvasNpc());
    EXPECT_TRUE(GateOpen()) << "no ad allowance left: the gate opens";
    EXPECT_EQ(Popups()._iNpcAdCount, 0);
}

// The gate must stay shut between the devil and the ad NPC and open when the last popup closes.
TEST_F(NpcPopupTest, TheDevilGivesTheTappedRelicForFreeAndTheAdNpcMayFollow) {
    const RelicData* a = Relic("150");
    const RelicData* b = Relic("151");
    ASSERT_TRUE(a && b);
    // Both conditions are needed for the ad NPC to follow: allowance left, and a chance row for
    // the current mode, here with a chance of 1.0 so that no luck is involved.
    Progress()._iStageFinishAd = 1;
    CharacterManager::_this->_listADChanceData = {{GameDataDefine::GetModeNo(), 1, 1.0f}};
    Popups().PopupNPC_Devil(a, b);
    ASSERT_TRUE(Shown("NpcCanvas/PopupNpc_Devil"));
    const int64_t gold = account->GetTotalGold();
    // Cards count from zero in the order of the arguments, so Card1 is relic 151.
    Tap("NpcCanvas/PopupNpc_Devil/Card1");
    EXPECT_EQ(Held("151"), 1);
    EXPECT_EQ(Held("150"), 0);
    EXPECT_EQ(account->GetTotalGold(), gold);
    EXPECT_FALSE(Shown("NpcCanvas/PopupNpc_Devil"));
    EXPECT_TRUE(Shown("NpcCanvas/PopupNpc_Ad")) << "a sure ad chance with the allowance left";
    EXPECT_FALSE(GateOpen()) << "the gate waits for the last popup";
    Tap("NpcCanvas/PopupNpc_Ad/BtnExit");
    EXPECT_TRUE(GateOpen());
    EXPECT_FALSE(Popups().IsUsePopupCanvasNpc());
    EXPECT_EQ(Progress()._iStageFinishAd, 1) << "an ad not watched costs nothing";
}

// The first half declines a trade and then accepts one; the second half reopens the same popup and
// leaves it from the confirmation.
TEST_F(NpcPopupTest, TheTombRaiderTradesEveryCopyForTheRewardAtItsLevelAndTheBackKeyLeavesWithoutATrade) {
    Relics().AcquireRelicMulti("150", 3);
    Relics().AcquireRelic("151");
    ASSERT_EQ(Held("150"), 3);
    const RelicData* reward = Relic("160");
    ASSERT_NE(reward, nullptr);
    // The second argument is the reward's level, which ends up as the number of copies held: three
    // copies of 150 go and two of 160 come.
    Popups().PopupNPC_TombRaider(reward, 2);
    PopupNpc_Tomb_Raider& tomb = *Popups()._scrPopupNpc_TombRaider;
    ASSERT_GE(tomb._listRelicIcon.size(), 2u) << "one icon per owned kind";
    EXPECT_FALSE(tomb._goPopup->activeSelf());
    // The declined trade can use whichever icon comes first. The accepted one below names relic
    // 150, because the counts checked afterwards depend on it.
    const RelicData traded = tomb._listRelicIcon[0]->_data;
    tomb.ClickBtn(traded);
    EXPECT_TRUE(tomb._goPopup->activeSelf());
    tomb.TradeNo();
    EXPECT_TRUE(Shown("NpcCanvas/PopupNpc_Tomb_Raider")) << "declining keeps the popup";
    tomb.ClickBtn(*Relic("150"));
    Tap("NpcCanvas/PopupNpc_Tomb_Raider/Confirm/BtnYes");
    EXPECT_EQ(Held("150"), 0);
    EXPECT_EQ(Held("160"), 2);
    EXPECT_EQ(Held("151"), 1);
    EXPECT_TRUE(GateOpen());

    // The next tomb raider: the back key in the confirmation leaves the whole popup.
    Rooms().GetGate()->_anim->SetEnabled(false);
    world->CreateObject("BackBtnManager")->AddComponent<BackBtnManager>()->Init_InGame();
    StepSeconds(0.4f);  // the back key answers once its start-up delay is over
    Popups().PopupNPC_TombRaider(reward, 1);
    tomb.ClickBtn(*Relic("151"));
    world->Get<platform::InputQueue>().PressKey(platform::KeyCode::Escape);
    Step(2);
    EXPECT_FALSE(Shown("NpcCanvas/PopupNpc_Tomb_Raider"));
    EXPECT_EQ(Held("151"), 1) << "no trade";
    EXPECT_TRUE(GateOpen());
}

// The row's relic is offered while fewer than Own_Limit copies are held. The allowance drops when
// the reward is given, not when the ad is opened.
TEST_F(NpcPopupTest, TheAdNpcOffersItsRowsRelicUnderTheLimitElseTheFallbackAndAWatchedAdGivesIt) {
    ADRewardData row;
    row.Relic_No = "150", row.Unlock_Chapter = 1, row.Chance = 1, row.Own_Limit = 1, row.Relic_Type = 1;
    tables->listADRewardData = {row};
    // The manager is initialised again so that it works from the row just put into the tables.
    NpcDataManager::_this->Init(tables);
    Progress()._iStageFinishAd = 2;
    Popups().PopupNPC_Ad();
    PopupNpc_Ad& ad = *Popups()._scrPopupNpc_Ad;
    EXPECT_EQ(ad._data.No, "150");
    int shown = 0;
    // This stub plays a watched ad by calling the reward at once, so the tap below already sees
    // the relic given. _showAd is static and the stub refers to a local counter; the one set later
    // captures nothing.
    PopupNpc_Ad::_showAd = [&](std::function<void()> reward, std::function<void()>, int32_t reason) {
        ++shown;
        EXPECT_EQ(reason, 6);
        reward();
    };
    Tap("NpcCanvas/PopupNpc_Ad/BtnAd");
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(Held("150"), 1);
    EXPECT_EQ(Progress()._iStageFinishAd, 1);
    EXPECT_FALSE(Shown("NpcCanvas/PopupNpc_Ad"));
    EXPECT_TRUE(GateOpen());
    {  // the run file on the device holds the relic the ad gave
        auto text = world->Get<platform::PersistentFiles>().ReadAllText(kFileLocalBattle);
        ASSERT_TRUE(text);
        SaveLocalData_Battle run;
        ASSERT_TRUE(platform::FromJsonText(*text, run, nullptr));
        // The run file lists relics by type, not by number, and relic 150 appears there as
        // EXP_POTION, one entry for the one copy.
        EXPECT_EQ(std::count(run._listAcquireRelic.begin(), run._listAcquireRelic.end(), RelicTemper::EXP_POTION), 1);
    }

    Popups().PopupNPC_Ad();  // the limit of one is held now
    // One copy held meets the limit of 1, so the row drops out and the fallback relic 101 is
    // offered.
    EXPECT_EQ(ad._data.No, "101");
    PopupNpc_Ad::_showAd = [](std::function<void()>, std::function<void()>, int32_t) {};  // closed early
    Tap("NpcCanvas/PopupNpc_Ad/BtnAd");
    EXPECT_TRUE(Shown("NpcCanvas/PopupNpc_Ad")) << "no reward: the offer stays open";
    EXPECT_EQ(Progress()._iStageFinishAd, 1);
}

TEST_F(NpcPopupTest, TheFirstMeetingRunsItsTutorialStepOnceAndSavesIt) {
    // Tutorial values count from 1 and the list from 0, so NPC_Store, value 17, sits at index 16.
    // Here -1 marks it as not yet done, against the 1 written by SetUp.
    Progress()._listTutorial.at(static_cast<std::size_t>(TUTORIAL_TYPE::NPC_Store) - 1) = -1;
    TutorialManager& tutorial = *TutorialManager::_this;
    tutorial._listData = {{17, {"the store"}}};
    const StoreRewardData mat = Ware(42, "42001", 1, 10, 1);
    Popups().PopupNPC_Store({&mat});
    StepSeconds(0.1f);
    EXPECT_FALSE(tutorial._bPlay);
    // 0.1 s plus 0.15 s makes 0.25 s, just past the 0.2 s delay, while the first check at 0.1 s is
    // still before it.
    StepSeconds(0.15f);
    ASSERT_TRUE(tutorial._bPlay) << "0.2 s after the fill";
    EXPECT_EQ(tutorial._eTutorialType, TUTORIAL_TYPE::NPC_Store);
    EXPECT_TRUE(Shown("TutorialCanvas/PopupTutorial/BgDown"));
    // A step ignores taps during its first second, so the skip has to wait that long.
    StepSeconds(1.1f);
    Tap("TutorialCanvas/PopupTutorial/BtnSkip");
    EXPECT_FALSE(tutorial._bPlay);
    EXPECT_TRUE(account->IsTutorial(TUTORIAL_TYPE::NPC_Store));
    EXPECT_TRUE(Shown("NpcCanvas/PopupNpc_Store")) << "the store stays open";
    Tap("NpcCanvas/PopupNpc_Store/BtnExit");

    Popups().PopupNPC_Store({&mat});
    // Half a second is well beyond the 0.2 s delay, so a step that has not started by now was held
    // back by the saved flag.
    StepSeconds(0.5f);
    EXPECT_FALSE(tutorial._bPlay) << "the second meeting shows no step";
}

}  // namespace
}  // namespace qm::test
