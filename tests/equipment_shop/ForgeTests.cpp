// The forge: choosing three copies, the fusion and its save, the lock while it is saved and
// played, the result screen, one list build at a time, and the bulk dismantle.
#include <algorithm>

#include "InventoryScreenFixture.hpp"

namespace qm::test {
namespace {

class ForgeTest : public InventoryScreenTest {
  protected:
    void SetUp() override {
        InventoryScreenTest::SetUp();
        auto& items = account->GetGameData_Inven_Equip();
        items.erase(items.begin() + 5, items.end());  // the five equipped items
        worn = items[0];                             // weapon 101 class 2 level 3, equipped
        low = Add(101, 2, 1);
        high = Add(101, 2, 7);
        other = Add(102, 1, 1);
        Add(102, 1, 2);
        Add(102, 1, 3);
        Add(201, 4, 1);  // a lone item: not listed for fusion
        inv->OpenInventory();
        FinishBuild();
        inv->BtnForge();
        FinishList();
        notes.clear();
        server.requests.clear();
    }
    void FinishList() {
        for (int i = 0; i < 600 && forge->ListBuilding(); ++i) world->Step(1.0f / 60);
    }
    std::vector<Inventory_Slot*> Cells() const {
        std::vector<Inventory_Slot*> out;
        for (auto& c : forge->_listInvenSlot)
            if (auto* cell = c.get(); cell && cell->gameObject()->activeSelf()) out.push_back(cell);
        return out;
    }
    Inventory_Slot* CellOf(const EquipPtr& e) const {
        for (auto* c : Cells())
            if (c->_dataSave_Equip == e) return c;
        return nullptr;
    }
    bool SlotFilled(int i) const { return forge->_imgForgeSlotIcon[i]->gameObject()->activeSelf(); }

