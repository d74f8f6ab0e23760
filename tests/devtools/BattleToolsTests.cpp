// The enemy test scene's panel in a TEST_MODE battle (the list, the search, spawning with edited
// values, the player's stats, map changes and the time scale it owns), the HUD's developer stat
// panel, and the boss reward cards (leaving grants once, whatever the back key does).
#include <gtest/gtest.h>

#include <cstdlib>

#include "abilities/RelicManager.hpp"
#include "abilities/SkillManager.hpp"
#include "battle/BattleTestSupport.hpp"
#include "battle/Player.hpp"
#include "battle/PlayerStat.hpp"
#include "battle/Stage.hpp"
#include "battle_ui/UIManager.hpp"
#include "content/devtools/EnemyTestSceneContent.hpp"
#include "devtools/EnemyTestScene.hpp"
#include "devtools/PopupNpc_Boss.hpp"
#include "foundation/core/BackBtnManager.hpp"
#include "foundation/core/CoroutineManager.hpp"
#include "foundation/core/TimeManager.hpp"
#include "foundation/tables/JsonDataManager.hpp"
#include "platform/ui/InputQueue.hpp"
#include "platform/ui/KeyCode.hpp"
#include "progress/GameInfoManager.hpp"

namespace qm::test {
namespace {

// Fixture for a running TEST_MODE battle with the settings panel attached. Enemy 1001, with 120 HP
// and 12 attack, is the row whose numbers the tests expect to find in the panel's fields.
class DevBattleTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        // The mode is set before StartBattle, so that the battle starts as a test room, which
        // spawns no enemies of its own.
        GameDataDefine::_eMode = Mode::TEST_MODE;
        EnemyData slime;
        slime.No = 1001, slime.Name = "slime", slime.HP = 120, slime.At = 12, slime.Move_Speed = 1;
        EnemyData boss = slime;
        boss.No = kBoss, boss.HP = 900, boss.At = 30;
        tables->listEnemyData = {slime, boss};
        const char* dir = std::getenv("QM_CONTENT_DIR");
        world->app().dataPath = dir ? dir : QM_SOURCE_DIR "/content";
        auto* packaged = world->CreateObject("JsonDataManager")->AddComponent<JsonDataManager>();
        ASSERT_TRUE(packaged->IsLoaded()) << packaged->GetLoadError();
        // The relic rows come from the packaged data, since the boss cards grant relic 101 and the
        // stat panel browses relics by name.
        tables->listRelicData = packaged->GetJsonData()->listRelicData;
        content::devtools::RegisterDevToolTemplates(*world);
        StartBattle();
        scene = content::devtools::AddEnemyTestTools(*world);
        Step();
        ui = scene->_scrSettingUI.get();
        ASSERT_TRUE(ui);
        // Set-up ends only when the stage has started, so the tests count enemies and change maps
        // from a settled state.
        ASSERT_TRUE(StepUntil([&] { return Rooms()._bStageStart; }));
    }
    float Scale() const { return world->time().timeScale; }
    // A room without a gate counts as closed.
    bool GateOpen() { return Rooms().GetGate() && Rooms().GetGate()->IsGateOn(); }
    // Setting the text is enough to run the search: the tests read the list straight afterwards,
    // without a step.
    void Type(const platform::Ref<platform::InputField>& field, const std::string& text) { field->SetText(text); }
    // Slots that the search filters out stay in _listSlot and are only inactive, so this gathers
    // the names of the active ones in list order.
    std::vector<std::string> Shown() {
        std::vector<std::string> out;
        for (const auto& ref : ui->_listSlot)
            if (ref && ref->gameObject()->activeSelf()) out.push_back(ref->_textName->text());
        return out;
    }
    EnemyTestScene* scene = nullptr;
    EnemyTestSettingUI* ui = nullptr;
};

