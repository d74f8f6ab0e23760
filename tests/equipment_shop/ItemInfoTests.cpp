// The item popup (stat lines, options, upgrade and its refusals), the single dismantle and the
// material popups, on the inventory's own records.
#include <algorithm>

#include "InventoryScreenFixture.hpp"
#include "equipment_shop/MainScene_Popup_Dismantle.hpp"
#include "equipment_shop/MainScene_Popup_Info_Equip.hpp"
#include "equipment_shop/MainScene_Popup_Info_Mat.hpp"

namespace qm::test {
namespace {

// Adds the item popup and the dismantle question to the inventory screens. A test puts an item
// into the account, calls Open to show it, presses a button, and then reads texts, records, notes
// and server requests.
class ItemInfoTest : public InventoryScreenTest {
  protected:
    void SetUp() override {
        InventoryScreenTest::SetUp();
        auto& w = *world;
        auto* go = w.CreateObject("InfoEquip");
        info = go->AddComponent<MainScene_Popup_Info_Equip>();
        auto obj = [&](const char* n) { return w.CreateObject(n, go->transform()); };
        auto text = [&](const char* n) { return obj(n)->AddComponent<platform::Text>(); };
        info->_goUpgradeGoldShortage = obj("Shortage");
        info->_goBtnUpgrade = obj("Upgrade");
        info->_goBtnUpgrade_Disable = obj("UpgradeOff");
        info->_goUpgradeEffect = obj("Effect");
        for (int i = 0; i < 6; ++i) {
            info->_goRarity.emplace_back(obj("Rarity"));
            info->_txtOption.emplace_back(text("Option"));
        }
        for (int i = 0; i < 3; ++i) info->_goStatImg.emplace_back(obj("StatImg"));
        for (int i = 0; i < 2; ++i) {
            info->_txtStats1.emplace_back(text("Label"));
            info->_txtStats2.emplace_back(text("Value"));
            info->_txtUpgradeCost.emplace_back(text("Cost"));
        }
        info->_txtName = text("Name");
        info->_txtLevel = text("Level");
        info->_txtDesc = text("Desc");
        info->_txtMaterialName = text("MatName");
        info->_txtUpgradeMatCount = text("MatCount");
        info->_txtBtnEquip = text("Equip");

        auto* dgo = w.CreateObject("Dismantle");
        dismantle = dgo->AddComponent<MainScene_Popup_Dismantle>();
        dismantle->_slotEquip = BuildSlot(w, dgo->transform(), "Item")->GetComponent<Inventory_Slot>();
        dismantle->_slotMat = BuildSlot(w, dgo->transform(), "Mat")->GetComponent<Inventory_Slot>();
        dismantle->_slotCoin = BuildSlot(w, dgo->transform(), "Coin")->GetComponent<Inventory_Slot>();

        // The grid is built here, so cells exist before a test starts. Opening leaves notes of its
        // own, such as the model's, so they are cleared last and a test can compare the whole
        // list.
        inv->OpenInventory();
        FinishBuild();
        notes.clear();
    }
    // Opens the popup on a grid cell of a fresh item.
    void Open(const EquipPtr& e) {
        // A record just added to the account has no cell until this rebuild. Worn items are not in
        // the grid, hence the search through the equipped slots below.
        inv->CreateLine();
        FinishBuild();
        Inventory_Slot* cell = e->_bUse ? nullptr : GridSlotOf(e);
        if (!cell)
            for (auto& s : inv->_listEquipedSlot)
                if (s->_dataSave_Equip == e) cell = s.get();
        ASSERT_NE(cell, nullptr);
        // BtnEquip closes the popup by switching it off, so it is switched on again before it is
        // filled.
        info->gameObject()->SetActive(true);
        info->SetData(cell, e->_bUse);
    }
    // A hidden line reads "-" whatever text it still holds, so the tables can tell a hidden line
    // from an empty one.
    std::string Line(int i) const {
        if (!info->_txtStats1[i]->gameObject()->activeSelf()) return "-";
        return info->_txtStats1[i]->text() + " " + info->_txtStats2[i]->text();
    }

