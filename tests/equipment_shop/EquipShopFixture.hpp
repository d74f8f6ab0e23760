/*
 * Builds a small table set whose numbers follow simple formulas and signs a test account in on it,
 * so a test can work out its expected values by hand. The tables come first, because the account,
 * the two managers and every item made by Add read the same shared set. SetUp then signs in, hooks
 * the lobby observer, registers the cell template and fills the inventory. It empties the request
 * and note lists last, so a test sees only what it caused itself. A test then changes items
 * through Add, steps the world with Frames and checks the outcome with MatCount, Owned and Noted.
 */
#pragma once
// The account of the progress tests with a table set of equipment, characters and costs, the
// lookups the screens use, a fixture inventory of 100 items, and the frame's calls noted.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>
#include <vector>

#include "../progress/AccountTestSupport.hpp"
#include "battle/EquipmentManager.hpp"
#include "equipment_shop/EquipLobbyLinks.hpp"
#include "equipment_shop/Inventory_Slot.hpp"
#include "foundation/lookups/PlayerDataManager.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"

namespace qm::test {

// Groups: 101 weapon, 201 armour, 301 hat, 401 ring, 501 drone, 102 a second weapon. Item numbers
// "4" + part + group(3) + "01" + class(2); class 1 to 6 in each group.
inline std::string ItemNo(int32_t group, int32_t cls) { return fmt::format("4{}{}01{:02}", group / 100, group, cls); }

inline std::shared_ptr<JsonData_Total> EquipTables() {
    auto t = SmallTables();
    // The third column is the running sum of the second: 100, 100 + 200 = 300, 300 + 300 = 600.
    // Level 4 ends the list with zeros.
    t->listUserLvData = {{1, 100, 100, 0}, {2, 200, 300, 0}, {3, 300, 600, 0}, {4, 0, 0, 0}};
    // The characters share one set of stats, so they differ only in order, default flag and cost.
    auto chr = [](std::string no, int order, int def, int costType, int qty) {
        CharacterData c;
        c.No = std::move(no);
        c.Name = "name_" + c.No;
        c.HP = 100;
        c.HP_Up = 10;
        c.At = 20;
        c.At_Up = 2;
        c.Critical_Chance = 0.05f;
        c.Dodge_Chance = 0.03f;
        c.Skill_No = "1";
        c.Unlock_Desc = "x";
        c.Is_Open = 1;
        c.Order = order;
        c.Default = def;
        c.Cost_Type = costType;
        c.Cost_Qty = qty;
        return c;
    };
    t->listCharacterData = {chr("10001", 1, 1, 0, 0), chr("10002", 2, 0, 1, 1000), chr("10003", 3, 0, 2, 50),
                            chr("10004", 4, 0, 7, 0), chr("10005", 5, 0, 0, 0)};
    t->listCharacterSkillData = {{"1", 10, 50, "skill", "desc", ""}};
    // Only 10001 gets stat rows: level 1 adds flat values, level 2 adds rates and chances, so each
    // kind can be checked apart.
    CharacterStatData s1, s2;
    s1.Char = "10001";
    s1.Char_Level = 1;
    s1.HP = 5;
    s1.At = 1;
    s2.Char = "10001";
    s2.Char_Level = 2;
    s2.HP_Rate = 0.1f;
    s2.At_Rate = 0.5f;
    s2.Critical_Chance = 0.01f;
    s2.Dodge_Chance = 0.02f;
    t->listCharacterStatData = {s1, s2};
    for (int lv = 1; lv <= 5; ++lv) t->listCharacterUpgradeData.push_back({lv, 2 * lv, 100 * lv});
    // Drops the equipment rows SmallTables brought, so the list holds only the rows added below.
    t->listEquipmentData.clear();
    // A row outside the group loop, with no class, name or material set. Its number has eight
    // digits while ItemNo gives nine (group 101, class 2 is 411010102), so the two cannot collide.
    EquipmentData bare;
    bare.No = "41010100";
    bare.Equip_Part = 1;
    bare.Group = 100;
    bare.At = 7;
    bare.HP = 3;
    bare.At_Speed = 1.0f;
    bare.At_Rate = 0.1f;
    bare.Critical_Chance = 0.02f;
    bare.Max_Lv = 1;
    bare.Option_Desc = "x";
    t->listEquipmentData.push_back(bare);
    for (int group : {101, 102, 201, 301, 401, 501})
        for (int cls = 1; cls <= 6; ++cls) {
            EquipmentData e;
            e.No = ItemNo(group, cls);
            e.Item_Name = "item_" + e.No;
            e.Equip_Part = group / 100;
            e.Group = group;
            e.Class = cls;
            // Class 2 stops at level 10 and class 3 at 15, the before and after values the fusion
            // result test reads.
            e.Max_Lv = 5 * cls;
            e.Material = fmt::format("4200{}", group / 100);
            // Class 2 carries "x", for which the result screen shows no option row; the other
            // classes get a real option text.
            e.Option_Desc = cls == 2 ? "x" : fmt::format("opt{}", cls);
            switch (e.Equip_Part) {
                case 1:
                    // Attack grows with class, so a fusion shows in the numbers: at level 7, class
                    // 2 has 20 + 2 x 6 = 32 and class 3 has 42.
                    e.At = 10 * cls;
                    e.At_Up = 2;
                    e.At_Speed = 1.25f;
                    e.At_Speed_Rate = 0.1f;
                    e.Critical_Chance = 0.01f * cls;
                    break;
                case 2:
                    e.HP = 100;
                    e.HP_Up = 12;
                    e.HP_Rate = 0.05f;
                    e.Dodge_Chance = 0.01f;
                    break;
                case 3:
                    e.HP = 50;
                    e.HP_Up = 5;
                    e.At = 3;
                    e.At_Up = 1;
                    break;
                case 4:
                    e.At = 4;
                    e.At_Up = 1;
                    e.At_Rate = 0.02f;
                    break;
                case 5:
                    e.At = 99;  // never counted: drones stay out of the summary
                    e.At_Up = 3;
                    e.HP = 99;
                    break;
            }
            t->listEquipmentData.push_back(e);
            if (group == 501) {
                DroneData d;
                d.Equipment_No = e.No;
                // Class 1 drones have no attack, which gives the result screen a case without stat
                // rows; class 2 has 40.
                d.At = cls == 1 ? 0 : 20 * cls;
                t->listDroneData.push_back(d);
            }
        }
    // Thirty levels reach the highest Max_Lv above, 5 x 6 for class 6.
    for (int lv = 1; lv <= 30; ++lv) {
        t->listEquipmentUpgradeCost.push_back({lv, lv, 100 * lv});
        t->listEquipDismantleLvData.push_back({lv, lv, 10 * lv});
    }
    // A dismantle adds the class row to the level row: class 2 at level 7 yields 4 + 7 = 11
    // material and 200 + 70 = 270 gold.
    for (int cls = 1; cls <= 6; ++cls) t->listEquipDismantleClassData.push_back({cls, 2 * cls, 100 * cls});
    // These numbers must match the Material strings built above, one for each part.
    for (int p = 1; p <= 5; ++p) t->listMaterialData.push_back({fmt::format("4200{}", p), "mat", "matdesc", p, 0});
    t->listMaterialData.push_back({"43004", "sapphire", "desc", 9, 0});
    return t;
}

class EquipShopTest : public AccountTest {
  protected:
    void SetUp() override {
        AccountTest::SetUp();
        tables = EquipTables();
        account->Init(tables);
        auto* go = world->CreateObject("Lookups");
        go->AddComponent<EquipmentManager>()->Init(tables);
        go->AddComponent<PlayerDataManager>()->Init(tables);
        ASSERT_TRUE(SignIn());
        lobbylinks::_observer = [this](const std::string& line) { notes.push_back(line); };
        world->RegisterTemplate("TestInvenSlot", [](platform::World& w, platform::Transform* parent) {
            return BuildSlot(w, parent, "Cell");
        });
        FillInventory();
        server.requests.clear();
        notes.clear();
    }
    void TearDown() override {
        // The observer captures this fixture, so it is unhooked before the base class tears down.
        lobbylinks::_observer = nullptr;
        AccountTest::TearDown();
    }