TEST_F(DevBattleTest, PanelListsEveryTemplateOnceSearchesAnyCaseAndSpawnsWithEditedValues) {
    EXPECT_TRUE(Alive().empty()) << "a test room spawns nothing";
    scene->BtnSettingUI();
    EXPECT_TRUE(EnemyTestScene::IsSettingUIOpen());
    EXPECT_EQ(Scale(), 0);
    // The panel is closed and opened again so that slots added anew at each opening would show as
    // duplicates in the size check.
    ui->BtnExit();
    scene->BtnSettingUI();
    const auto& prefs = EnemyDataManager::_this->_listEnemyPref;
    // The sizes must agree before the loop, which uses one index for both lists.
    ASSERT_EQ(ui->_listSlot.size(), prefs.size());
    for (std::size_t i = 0; i < prefs.size(); ++i) {
        EXPECT_EQ(ui->_listSlot[i]->_iNo, prefs[i]._iEnemyNo);
        EXPECT_EQ(ui->_listSlot[i]->_textName->text(), prefs[i]._strTemplate);
    }
    EXPECT_FALSE(ui->_slot->gameObject()->activeSelf());

    // The names are spelled Enemy_1001, so neither the upper-case nor the lower-case search
    // matches them letter for letter.
    Type(ui->_ifSearch, "ENEMY_100");
    const auto upper = Shown();
    Type(ui->_ifSearch, "enemy_100");
    EXPECT_EQ(Shown(), upper);
    EXPECT_EQ(upper.size(), 9u);  // Enemy_1001 .. Enemy_1009
    Type(ui->_ifSearch, "");
    EXPECT_EQ(Shown().size(), prefs.size());

    ui->BtnShowEnemyList();
    EXPECT_TRUE(ui->_goSlotList->activeSelf());
    ui->_listSlot[0]->BtnSlot();  // Enemy_1001
    EXPECT_FALSE(ui->_goSlotList->activeSelf());
    EXPECT_EQ(ui->_textSeletedEnemy->text(), "Enemy_1001");
    EXPECT_EQ(ui->_ifHP->text(), "120");
    EXPECT_EQ(ui->_ifATK->text(), "12");

    Type(ui->_ifHP, "5000");
    Type(ui->_ifATK, "3");
    ui->BtnCreateEnemy();
    ui->BtnCreateEnemy();
    // The HP field still holds a valid 5000, so the count of two below shows that one bad field
    // stops the whole spawn.
    Type(ui->_ifATK, "3x");
    ui->BtnCreateEnemy();  // not a number: nothing
    ASSERT_EQ(Alive().size(), 2u);
    for (Enemy* e : Alive()) {
        EXPECT_EQ(e->_iHp, 5000);
        EXPECT_EQ(e->GetData()->At, 3);
    }
    // The edited values must go into data of the spawned enemy's own. Writing them to the shared
    // row would change later spawns and leave the reset nothing to return to.
    EXPECT_EQ(EnemyDataManager::_this->GetEnemyDataOrigin(1001)->HP, 120) << "the table keeps its row";
    ui->BtnEnemyReset();
    EXPECT_EQ(ui->_ifATK->text(), "12");
    ui->BtnDestroyAllEnemy();
    Step();
    EXPECT_TRUE(Alive().empty());
}

TEST_F(DevBattleTest, PlayerStatsApplyOnlyWhenEveryFieldIsANumber) {
    scene->BtnSettingUI();
    Player* player = ui->_player.get();
    ASSERT_TRUE(player);
    const int hpMax = player->GetHpMax();
    EXPECT_EQ(ui->_ifPlayerHP->text(), std::to_string(player->GetPlayerStat()->_iHpMax));
    Type(ui->_ifPlayerHP, "4321");
    // The HP field is valid and the attack field is not. The unchanged maximum shows that the
    // fields are all parsed before any is applied.
    Type(ui->_ifPlayerATK, "12a");
    ui->BtnSetPlayer();
    EXPECT_EQ(player->GetHpMax(), hpMax);
    Type(ui->_ifPlayerATK, "77");
    Type(ui->_ifPlayerCriCh, "0.15");
    ui->BtnSetPlayer();
    EXPECT_EQ(player->GetHpMax(), 4321);
    // Setting the maximum also fills the current HP up to it.
    EXPECT_EQ(player->GetCurrentHp(), 4321);
    EXPECT_FLOAT_EQ(player->GetPlayerStat()->_fCriticalChance, 0.15f);
    // Reset must bring back the stats from before the edit and also rewrite the fields, which
    // still show 4321.
    ui->BtnResetPlayer();
    EXPECT_EQ(player->GetHpMax(), hpMax);
    EXPECT_EQ(ui->_ifPlayerHP->text(), std::to_string(player->GetPlayerStat()->_iHpMax));
}