    MainScene_Popup_Info_Equip* info = nullptr;
    MainScene_Popup_Dismantle* dismantle = nullptr;
};

TEST_F(ItemInfoTest, StatLinesFollowThePartTheLevelAndTheMaximum) {
    // line0 and line1 are what Line must return; icon0 is an index into _goStatImg, with -1 for no
    // check.
    struct Case {
        int group, cls, lv;
        const char *line0, *line1;
        int icon0;
    };
    // The number in brackets is the gain of the next level. Armour at level 5 of 10 shows 100 + 4
    // x 12 = 148 and (+12), the weapon's 24(+2) is 20 + 2 x 2, and the hat at its maximum has no
    // next level and so no bracket.
    const Case cases[] = {
        {201, 2, 5, "local0079 148(+12)", "-", 1},   // armour: HP 100 + 4 x 12, maximum 10
        {201, 1, 1, "local0079 100(+12)", "-", 1},   // level 1: the base alone
        {301, 1, 5, "local0079 70", "local0080 7", 1},  // hat at its maximum 5: plain values
        {101, 2, 3, "local0080 24(+2)", "local0082 75", 0},  // weapon: speed 1.25 x 60
        {501, 3, 2, "local0087 63(+3)", "-", 0},     // drone: its drone row's 60 + 3, nothing else
        {501, 1, 1, "-", "-", -1},                   // a drone with attack 0 shows no line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line0);
        const EquipPtr e = Add(c.group, c.cls, c.lv);
        Open(e);
        EXPECT_EQ(Line(0), c.line0);
        EXPECT_EQ(Line(1), c.line1);
        if (c.icon0 >= 0) {
            EXPECT_TRUE(info->_goStatImg[c.icon0]->activeSelf());
        }
        EXPECT_EQ(info->_goRarity[c.cls - 1]->activeSelf(), true);
    }
    const EquipPtr atMax = Add(301, 1, 5);
    Open(atMax);
    EXPECT_EQ(info->_txtLevel->text(), "Lv <color=#84FF00>5</color>/5");
    EXPECT_FALSE(info->_goBtnUpgrade->activeSelf());
    EXPECT_TRUE(info->_goBtnUpgrade_Disable->activeSelf());
    EXPECT_EQ(info->_txtUpgradeCost[0]->text(), "500");  // the row of level 5 all the same
}

// The item is class 3, so options 1 and 3 are reached and 5 is not. Option 1 stands bare, option 3
// gets its class's colour entry in front, and option 5 is wrapped in grey. An option text of "x"
// hides its line, so index 1 shows nothing.
TEST_F(ItemInfoTest, OptionLinesOfTheGroupAreColouredUpToTheItemsClassAndGreyAbove) {
    const EquipPtr e = Add(201, 3, 1);
    Open(e);
    EXPECT_EQ(info->_txtOption[0]->text(), "opt1");
    EXPECT_FALSE(info->_txtOption[1]->gameObject()->activeSelf());  // class 2's text is "x"
    EXPECT_EQ(info->_txtOption[2]->text(), GameDataDefine::_dicClassAddColor[3] + " opt3");
    EXPECT_EQ(info->_txtOption[4]->text(), "<color=#637589>" + GameDataDefine::_dicClass[5] + " opt5</color>");
}

TEST_F(ItemInfoTest, UpgradeRefusesInOrderOrSpendsMaterialAndGoldOnce) {
    const EquipPtr e = Add(201, 1, 5);  // cost at level 5: 5 of "42002" and 500 gold; maximum 5
    // A reference to the account's own gold: writing it sets up a case, and reading it shows what
    // the upgrade spent.
    auto& gold = account->GetInGameData_Normal()._iGold;
    struct Case {
        int mat, lv;
        int64_t gold;
        const char* toast;
    };
    // Each case passes the checks before its own. With 4 of 5 material the first is refused for
    // material though the item is at its maximum; at level 4, which costs 4 and 400 gold, 399 is
    // one short; with both in hand at level 5 the maximum refuses.
    const Case cases[] = {
        {4, 5, 1000, "toast local0044"},  // material first, even at the maximum
        {5, 4, 399, "toast local0026"},
        {5, 5, 1000, "toast local0045"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toast);
        e->_iLv = c.lv;
        account->FindGameData_Inven_Mat("42002")->_iCount = c.mat;
        gold = c.gold;
        Open(e);
        notes.clear();
        server.requests.clear();
        info->BtnUpgrade();
        EXPECT_EQ(notes, std::vector<std::string>{c.toast});
        EXPECT_EQ(e->_iLv, c.lv);
        EXPECT_EQ(gold, c.gold);
        EXPECT_TRUE(server.requests.empty());
    }
    // A material never owned: refused, and a zero-count record is left behind.
    const EquipPtr hat = Add(301, 2, 1);
    Open(hat);
    EXPECT_EQ(info->_txtUpgradeMatCount->text(), "0/1");
    info->BtnUpgrade();
    // 0 means an empty record was made by the lookup; MatCount gives -1 when there is no record,
    // as after the upgrade below.
    EXPECT_EQ(MatCount("42003"), 0);

    // Exactly the cost: the upgrade goes through and the material's record leaves the list.
    e->_iLv = 4;
    account->FindGameData_Inven_Mat("42002")->_iCount = 4;
    gold = 400;
    Open(e);
    EXPECT_TRUE(info->_goBtnUpgrade->activeSelf());
    EXPECT_FALSE(info->_goUpgradeGoldShortage->activeSelf());
    const int before = account->GetSaveGameData_Achievement()->_iEquipment_UpgradeCount;
    server.requests.clear();
    info->BtnUpgrade();
    EXPECT_EQ(e->_iLv, 5);
    EXPECT_EQ(gold, 0);
    EXPECT_EQ(MatCount("42002"), -1);
    EXPECT_EQ(account->GetSaveGameData_Achievement()->_iEquipment_UpgradeCount, before + 1);
    ASSERT_EQ(server.requests.size(), 1u);
    EXPECT_EQ(server.TypesOf(0), fmt::format("{},{},{}", int(SaveDataType::INVEN), int(SaveDataType::NORMAL),
                                            int(SaveDataType::ACHIEVEMENT)));
    // Read without a new Open, so the popup has refreshed itself: 100 + 4 x 12, with no bracket at
    // level 5 of 5.
    EXPECT_EQ(Line(0), "local0079 148");  // now at the maximum
    EXPECT_TRUE(info->_goUpgradeEffect->activeSelf());
}

TEST_F(ItemInfoTest, EquipOrRemoveFromThePopupSavesInventoryOnceAndCloses) {
    const EquipPtr hat = Add(301, 2, 1);
    Open(hat);
    server.requests.clear();
    // The account already wears a hat, so this press swaps the two. On the second opening Open
    // finds the item in an equipped slot and the same button removes it; the old hat does not come
    // back, so the slot ends empty.
    info->BtnEquip();
    EXPECT_TRUE(hat->_bUse);
    EXPECT_FALSE(info->gameObject()->activeSelf());
    ASSERT_EQ(server.requests.size(), 1u);
    EXPECT_EQ(server.TypesOf(0), std::to_string(int(SaveDataType::INVEN)));
    EXPECT_TRUE(Noted("top touch true"));
    FinishBuild();
    Open(hat);
    info->BtnEquip();
    EXPECT_FALSE(hat->_bUse);
    EXPECT_EQ(Equiped(2)->_dataSave_Equip, nullptr);
    ExpectInvariants();
}

TEST_F(ItemInfoTest, DismantleYieldsClassAndLevelRowsAndCreditsOnce) {
    const EquipPtr worn = account->GetGameData_Inven_Equip()[1];  // armour class 1 level 2, equipped
    Open(worn);
    notes.clear();
    // This press asks and credits nothing yet. The question is recorded as a note, so the test
    // fills the dismantle popup itself with the same 4 material and 120 gold.
    info->BtnDismantle();
    // Class 1: 2 material, 100 gold; level 2: 2 material, 20 gold.
    EXPECT_EQ(notes, std::vector<std::string>{"open dismantle " + worn->_strNo + " 42002x4 gold 120"});
    MatPtr yield = InGameData_Mat_Info::Create("42002", 4);
    bool closed = false;
    dismantle->gameObject()->SetActive(true);
    dismantle->SetData(worn, yield, 120, [&] { closed = true; });
    EXPECT_EQ(dismantle->_slotMat->_txtMatCount->text(), "4");
    EXPECT_EQ(dismantle->_slotCoin->_txtMatCount->text(), "120");
    const int64_t gold = account->GetTotalGold();
    server.requests.clear();
    dismantle->BtnYes();
    EXPECT_TRUE(closed);
    EXPECT_FALSE(Owned(worn));
    EXPECT_EQ(MatCount("42002"), 4);  // the yield record itself joined the list
    EXPECT_EQ(account->GetTotalGold(), gold + 120);
    EXPECT_EQ(account->GetSaveGameData_Achievement()->_iEquipment_DismantleCount, 1);
    ASSERT_EQ(server.requests.size(), 1u);
    // A second yes on the same question credits nothing.
    dismantle->SetData(worn, InGameData_Mat_Info::Create("42002", 4), 120, nullptr);
    // The item is gone from the inventory, so stock, gold and the request count must stay as after
    // the first yes.
    dismantle->BtnYes();
    EXPECT_EQ(MatCount("42002"), 4);
    EXPECT_EQ(account->GetTotalGold(), gold + 120);
    EXPECT_EQ(server.requests.size(), 1u);
    inv->CreateLine_Invoke(false);
    EXPECT_EQ(Equiped(1)->_dataSave_Equip, nullptr);

    // Held already: the count grows. No: nothing changes.
    const EquipPtr other = Add(201, 2, 1);
    dismantle->SetData(other, InGameData_Mat_Info::Create("42002", 5), 210, nullptr);
    dismantle->BtnNo();
    EXPECT_TRUE(Owned(other));
    // No leaves the question filled in, so a yes can still follow it: 4 held + 5 yielded = 9. The
    // null callback does not stop it.
    dismantle->BtnYes();
    EXPECT_EQ(MatCount("42002"), 9);
}

TEST_F(ItemInfoTest, AnItemWithoutItsRowShowsNothingAndCannotBeUpgraded) {
    // Built by hand with a number that has no row. It goes into the inventory so that the grid
    // gives it a cell, which Open needs.
    auto ghost = std::make_shared<InGameData_Equip_Info>();
    ghost->_strNo = "49999901";
    ghost->_iClass = 1;
    ghost->_iLv = 1;
    ghost->_iEquipPart = 2;
    account->GetGameData_Inven_Equip().push_back(ghost);
    Open(ghost);
    EXPECT_EQ(Line(0), "-");
    EXPECT_TRUE(info->_goBtnUpgrade_Disable->activeSelf());
    // Plenty of gold, so that a lack of it cannot be what stops the upgrade.
    account->GetInGameData_Normal()._iGold = 1'000'000;
    server.requests.clear();
    info->BtnUpgrade();
    info->BtnDismantle();
    EXPECT_EQ(ghost->_iLv, 1);
    EXPECT_TRUE(server.requests.empty());
    EXPECT_TRUE(Owned(ghost));
}

TEST_F(ItemInfoTest, OwnedMaterialsListsOnlyCountsAboveZeroAndReusesItsCells) {
    auto* go = world->CreateObject("InvenMat");
    auto* mats = go->AddComponent<MainScene_Popup_Inven_Mat>();
    mats->_rectContent = world->CreateObject("Content", go->transform());
    mats->_prefInvenMatSlot = "TestInvenSlot";
    mats->_goNoMaterials = world->CreateObject("None", go->transform());
    account->GetGameData_Inven_Mat().clear();
    // The lookup itself makes the record, with count 0, when none is held.
    account->FindGameData_Inven_Mat("42001");  // count 0: never listed
    mats->SetData();
    EXPECT_TRUE(mats->_goNoMaterials->activeSelf());
    EXPECT_TRUE(mats->_listSlotMat.empty());
    account->FindGameData_Inven_Mat("42002")->_iCount = 3;
    account->FindGameData_Inven_Mat("42003")->_iCount = 1;
    mats->SetData();
    ASSERT_EQ(mats->_listSlotMat.size(), 2u);
    EXPECT_EQ(mats->_listSlotMat[0]->_txtMatCount->text(), "3");
    // Kept to prove reuse: once 42002 drops to 0, 42003 moves up into this same cell with its
    // count 1, and the second cell is switched off but stays in the list.
    auto* first = mats->_listSlotMat[0].get();
    account->FindGameData_Inven_Mat("42002")->_iCount = 0;
    mats->SetData();
    EXPECT_EQ(mats->_listSlotMat[0].get(), first);
    EXPECT_EQ(mats->_listSlotMat[0]->_txtMatCount->text(), "1");
    EXPECT_FALSE(mats->_listSlotMat[1]->gameObject()->activeSelf());
    EXPECT_FALSE(mats->_goNoMaterials->activeSelf());
}

}  // namespace
}  // namespace qm::test