    // Static, so the template's captureless function can call it without a fixture.
    static platform::GameObject* BuildSlot(platform::World& w, platform::Transform* parent, const std::string& name) {
        auto* go = w.CreateObject(name, parent);
        auto* slot = go->AddComponent<Inventory_Slot>();
        auto child = [&](const char* n) { return w.CreateObject(n, go->transform()); };
        slot->_goNew = child("New");
        slot->_goExclamationMark = child("Forge");
        slot->_goCheckMark = child("Check");
        slot->_goPossibleLvUp = child("LvUp");
        slot->_goEquipEffect = child("Effect");
        slot->_imgBg = go->AddComponent<platform::Image>();
        slot->_imgIcon = child("Icon")->AddComponent<platform::Image>();
        slot->_txtMatCount = child("Count")->AddComponent<platform::Text>();
        for (auto* m : {slot->_goNew.get(), slot->_goExclamationMark.get(), slot->_goCheckMark.get()}) m->SetActive(false);
        return go;
    }

    // Appends to the account's list without checking the level against Max_Lv or refreshing a
    // screen; a list already built must be rebuilt to show the item.
    EquipPtr Add(int32_t group, int32_t cls, int32_t lv, bool use = false, int32_t side = 0) {
        auto e = InGameData_Equip_Info::Create(ItemNo(group, cls), *tables);
        e->_iLv = lv;
        e->_bUse = use;
        e->_iLeftRight = side;
        account->GetGameData_Inven_Equip().push_back(e);
        return e;
    }
    // 100 items: a weapon, armour, hat, left ring and drone equipped; 95 in the grid, of every group
    // and class 1 to 5, levels 1 to 5.
    void FillInventory() {
        account->GetGameData_Inven_Equip().clear();
        account->GetSaveLocalData_Etc()->_listNewEquip.clear();
        Add(101, 2, 3, true);
        Add(201, 1, 2, true);
        Add(301, 1, 1, true);
        Add(401, 1, 1, true, -1);
        Add(501, 2, 1, true);
        const int groups[] = {101, 102, 201, 301, 401, 501};
        // The group changes with each item, the class after every six: i = 37 gives group 102,
        // class 2, level 3.
        for (int i = 0; i < 95; ++i) Add(groups[i % 6], 1 + (i / 6) % 5, 1 + i % 5);
    }
    int32_t MatCount(const std::string& no) {
        for (const auto& m : account->GetGameData_Inven_Mat())
            if (m->_strNo == no) return m->_iCount;
        // Tells a material with no entry (-1) from one whose count is 0.
        return -1;
    }
    // Looks for this very object, not its number, so a fused item still counts as owned after its
    // number changes.
    bool Owned(const EquipPtr& e) {
        const auto& inv = account->GetGameData_Inven_Equip();
        return std::find(inv.begin(), inv.end(), e) != inv.end();
    }
    bool Noted(const std::string& line) const { return std::find(notes.begin(), notes.end(), line) != notes.end(); }
    void Frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) world->Step(dt);
    }

    std::shared_ptr<JsonData_Total> tables;
    std::vector<std::string> notes;
};

}  // namespace qm::test