TEST_F(DevBattleTest, MapChangesWrapAndClosingKillsOnlyAfterTheStageChanged) {
    scene->BtnSettingUI();
    ui->_listSlot[0]->BtnSlot();
    ui->BtnCreateEnemy();
    // Argument 0 steps back and 1 steps forward. With three stages, back from 1 gives 3 and
    // forward from 3 gives 1.
    ui->BtnMapChange(0);  // stage 1 back to the last
    EXPECT_EQ(Rooms().GetStageNo(), 3);
    EXPECT_EQ(ui->_textMapName->text(), Rooms().GetStage()->gameObject()->name() + " / Stage : 3");
    ui->BtnMapChange(1);  // on past the last to the first
    EXPECT_EQ(Rooms().GetStageNo(), 1);
    EXPECT_EQ(ui->_textMapName->text(), Rooms().GetStage()->gameObject()->name() + " / Stage : 1");
    ui->BtnExit();  // back on the stage it closed on: the enemy lives
    Step();
    EXPECT_EQ(Alive().size(), 1u);
    EXPECT_EQ(Scale(), 1);

    scene->BtnSettingUI();
    // This time the panel opens on stage 1 and closes on stage 2, so the enemy is removed and 2
    // becomes the remembered stage.
    ui->BtnMapChange(1);
    ui->BtnExit();
    Step();
    EXPECT_TRUE(Alive().empty());
    EXPECT_EQ(ui->_iCurrentStageNo, 2);
}

TEST_F(DevBattleTest, PanelOwnsTheTimeScaleAndTheStatPanelLeavesItAlone) {
    // The game is already paused when the panel opens. The panel must still return to speed 1 on
    // closing, not to the 0 it found.
    TimeManager::_this->Pause();
    scene->BtnSettingUI();
    EXPECT_EQ(Scale(), 0);
    UIManager& hud = *UIManager::_this;
    ui->BtnRelic();
    EXPECT_TRUE(hud._goInfoTest->activeSelf());
    // Closing the stat panel would normally resume the game, which must not happen while the
    // settings panel is open.
    hud.OpenInfoTest(false);
    EXPECT_EQ(Scale(), 0) << "the settings panel owns the time scale";
    // A skill test set-up does nothing while the panel is open.
    SkillManager* skills = PlayerManager::_this->_scrPlayerSkill.get();
    ASSERT_TRUE(skills);
    // The pointer is kept to show that the skill data is still the same object after the call.
    const CharacterSkillData* before = skills->GetSkillData();
    skills->testskillset("no such skill");
    EXPECT_EQ(skills->GetSkillData(), before);
    ui->BtnExit();
    EXPECT_EQ(Scale(), 1) << "back to the remembered speed";

    // Without the settings panel the stat panel pauses and resumes; shown without its routine it
    // keeps the template's texts.
    hud.OpenInfoTest(true);
    EXPECT_EQ(Scale(), 0);
    Step(3);
    EXPECT_TRUE(hud._goInfoTest->activeSelf());
    EXPECT_EQ(hud._txtAt->text(), "-");
    hud.OpenInfoTest(false);
    EXPECT_EQ(Scale(), 1);
}

