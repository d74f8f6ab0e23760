// Per-run accounting: caps with throw-out records, the relic gauge and its offers, crediting the
// run; and the run-in-progress snapshot and reset.
#include "battle/BattleTestSupport.hpp"
#include "abilities/RelicManager.hpp"
#include "platform/io/Json.hpp"
#include "progress/SaveRecordJson.hpp"

namespace qm::test {
namespace {

class RunAccountingTest : public BattleTest {
  protected:
    GameInfoManager& Info() { return *GameInfoManager::_this; }
};

TEST_F(RunAccountingTest, GoldAndCashBeyondTheLimitGoToTheThrowOutRecordAndTheHudCountsAll) {
    StartBattle();
    // Leaves room for 100 under a limit of 99,999,999: of the 150 dropped, 100 go to the run and
    // 50 to the throw-out record, so the HUD figure can exceed what the run keeps.
    account->_inGameData_Normal._iGold = 99'999'899;
    Info().SetInfo_Gold(150);
    EXPECT_EQ(Info().GetDropGold(), 100);
    EXPECT_FLOAT_EQ(Info().GetInfo_ThrowOut()._fDropGold, 50);
    EXPECT_EQ(UIManager::_this->_iDropGold, 150);

    // Cash splits the same way under a limit of 999,999: 9 of the 25 fit and 16 are thrown out.
    account->_inGameData_Normal._iCash = 999'990;
    Info().SetInfo_Cash(25);
    EXPECT_EQ(Info().GetAcquireCash(), 9);
    EXPECT_EQ(Info().GetInfo_ThrowOut()._iAcquireCash, 16);
}

TEST_F(RunAccountingTest, GoldMultipliersApplyInOrder) {
    StartBattle();
    // The rate is a bonus on top of 1 and the boost a plain factor, so 10 x 1.2 x 1.5 = 18. Adding
    // the two bonuses together would give 17.
    RelicManager::_this->_normalStat._fGoldRate = 0.2f;
    GameDataDefine::_gCoinBoostValue = 1.5f;
    Info().SetInfo_Gold(10);
    EXPECT_EQ(Info().GetDropGold(), 18);
}

TEST_F(RunAccountingTest, MaterialsAreCappedPerNumberAndEveryPickUpGetsAThrowOutEntry) {
    StartBattle();
    // The cap of 9,999 counts what the account already owns, so 9 of the 15 fit and 6 are thrown
    // out. The second material fits whole but still gets an entry of 0, which keeps the gathered
    // and thrown lists in step by index.
    account->FindGameData_Inven_Mat("42001")->_iCount = 9990;
    Info().SetInfo_Material("42001", 15);
    Info().SetInfo_Material("42002", 3);
    ASSERT_EQ(Info().GetAcquireMat().size(), 2u);
    EXPECT_EQ(Info().GetAcquireMat()[0]->_iCount, 9);
    EXPECT_EQ(Info().GetAcquireMat()[1]->_iCount, 3);
    const auto& thrown = Info().GetInfo_ThrowOut()._listDropMaterial;
    ASSERT_EQ(thrown.size(), 2u);
    EXPECT_EQ(thrown[0]->_iCount, 6);
    EXPECT_EQ(thrown[1]->_iCount, 0);
}

TEST_F(RunAccountingTest, EquipmentCountsThePiecesAlreadyGatheredSoTheInventoryNeverPassesItsLimit) {
    StartBattle();
    auto& inventory = account->GetGameData_Inven_Equip();
    inventory.clear();
    // One short of the limit of 999. The first pick-up fills it; the second is refused because the
    // piece gathered in the run counts with the stored ones before it has been credited.
    for (int i = 0; i < 998; ++i) inventory.push_back(std::make_shared<InGameData_Equip_Info>());
    Info().SetInfo_Equip("41010102");
    Info().SetInfo_Equip("41010102");
    ASSERT_EQ(Info().GetAcquireEquipForReplay().size(), 1u);
    EXPECT_EQ(Info().GetAcquireEquipForReplay()[0]->_iGroup, 101);
    EXPECT_EQ(Info().GetAcquireEquipForReplay()[0]->_iLv, 1);
    EXPECT_EQ(Info().GetInfo_ThrowOut()._listDropEquip.size(), 1u);
    Info().SaveInfo();
    EXPECT_EQ(inventory.size(), 999u);
}

TEST_F(RunAccountingTest, RelicThresholdsGrowPerOfferAndTheFirstHasTheTalentTerm) {
    tables->listCharacterTalentData.push_back({"", "", 5, -0.1f, 7});
    account->GetSaveGameData_UserLevel()._listCommonStatLv.assign(7, 0);
    // Level 2 at -0.1 a level takes 20 off the first threshold of 100.
    account->GetSaveGameData_UserLevel()._listCommonStatLv[6] = 2;
    StartBattle();
    ASSERT_TRUE(StepUntil([&] { return Rooms()._bStageStart; }));
    const int32_t offers = PopupManager::_this->_iRelicSelectCount;
    Info().UseRelicExp(79);
    EXPECT_EQ(PopupManager::_this->_iRelicSelectCount, offers);
    EXPECT_FLOAT_EQ(Info()._iRelicExpStandard, 80);  // 100 + trunc(100 x 2 x -0.1)
    // Meeting the threshold exactly is enough, 79 + 1 = 80, and nothing is carried into the next
    // offer.
    Info().UseRelicExp(1);
    EXPECT_EQ(PopupManager::_this->_iRelicSelectCount, offers + 1);
    // Second offer: 100 + 20, no talent term; a gain over two thresholds opens one offer.
    Info().UseRelicExp(300);
    EXPECT_EQ(PopupManager::_this->_iRelicSelectCount, offers + 2);
    // Still the threshold just paid. The 180 left over already exceeds the coming 140, but it has
    // to wait for another call.
    EXPECT_FLOAT_EQ(Info()._iRelicExpStandard, 120);
    EXPECT_FLOAT_EQ(Info().GetRelicExp(), 180);
    // The rest waits for the next gain, even of 0 (third threshold 140).
    Info().UseRelicExp(0);
    EXPECT_EQ(PopupManager::_this->_iRelicSelectCount, offers + 3);
    // 180 - 140 leaves 40, and the gauge is still measured against the threshold just paid.
    EXPECT_FLOAT_EQ(UIManager::_this->_fRelicExpGage, 40.0f / 140.0f);
}

TEST_F(RunAccountingTest, OffersDueWhileThePlayIsHeldOpenOneAtATimeOnceItRunsAgain) {
    StartBattle();
    ASSERT_TRUE(StepUntil([&] { return Rooms()._bStageStart; }));
    const int32_t offers = PopupManager::_this->_iRelicSelectCount;
    world->SetTimeScale(0);
    // The two gains pay the first two thresholds exactly, 100 and 120, so both offers fall due
    // while frames pass at time scale 0.
    Info().UseRelicExp(100);
    Info().UseRelicExp(120);
    Step(10);
    EXPECT_EQ(PopupManager::_this->_iRelicSelectCount, offers);
    EXPECT_EQ(Info().PendingRelicOffers(), 2);
    world->SetTimeScale(1);
    Step();
    EXPECT_EQ(PopupManager::_this->_iRelicSelectCount, offers + 1);
    Step();
    EXPECT_EQ(PopupManager::_this->_iRelicSelectCount, offers + 2);
    EXPECT_EQ(Info().PendingRelicOffers(), 0);
}

TEST_F(RunAccountingTest, CreditingTheRunAddsItsNetChangesAndItsExperience) {
    StartBattle();
    account->_inGameData_Normal._iGold = 1000;
    // Spending is held as a negative number and added when the run is credited: 1000 - 40 = 960.
    Info()._infoData._iUseGold = -40;
    Info().Useinfo_Exp(50);
    Info().SetInfo_Material("42001", 4);
    Info().SaveInfo();
    EXPECT_EQ(account->GetTotalGold(), 960);
    EXPECT_EQ(account->FindGameData_Inven_Mat("42001")->_iCount, 4);
    EXPECT_EQ(account->GetSaveGameData_UserLevel()._iUserExp, 50);
}

TEST_F(RunAccountingTest, TheSnapshotKeepsSharingThePickUpsUntilTheResetEmptiesEverything) {
    GameDataDefine::_eGameMode = GameMode::HELL;
    StartBattle();
    Info().SetInfo_Equip("41010102");
    Info().SetInfo_Gold(30);
    // Writes the file at once. Gold is copied as a number here, while the lists of pieces and
    // relics stay those of the run.
    account->SetAfootGameData();
    SaveLocalData_Battle saved;
    ASSERT_TRUE(platform::FromJsonText(FileText("save_local_battle.sav"), saved));
    EXPECT_EQ(saved._iMode, 2);
    EXPECT_EQ(saved._iAcquireGold, 30);
    ASSERT_EQ(saved._listAcquireEquip.size(), 1u);
    EXPECT_EQ(saved._listAcquireEquip[0]->_iLv, 1);
    // Picked up after the snapshot: in the file with its next write, the numbers unchanged.
    Info().SetInfo_Equip("41010102");
    Info().SetInfo_Gold(30);
    RelicManager::_this->UseRelic(static_cast<RelicTemper>(33));
    // This write holds two pieces and the relic, yet gold is 30 and not 60, because the number
    // dates from SetAfootGameData.
    account->SaveData_Local(SaveDataType::LOCAL_BATTLE);
    ASSERT_TRUE(platform::FromJsonText(FileText("save_local_battle.sav"), saved));
    EXPECT_EQ(saved._listAcquireEquip.size(), 2u);
    EXPECT_EQ(saved._listUsedRelic.size(), 1u);
    EXPECT_EQ(saved._iAcquireGold, 30);

    // The reset writes the emptied snapshot itself, so the file is read back with no save call in
    // between. It clears the live pick-up and relic lists too.
    account->ResetAfootGameData();
    ASSERT_TRUE(platform::FromJsonText(FileText("save_local_battle.sav"), saved));
    EXPECT_EQ(saved._iAfootChapter, 0);
    EXPECT_TRUE(saved._listAcquireEquip.empty());
    EXPECT_TRUE(saved._listStageList.empty());
    EXPECT_FALSE(saved._bRevivePopup || saved._bRevive_Chance || saved._bRevive_Chance_Relic);
    EXPECT_EQ(saved._iKillNormal_Achieve, 0);
    EXPECT_TRUE(Info().GetAcquireEquipForReplay().empty());
    EXPECT_TRUE(RelicManager::_this->_listUsedRelicTemper.empty());
}

}  // namespace
}  // namespace qm::test