    EquipPtr worn, low, high, other;
};

TEST_F(ForgeTest, ThreeCopiesFuseIntoTheHighestOneClassUpAndTheResultOpensFromTheAnimation) {
    // The fusion list: copies of three or more, equipped ones too, in part/group/class/level order.
    auto cells = Cells();
    ASSERT_EQ(cells.size(), 6u);
    EXPECT_EQ(cells[0]->_dataSave_Equip, high);
    EXPECT_EQ(cells[1]->_dataSave_Equip, worn);
    EXPECT_FALSE(forge->_goNoForgePossibleItem->activeSelf());

    CellOf(worn)->Click(2);
    CellOf(low)->Click(2);
    forge->BtnForge();  // two filled slots: nothing
    EXPECT_TRUE(server.requests.empty());
    CellOf(other)->Click(2);  // another item number: refused, no tick
    EXPECT_FALSE(CellOf(other)->IsChecked());
    CellOf(high)->Click(2);
    EXPECT_TRUE(SlotFilled(2));
    EXPECT_EQ(forge->_txtForgeSlotInfo[2]->text(), "Lv7");

    const int forged = account->GetSaveGameData_Achievement()->_iEquipment_ForgeCount;
    forge->BtnForge();
    EXPECT_EQ(high->_iClass, 3);
    EXPECT_EQ(high->_strNo, ItemNo(101, 3));
    EXPECT_EQ(high->_iLv, 7);
    EXPECT_FALSE(Owned(worn));
    EXPECT_FALSE(Owned(low));
    EXPECT_EQ(account->GetSaveGameData_Achievement()->_iEquipment_ForgeCount, forged + 1);
    ASSERT_EQ(server.requests.size(), 1u);
    EXPECT_EQ(server.TypesOf(0), fmt::format("{},{},{}", int(SaveDataType::INVEN), int(SaveDataType::NORMAL),
                                            int(SaveDataType::ACHIEVEMENT)));
    EXPECT_TRUE(forge->_bDontTouch);
    server.requests[0].completion(true);

    // The animation's end event opens the result screen with the kept item.
    EXPECT_TRUE(forge->CallMethod("AnimationFinish"));
    EXPECT_TRUE(result->gameObject()->activeSelf());
    EXPECT_FALSE(forge->gameObject()->activeSelf());
    EXPECT_EQ(result->_txtMaxLvBefore->text(), "10");
    EXPECT_EQ(result->_txtMaxLvAfter->text(), "15");
    // Weapon rows: attack, attack speed rate, critical; the option row of class 3.
    EXPECT_EQ(result->StatRowCount(), 3);
    EXPECT_EQ(result->_txtStatsBefore[0]->text(), "32");  // 20 + 2 x 6
    EXPECT_EQ(result->_txtStatAfter[0]->text(), "42");
    EXPECT_TRUE(result->_goLabelStats[4]->activeSelf());
    EXPECT_FLOAT_EQ(result->_rectBg->sizeDelta().y, 650);

    result->BtnExit();  // the first tap finishes the reveal
    EXPECT_TRUE(result->gameObject()->activeSelf());
    result->BtnExit();
    EXPECT_FALSE(result->gameObject()->activeSelf());
    EXPECT_TRUE(forge->gameObject()->activeSelf());
    FinishList();
    EXPECT_FALSE(forge->_bDontTouch);
    EXPECT_TRUE(forge->_goNoForgePossibleItem->activeSelf() == false);  // group 102 still fuses

    // Leaving the forge: the deleted weapon's part is left empty and the grid scrolls to the top.
    forge->BtnExit();
    EXPECT_EQ(Equiped(0)->_dataSave_Equip, nullptr);
    EXPECT_FLOAT_EQ(inv->_scroll->value(), 1);
    ExpectInvariants();
}

TEST_F(ForgeTest, WhileTheFusionIsSavedAndPlayedCellTapsAndTabsChangeNothing) {
    CellOf(worn)->Click(2);
    CellOf(low)->Click(2);
    CellOf(high)->Click(2);
    forge->BtnForge();
    ASSERT_TRUE(forge->_bDontTouch);
    // A tap on a ticked cell, a new pick, a tab or the exit: slot 0 keeps its cell.
    Inventory_Slot* first = forge->_listForgeSeletedSlot[0].get();
    ASSERT_NE(first, nullptr);
    first->Click(2);
    EXPECT_TRUE(first->IsChecked());
    if (auto* cell = CellOf(other)) cell->Click(2);
    forge->BtnDismantleTab();
    forge->BtnForgeTab();
    forge->BtnForgeSlot(0);
    forge->BtnExit();
    EXPECT_EQ(forge->_listForgeSeletedSlot[0].get(), first);
    EXPECT_EQ(forge->_iTabType, 0);
    EXPECT_TRUE(forge->gameObject()->activeSelf());
    server.requests[0].completion(true);
    forge->AnimationFinish();
    EXPECT_TRUE(result->gameObject()->activeSelf());
    result->AnimationFinish();
    result->BtnExit();
    FinishList();
    EXPECT_FALSE(forge->_bDontTouch);
    // A second animation event after the result closed opens nothing.
    forge->AnimationFinish();
    EXPECT_FALSE(result->gameObject()->activeSelf());
}

TEST_F(ForgeTest, EqualLevelsKeepSlotZeroAndAFourthPickOrEmptiedSlotFollowTheRules) {
    const EquipPtr a = Add(102, 1, 5), b = Add(102, 1, 5);
    forge->BtnForgeTab();
    FinishList();
    // Fill slot 0 with A, slot 1 with a copy, empty slot 0: an item of another number is refused.
    CellOf(other)->Click(2);
    CellOf(a)->Click(2);
    forge->BtnForgeSlot(0);
    EXPECT_FALSE(SlotFilled(0));
    CellOf(low)->Click(2);
    EXPECT_FALSE(SlotFilled(0));
    CellOf(b)->Click(2);
    EXPECT_EQ(forge->_listForgeSeletedSlot[0]->_dataSave_Equip, b);
    for (auto* c : Cells())
        if (c->_dataSave_Equip->_iGroup == 102 && c->_dataSave_Equip->_iLv == 3) c->Click(2);
    ASSERT_TRUE(SlotFilled(2));
    // A fourth pick is refused.
    for (auto* c : Cells())
        if (c->_dataSave_Equip->_iGroup == 102 && !c->IsChecked()) {
            c->Click(2);
            EXPECT_FALSE(c->IsChecked());
        }
    forge->BtnForge();
    EXPECT_EQ(b->_iClass, 2);  // level 5 like a, but in slot 0
    EXPECT_EQ(a->_iClass, 1);
    EXPECT_FALSE(Owned(a));
}

TEST_F(ForgeTest, OneListBuildAtATimeAcrossFastTabChanges) {
    auto& items = account->GetGameData_Inven_Equip();
    for (int i = 0; i < 120; ++i) Add(301, 3, 1 + i % 5);  // long lists: three batches
    forge->BtnForgeTab();
    forge->BtnDismantleTab();
    forge->BtnForgeTab();
    forge->BtnDismantleTab();
    FinishList();
    size_t unequipped = 0;
    for (auto& e : items) unequipped += e->_bUse ? 0 : 1;
    auto cells = Cells();
    EXPECT_EQ(cells.size(), unequipped);
    for (auto* c : cells) {
        EXPECT_EQ(c->_iForgeOrDismantle, 1);
        EXPECT_FALSE(c->_dataSave_Equip->_bUse);
    }
    EXPECT_FALSE(forge->ListBuilding());
}

TEST_F(ForgeTest, BulkDismantleSumsTheTicksAndItsRewardListEqualsTheYieldSlots) {
    forge->BtnDismantleTab();
    FinishList();
    EXPECT_EQ(Cells().size(), 6u);  // the unequipped items
    auto y = [&](int i) { return forge->_listDismantleRewardSlot[i].get(); };
    Inventory_Slot* weapon = CellOf(high);   // class 2 level 7: 4 + 7 material, 200 + 70 gold
    Inventory_Slot* armour = nullptr;        // class 4 level 1: 8 + 1 material, 400 + 10 gold
    for (auto* c : Cells())
        if (c->_dataSave_Equip->_iGroup == 201) armour = c;
    weapon->Click(2);
    EXPECT_EQ(y(0)->GetEtcAmount(), 270);
    EXPECT_EQ(y(1)->_dataSave_Mat->_iCount, 11);
    armour->Click(2);
    EXPECT_EQ(y(2)->_dataSave_Mat->_iCount, 9);
    EXPECT_TRUE(forge->_goDismantleBtn[1]->activeSelf());
    weapon->Click(2);  // untick: back to the armour alone, the weapon's material slot hidden
    EXPECT_EQ(y(0)->GetEtcAmount(), 410);
    EXPECT_FALSE(y(1)->gameObject()->activeSelf());
    weapon->Click(2);

    const int64_t gold = account->GetTotalGold();
    forge->BtnDismantle();
    EXPECT_TRUE(Noted("yes/no local0073 local0074"));
    forge->EquipDismantle();
    EXPECT_FALSE(Owned(high));
    EXPECT_EQ(account->GetSaveGameData_Achievement()->_iEquipment_DismantleCount, 2);
    ASSERT_EQ(server.requests.size(), 1u);
    server.requests[0].completion(true);
    ASSERT_EQ(services.rewardLists.size(), 1u);
    const auto& list = services.rewardLists[0];
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]._iType, 11);
    EXPECT_EQ(list[0]._iAmount, 680);
    EXPECT_EQ(list[1]._strNo, "42001");
    EXPECT_EQ(list[1]._iAmount, 11);
    EXPECT_EQ(list[2]._strNo, "42002");
    EXPECT_EQ(list[2]._iAmount, 9);
    EXPECT_EQ(account->GetTotalGold(), gold + 680);
    EXPECT_TRUE(forge->_goDismantleBtn[0]->activeSelf());
    FinishList();
    EXPECT_EQ(Cells().size(), 4u);
    // A second confirmation has nothing ticked and grants nothing.
    forge->EquipDismantle();
    EXPECT_EQ(server.requests.size(), 1u);
}

TEST_F(ForgeTest, ADroneWithoutAttackShowsNoRowsAndAnOptionOfXShowsNoOptionRow) {
    const EquipPtr drone = Add(501, 2, 1);  // class 2: drone attack 40, option "x"
    result->SetData(drone, nullptr);
    EXPECT_EQ(result->StatRowCount(), 1);
    EXPECT_FALSE(result->_goLabelStats[4]->activeSelf());
    const EquipPtr bare = Add(501, 1, 1);  // class 1: drone attack 0
    bare->_iClass = 1;
    result->SetData(bare, nullptr);
    EXPECT_EQ(result->StatRowCount(), 0);
    EXPECT_FLOAT_EQ(result->_rectBg->sizeDelta().y, 200);
}

}  // namespace
}  // namespace qm::test