TEST_F(DevBattleTest, StatPanelRoutineFillsTheTextsAndBrowsesRelicsByKey) {
    UIManager& hud = *UIManager::_this;
    Player* player = PlayerManager::_this->_scrPlayer.get();
    // The first argument and the 0.15 come back below as the maximum HP and critical chance texts.
    player->PlayerInfoSetting(1000, 55, 1, 0, 0.15f, 0, 1);
    CoroutineManager::_this->StartUpdateCoroutine(UIManager::IEInformationTest(&hud));
    // The first step runs the routine's opening part, which hides the panel and starts browsing at
    // relic 0.
    Step();
    EXPECT_FALSE(hud._goInfoTest->activeSelf());
    EXPECT_EQ(hud._iCurrentRelic, 0);
    // One step follows each key, so the routine sees the press before the next line checks its
    // effect.
    auto press = [&](platform::KeyCode k) {
        world->Get<platform::InputQueue>().PressKey(k);
        Step();
    };
    press(platform::KeyCode::Backspace);
    ASSERT_TRUE(hud._goInfoTest->activeSelf());
    // The texts are checked one step after the panel opens, when the routine has had a turn to
    // fill them.
    Step();
    EXPECT_EQ(hud._txtAt->text(), std::to_string(player->GetAttack()));
    EXPECT_EQ(hud._txtHpMax->text(), "1000");
    EXPECT_EQ(hud._txtCriChance->text(), "0.15");
    // Browsing wraps at both ends: Minus from 0 goes to 89, and Equals from 89 returns to 0,
    // ATK_BOOST.
    press(platform::KeyCode::Minus);
    EXPECT_EQ(hud._iCurrentRelic, 89);
    EXPECT_EQ(hud._txtRelic->text(), "EVIL_EYE");
    press(platform::KeyCode::Equals);
    EXPECT_EQ(hud._txtRelic->text(), "ATK_BOOST");
    // Insert adds the relic being browsed and Home takes it away again.
    press(platform::KeyCode::Insert);
    EXPECT_EQ(RelicManager::_this->GetRelicCount(RelicTemper::ATK_BOOST), 1);
    press(platform::KeyCode::Home);
    EXPECT_EQ(RelicManager::_this->GetRelicCount(RelicTemper::ATK_BOOST), 0);
    // With the settings panel open Backspace does nothing.
    scene->BtnSettingUI();
    press(platform::KeyCode::Backspace);
    EXPECT_TRUE(hud._goInfoTest->activeSelf());
    ui->BtnExit();
    // The stat panel was left open behind the settings panel, so this Backspace closes it and the
    // game runs on at speed 1.
    press(platform::KeyCode::Backspace);
    EXPECT_FALSE(hud._goInfoTest->activeSelf());
    EXPECT_EQ(Scale(), 1);
}

// [SECTION] the boss reward cards

class BossCardsTest : public DevBattleTest {
protected:
    // Builds the popup by hand, with three cards, their parts and the second-card question. The
    // back key manager comes first, so that Escape is answered while the popup is open.
    void SetUp() override {
        DevBattleTest::SetUp();
        world->CreateObject("BackBtnManager")->AddComponent<BackBtnManager>()->Init_InGame();
        StepSeconds(0.4f);  // the back key answers once its start-up delay is over
        auto* go = world->CreateObject("PopupNpc_Boss");
        popup = go->AddComponent<PopupNpc_Boss>();
        for (int i = 0; i < 3; ++i) {
            auto* card = world->CreateObject("Card" + std::to_string(i), go->transform())->AddComponent<PopupNpc_Boss_Btn>();
            auto part = [&](const char* name) { return world->CreateObject(name, card->transform()); };
            card->_goOpenEffect = part("OpenEffect");
            card->_goFront = part("Front");
            card->_goRelic = part("Relic");
            card->_goWealth = part("Wealth");
            card->_txtReward = part("Amount")->AddComponent<platform::Text>();
            popup->_listBtn.emplace_back(card);
        }
        popup->_scrOneMorePopup = world->CreateObject("OneMore", go->transform())->AddComponent<PopupNpc_Boss_OneMore>();
        // The faces carry amounts 5 and 7, unlike the 50 of the real reward, so a card showing or
        // granting its face value would be noticed. The first card turned gives the gold and the
        // second the relic, whichever cards are picked.
        faces = {Reward(21, "", 5), Reward(11, "", 7), Reward(71, "101", 1)};
        gold = Reward(11, "", 50);
        relic = Reward(71, "101", 1);
    }
    static BossRewardData Reward(int type, const char* no, int qty) {
        BossRewardData r;
        r.Reward_Type = type, r.Reward_No = no, r.Reward_Qty = qty;
        return r;
    }
    void Fill() {
        // Leaving deactivates the popup, so each fill has to activate it again. FinishAnim then
        // skips the opening animation so that cards can be clicked at once.
        popup->gameObject()->SetActive(true);
        popup->SetData(faces, gold, relic);
        popup->FinishAnim();
    }
    // Fills and turns card 0 until the question of a second card comes up.
    bool FillUntilQuestion() {
        // The question does not come up in every round, so rounds are repeated up to a limit. A
        // round without it exits and grants its gold.
        for (int i = 0; i < 60; ++i) {
            Fill();
            popup->Click(0);
            // The wait is just longer than the 1.3 s between turning a card and what follows.
            StepSeconds(1.4f);
            if (popup->_scrOneMorePopup->gameObject()->activeSelf()) return true;
        }
        return false;
    }
    int Gold() { return GameInfoManager::_this->GetDropGold(); }
    int Relics() { return RelicManager::_this->GetRelicCount(RelicTemper::ATK_BOOST); }
    PopupNpc_Boss* popup = nullptr;
    std::vector<BossRewardData> faces;
    BossRewardData gold, relic;
};

