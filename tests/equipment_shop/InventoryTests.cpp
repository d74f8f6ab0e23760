// The equipment tab: the grid build in batches and its marks, sort and re-sort, equip, swap, the
// ring's side and remove, the stat summary, the model's character and the bulk fusion.
#include <algorithm>

#include "InventoryScreenFixture.hpp"
#include "foundation/core/FunctionManager.hpp"
#include "foundation/core/StaticCoroutine.hpp"

namespace qm::test {
namespace {

class InventoryTest : public InventoryScreenTest {};

TEST_F(InventoryTest, GridBuildsFortyOneSlotsFirstThenFortyPerStepAfterATenthOfASecond) {
    inv->OpenInventory();
    EXPECT_EQ(GridShown().size(), 41u);
    EXPECT_TRUE(inv->_bCreateLine);
    Frames(5);  // under 0.1 s: still the first batch
    EXPECT_EQ(GridShown().size(), 41u);
    Frames(2);
    EXPECT_EQ(GridShown().size(), 81u);
    Frames(7);
    EXPECT_EQ(GridShown().size(), 95u);
    EXPECT_FALSE(inv->_bCreateLine);
    ExpectInvariants();

    // Exactly 41 and 42 grid items: one step, ending 0.1 s after the last slot; two steps.
    for (int count : {41, 42}) {
        SCOPED_TRACE(count);
        auto& items = account->GetGameData_Inven_Equip();
        int grid = 0;
        std::erase_if(items, [&](const EquipPtr& e) { return !e->_bUse && ++grid > count; });
        inv->CreateLine();
        EXPECT_EQ(GridShown().size(), 41u);
        EXPECT_EQ(inv->_listInvenSlot_Equip.size(), 41u);  // surplus slots were destroyed
        Frames(5);
        EXPECT_TRUE(inv->_bCreateLine);
        Frames(2);
        EXPECT_FALSE(inv->_bCreateLine);
        EXPECT_EQ(GridShown().size(), static_cast<size_t>(count));
        FillInventory();
    }
}

TEST_F(InventoryTest, NewMarksFollowTheVeryRecordAndTheListIsClearedAndWritten) {
    auto& items = account->GetGameData_Inven_Equip();
    const EquipPtr fresh = items[10];
    auto copy = std::make_shared<InGameData_Equip_Info>(*items[11]);  // equal in content only
    auto etc = account->GetSaveLocalData_Etc();
    etc->_listNewEquip = {fresh, copy};
    inv->OpenInventory();
    FinishBuild();
    int marked = 0;
    for (auto* slot : GridShown()) marked += slot->_goNew->activeSelf() ? 1 : 0;
    EXPECT_EQ(marked, 1);
    EXPECT_TRUE(GridSlotOf(fresh)->_goNew->activeSelf());
    EXPECT_FALSE(GridSlotOf(items[11])->_goNew->activeSelf());
    EXPECT_TRUE(etc->_listNewEquip.empty());
    EXPECT_TRUE(FileExists("LOCAL_ETC") || !fs::is_empty(folder));

    // No grid item: every slot goes, the forge mark hides, the list is left as it was.
    for (auto& e : items) e->_bUse = false;
    std::erase_if(items, [](const EquipPtr&) { return true; });
    etc->_listNewEquip = {fresh};
    inv->CreateLine();
    Frames(1);
    EXPECT_TRUE(inv->_listInvenSlot_Equip.empty());
    EXPECT_FALSE(inv->_goForgePossible->activeSelf());
    EXPECT_EQ(etc->_listNewEquip.size(), 1u);
}

TEST_F(InventoryTest, FusionMarksCountTheWholeInventoryInABuildAndOnlyTheGridInAReSort) {
    auto& items = account->GetGameData_Inven_Equip();
    items.erase(items.begin() + 5, items.end());  // the five equipped items
    const EquipPtr worn = items[0];              // weapon 101 class 2
    const EquipPtr a = Add(101, 2, 1), b = Add(101, 2, 2);
    const EquipPtr myth1 = Add(102, 6, 1), myth2 = Add(102, 6, 1), myth3 = Add(102, 6, 1);
    inv->OpenInventory();
    FinishBuild();
    EXPECT_TRUE(GridSlotOf(a)->_goExclamationMark->activeSelf());
    EXPECT_TRUE(GridSlotOf(b)->_goExclamationMark->activeSelf());
    EXPECT_TRUE(Equiped(0)->_goExclamationMark->activeSelf());
    EXPECT_FALSE(GridSlotOf(myth1)->_goExclamationMark->activeSelf());
    EXPECT_TRUE(inv->_goForgePossible->activeSelf());

    inv->BtnSort();
    EXPECT_EQ(inv->_iSortType, 1);
    const std::string label = inv->_txtSortType->text();
    inv->BtnSort();  // during the re-sort: dropped
    EXPECT_EQ(inv->_iSortType, 1);
    EXPECT_EQ(inv->_txtSortType->text(), label);
    FinishBuild();
    EXPECT_FALSE(GridSlotOf(a)->_goExclamationMark->activeSelf());
    EXPECT_FALSE(GridSlotOf(b)->_goExclamationMark->activeSelf());
    EXPECT_TRUE(inv->_goForgePossible->activeSelf());
    // Part order: all weapons; the myths' class first, then class 2 by level.
    auto grid = GridShown();
    ASSERT_EQ(grid.size(), 5u);
    EXPECT_EQ(grid[0]->_dataSave_Equip->_iClass, 6);
    EXPECT_EQ(grid[3]->_dataSave_Equip, b);
    EXPECT_EQ(grid[4]->_dataSave_Equip, a);
    (void)worn;
    (void)myth2;
    (void)myth3;
}

TEST_F(InventoryTest, SortOrdersAreCopiesByClassOrByPart) {
    std::vector<EquipPtr> list = {Add(401, 3, 1), Add(101, 3, 4), Add(101, 5, 1), Add(201, 3, 9), Add(101, 3, 7)};
    const auto before = list;
    inv->_iSortType = 0;
    auto byClass = inv->Sort(list);
    EXPECT_EQ(list, before);
    EXPECT_EQ(byClass, (std::vector<EquipPtr>{before[2], before[4], before[1], before[3], before[0]}));
    inv->_iSortType = 1;
    EXPECT_EQ(inv->Sort(list), (std::vector<EquipPtr>{before[2], before[4], before[1], before[3], before[0]}));
    inv->_iSortType = 7;
    EXPECT_EQ(inv->Sort(list), before);
}

TEST_F(InventoryTest, EquipSwapRingSidesAndDisarmKeepTheUsedAndSideRules) {
    inv->OpenInventory();
    FinishBuild();
    auto& items = account->GetGameData_Inven_Equip();
    const EquipPtr oldWeapon = items[0];
    const EquipPtr leftRing = items[3];

    // Swap: the old weapon shows in the tapped grid slot at once, no build.
    const EquipPtr sword = *std::find_if(items.begin() + 5, items.end(), [](auto& e) { return e->_iEquipPart == 1; });
    Inventory_Slot* cell = GridSlotOf(sword);
    notes.clear();
    inv->Equip(cell);
    EXPECT_EQ(cell->_dataSave_Equip, oldWeapon);
    EXPECT_EQ(Equiped(0)->_dataSave_Equip, sword);
    EXPECT_FALSE(inv->_bCreateLine);
    EXPECT_TRUE(Noted("model 10001 anim 2 weapon -1"));
    ExpectInvariants();

    // A ring with the right side free goes there at once, with no popup and no model refresh.
    const EquipPtr ring2 = *std::find_if(items.begin() + 5, items.end(), [](auto& e) { return e->_iEquipPart == 4; });
    notes.clear();
    inv->Equip(GridSlotOf(ring2));
    EXPECT_EQ(ring2->_iLeftRight, 1);
    EXPECT_EQ(Equiped(4)->_dataSave_Equip, ring2);
    EXPECT_FALSE(ring->gameObject()->activeSelf());
    EXPECT_FALSE(Noted("model 10001 anim 2 weapon -1"));
    FinishBuild();
    ExpectInvariants();

    // Both sides taken: the popup; leaving it equips nothing; choosing the left side swaps.
    const EquipPtr ring3 = *std::find_if(items.begin() + 5, items.end(), [&](auto& e) {
        return e->_iEquipPart == 4 && !e->_bUse;
    });
    Inventory_Slot* ringCell = GridSlotOf(ring3);
    inv->Equip(ringCell);
    EXPECT_TRUE(ring->gameObject()->activeSelf());
    EXPECT_FALSE(ring3->_bUse);
    ring->BtnExit();
    EXPECT_FALSE(ring3->_bUse);
    inv->Equip(ringCell);
    server.requests.clear();
    ring->BtnRing(0);
    EXPECT_EQ(ring3->_iLeftRight, -1);
    EXPECT_FALSE(leftRing->_bUse);
    EXPECT_EQ(leftRing->_iLeftRight, 0);
    ASSERT_EQ(server.requests.size(), 1u);
    EXPECT_FALSE(ring->gameObject()->activeSelf());
    FinishBuild();
    EXPECT_NE(GridSlotOf(leftRing), nullptr);
    ExpectInvariants();

    // Both sides empty: the popup again, and the right side is chosen.
    inv->Disarm(Equiped(3));
    inv->Disarm(Equiped(4));
    FinishBuild();
    inv->Equip(GridSlotOf(ring2));
    EXPECT_TRUE(ring->gameObject()->activeSelf());
    ring->BtnRing(1);
    EXPECT_EQ(ring2->_iLeftRight, 1);
    FinishBuild();
    ExpectInvariants();

    // Removing the drone empties its slot and puts it into the grid.
    const EquipPtr drone = Equiped(5)->_dataSave_Equip;
    ASSERT_TRUE(drone);
    inv->Disarm(Equiped(5));
    EXPECT_EQ(Equiped(5)->_dataSave_Equip, nullptr);
    FinishBuild();
    EXPECT_NE(GridSlotOf(drone), nullptr);
    ExpectInvariants();

    // An empty part's slot takes the item and the grid rebuilds without it.
    inv->Equip(GridSlotOf(drone));
    EXPECT_EQ(Equiped(5)->_dataSave_Equip, drone);
    EXPECT_TRUE(inv->_bCreateLine);
    FinishBuild();
    EXPECT_EQ(GridSlotOf(drone), nullptr);
    ExpectInvariants();
}

TEST_F(InventoryTest, SummaryEqualsTheValuesWorkedFromTheRowsAndRollsFromTheLastShown) {
    // Character 10001 at level 1 (HP 100 + 5, attack 20 + 1); weapon 101/2 at level 3 (attack 20 +
    // 2x2, speed 1.25, speed rate 0.1, critical 0.02); armour 201/1 level 2 (HP 100 + 12, rate
    // 0.05, dodge 0.01); hat (HP 50, attack 3); ring (attack 4, rate 0.02); the drone adds nothing.
    inv->OpenInventory();
    auto text = [&](int i) { return inv->_txtStats[i]->text(); };
    EXPECT_EQ(text(0), "53");   // trunc(1.02 x 52)
    EXPECT_EQ(text(1), "82");   // trunc(1.25 x 1.1 x 60)
    EXPECT_EQ(text(2), "280");  // trunc(1.05 x 267)
    EXPECT_EQ(text(3), "7%");
    EXPECT_EQ(text(4), "4%");

    // Without a weapon the bare row counts (attack 7, HP 3, speed 1, attack rate 0.1, critical 0.02).
    auto host = world->CreateObject("Host");
    host->AddComponent<StaticCoroutine>();
    inv->Disarm(Equiped(0));
    inv->ResetStat();
    EXPECT_EQ(inv->_fPreAt, 39);
    EXPECT_EQ(inv->_fPreAts, 60);
    EXPECT_EQ(inv->_fPreHp, 283);
    EXPECT_EQ(text(0), "53");  // still rolling from the last value shown
    Frames(30);
    EXPECT_EQ(text(0), "39");
    EXPECT_EQ(text(1), "60");
    EXPECT_EQ(text(2), "283");
    EXPECT_EQ(text(3), "7%");

    // Level 2 adds its step row's rates: (1 + 0.1) x HP and (1 + 0.5) x attack on the character part.
    account->GetSaveData_Server_Inven_Char()[0]->_iLv = 2;
    const auto s = inv->WorkStats();
    // HP: trunc(1.1 x (100 + 10 + 5)) = 126, + 3 + 112 + 50 = 291, x 1.05 = 305.55
    EXPECT_EQ(s.hp, 305);
    // Attack: trunc(1.5 x (20 + 2 + 1)) = 34, + 7 + 3 + 4 = 48, x 1.12 = 53.76
    EXPECT_EQ(s.at, 53);
    EXPECT_FLOAT_EQ(s.cri, 8);
    EXPECT_FLOAT_EQ(s.dodge, 6);
}

TEST_F(InventoryTest, LevelUpMarksNeedMaterialGoldAndRoomBelowTheMaximum) {
    auto& items = account->GetGameData_Inven_Equip();
    const EquipPtr hat = items[2];  // level 1 of 5, costs 1 of "42003" and 100 gold
    account->GetInGameData_Normal()._iGold = 100;
    EXPECT_FALSE(inv->IsLvUpPossible_Equip(hat->_iLv, hat->_strNo));
    EXPECT_EQ(MatCount("42003"), 0);  // the check left a zero-count record
    account->FindGameData_Inven_Mat("42003")->_iCount = 1;
    EXPECT_TRUE(inv->IsLvUpPossible_Equip(1, hat->_strNo));
    account->FindGameData_Inven_Mat("42003")->_iCount = 999;
    account->GetInGameData_Normal()._iGold = 1'000'000;
    EXPECT_FALSE(inv->IsLvUpPossible_Equip(5, hat->_strNo));  // at Max_Lv
    EXPECT_FALSE(inv->IsLvUpPossible_Equip(99, hat->_strNo)); // no cost row: no mark

    const CharacterPtr c = account->GetSaveData_Server_Inven_Char()[0];
    account->FindGameData_Inven_Mat("43004")->_iCount = 100;
    EXPECT_FALSE(inv->IsLvUpPossible(c));  // level 1 at account level 1
    account->SetExp(350);                 // account level 3
    EXPECT_TRUE(inv->IsLvUpPossible(c));
    c->_iLv = 3;
    EXPECT_FALSE(inv->IsLvUpPossible(c));
    EXPECT_FALSE(inv->IsLvUpPossible(nullptr));
}

TEST_F(InventoryTest, ACharacterInUseWithoutARowIsReplacedByTheDefaultAndSaved) {
    auto& chars = account->GetSaveData_Server_Inven_Char();
    chars[0]->_bUse = false;
    auto ghost = InGameData_Character_Info::Create("19999");
    ghost->_bUse = true;
    chars.push_back(ghost);
    inv->OpenInventory();
    EXPECT_FALSE(ghost->_bUse);
    EXPECT_TRUE(account->FindSaveData_Server_Inven_Char("10001")->_bUse);
    EXPECT_TRUE(Noted("model 10001 anim 0 weapon -1"));
    ASSERT_FALSE(server.requests.empty());
    EXPECT_EQ(server.TypesOf(0), std::to_string(static_cast<int>(SaveDataType::CHARACTER)));
}

TEST_F(InventoryTest, ANewerBuildSupersedesTheRunningOneAndAStoppedBuildClearsItsFlag) {
    inv->OpenInventory();  // first batch shown, the rest waits
    auto& items = account->GetGameData_Inven_Equip();
    // An item freed while the build pauses: the request is not dropped, the newer build shows it.
    const EquipPtr hat = items[2];
    inv->Disarm(Equiped(2));
    FinishBuild();
    EXPECT_NE(GridSlotOf(hat), nullptr);
    EXPECT_EQ(GridShown().size(), 96u);
    std::vector<EquipPtr> shown;
    for (auto* s : GridShown()) shown.push_back(s->_dataSave_Equip);
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(std::adjacent_find(shown.begin(), shown.end()), shown.end()) << "an item shown twice";

    // A sort tap while a build runs rebuilds in the new order instead of re-sorting half a grid.
    inv->CreateLine();
    inv->BtnSort();
    EXPECT_FALSE(inv->_bGridResort);
    FinishBuild();
    EXPECT_EQ(GridShown().size(), 96u);
    auto grid = GridShown();
    EXPECT_TRUE(std::is_sorted(grid.begin(), grid.end(), [](auto* a, auto* b) {
        return a->_dataSave_Equip->_iEquipPart < b->_dataSave_Equip->_iEquipPart;
    }));

    // The tab's host switched off mid-build: its routine stops, and the flag with it.
    inv->CreateLine();
    EXPECT_TRUE(inv->_bCreateLine);
    inv->gameObject()->SetActive(false);
    Frames(1);
    EXPECT_FALSE(inv->_bCreateLine);
    inv->gameObject()->SetActive(true);
    inv->CreateLine();
    FinishBuild();
    EXPECT_EQ(GridShown().size(), 96u);
}

TEST_F(InventoryTest, AReSortDestroysTheSlotsItNoLongerNeeds) {
    inv->OpenInventory();
    FinishBuild();
    const size_t before = inv->_listInvenSlot_Equip.size();
    platform::Ref<Inventory_Slot> emptied = inv->_listInvenSlot_Equip[3];
    emptied->SetDataEquip(nullptr);  // as an equip into an empty part leaves its grid cell
    inv->BtnSort();
    FinishBuild();
    EXPECT_EQ(inv->_listInvenSlot_Equip.size(), before - 1);
    Frames(1);
    size_t live = 0;
    world->ForEachObject([&](platform::GameObject* go) { live += go->GetComponent<Inventory_Slot>() ? 1 : 0; });
    EXPECT_EQ(live, before - 1 + 12);  // the grid, six equipped slots and six forge yields: none left over
}

TEST_F(InventoryTest, BulkFusionMakesOneItemOfEveryThreeAndSavesOnlyWhenItFused) {
    auto& items = account->GetGameData_Inven_Equip();
    items.clear();
    std::vector<EquipPtr> seven;
    for (int lv : {1, 7, 3, 5, 2, 6, 4}) seven.push_back(Add(102, 3, lv));
    EXPECT_EQ(inv->AutoForge(102, 3), 2);
    EXPECT_EQ(items.size(), 3u);  // two fused, one left over
    EXPECT_EQ(seven[1]->_iClass, 4);
    EXPECT_EQ(seven[1]->_strNo, ItemNo(102, 4));
    EXPECT_EQ(seven[1]->_iLv, 7);
    EXPECT_EQ(seven[6]->_iClass, 4);  // level 4, the fourth highest
    EXPECT_FALSE(Owned(seven[3]));
    EXPECT_EQ(seven[0]->_iClass, 3);  // the lowest is left over
    ASSERT_EQ(server.requests.size(), 1u);

    items.clear();
    Add(102, 3, 1);
    Add(102, 3, 1);
    EXPECT_EQ(inv->AutoForge(102, 3), 0);
    EXPECT_EQ(items.size(), 2u);
    EXPECT_EQ(server.requests.size(), 1u);
}

TEST_F(InventoryTest, OpeningSetsTheBarTheLabelAndTheCharacterMark) {
    inv->OpenInventory();
    EXPECT_FLOAT_EQ(inv->_scroll->value(), 0.99f);
    EXPECT_EQ(inv->_txtSortType->text(), "local0076 : local0032");
    EXPECT_FALSE(inv->_goCharacterLvUpPossible->activeSelf());
    account->FindGameData_Inven_Mat("43004")->_iCount = 100;
    account->SetExp(350);
    inv->OpenInventory();
    EXPECT_TRUE(inv->_goCharacterLvUpPossible->activeSelf());
    inv->CreateLine_Invoke(true);
    EXPECT_FLOAT_EQ(inv->_scroll->value(), 1);
}

}  // namespace
}  // namespace qm::test