TEST_F(BossCardsTest, TheBackKeyDuringTheTurnLeavesOnceAndCancelsThePendingExit) {
    popup->_iOneMoreCount = 5;  // no question: Exit follows the first card
    Fill();
    const int before = Gold();
    popup->Click(1);
    PopupNpc_Boss_Btn& turned = *popup->_listBtn[1];
    EXPECT_FALSE(turned._goFront->activeSelf());
    EXPECT_TRUE(turned._goWealth->activeSelf());
    EXPECT_EQ(turned._txtReward->text(), "50") << "the turned card shows the selected reward";
    EXPECT_TRUE(popup->_listBtn[0]->_goFront->activeSelf());
    popup->Click(0);  // locked while turning
    EXPECT_TRUE(popup->_listBtn[0]->_goFront->activeSelf());

    world->Get<platform::InputQueue>().PressKey(platform::KeyCode::Escape);
    Step(2);
    EXPECT_FALSE(popup->gameObject()->activeSelf());
    // Escape in the middle of the turn grants the selected reward at once instead of dropping it.
    EXPECT_EQ(Gold(), before + 50);
    EXPECT_TRUE(GateOpen());
    StepSeconds(2.0f);  // past the 1.3 s call the turn had asked for
    EXPECT_EQ(Gold(), before + 50) << "granted once";
    // Calling Exit directly on a popup already left must grant nothing either.
    popup->Exit();
    EXPECT_EQ(Gold(), before + 50);
}

TEST_F(BossCardsTest, DecliningGrantsTheFirstCardAcceptingGrantsBoth) {
    ASSERT_TRUE(FillUntilQuestion());
    // The gold is read after the question appears, because rounds without a question have already
    // paid out. It is read again before the second half for the same reason.
    int gold0 = Gold();
    const int relics0 = Relics();
    popup->_scrOneMorePopup->Exit();  // decline: leave at once with the first card
    EXPECT_FALSE(popup->gameObject()->activeSelf());
    EXPECT_EQ(Gold(), gold0 + 50);
    EXPECT_EQ(Relics(), relics0);

    ASSERT_TRUE(FillUntilQuestion());
    gold0 = Gold();
    const int accepted = popup->_iOneMoreCount;
    popup->_scrOneMorePopup->Ad();
    EXPECT_EQ(popup->_iOneMoreCount, accepted + 1);
    popup->Click(0);  // turned already
    // Clicking the turned card must not use up the second choice; _bSecond stays false until
    // another card is picked.
    EXPECT_FALSE(popup->_bSecond);
    popup->Click(2);
    EXPECT_TRUE(popup->_listBtn[2]->_goRelic->activeSelf());
    StepSeconds(1.4f);
    EXPECT_FALSE(popup->gameObject()->activeSelf());
    // The first card's gold is held back while the question is open and paid together with the
    // relic, once each.
    EXPECT_EQ(Gold(), gold0 + 50);
    EXPECT_EQ(Relics(), relics0 + 1);
}

TEST_F(BossCardsTest, LeavingBeforeAnyCardGrantsNothingButOpensTheGate) {
    Fill();
    const int before = Gold();
    // With no card turned there is no reward to grant, yet leaving must still open the gate and
    // close the popup.
    popup->Exit();
    EXPECT_EQ(Gold(), before);
    EXPECT_TRUE(GateOpen());
    EXPECT_FALSE(popup->gameObject()->activeSelf());
}

}  // namespace
}  // namespace qm::test
