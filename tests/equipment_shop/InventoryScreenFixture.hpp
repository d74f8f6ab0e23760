/*
 * Builds the equipment tab, the ring choice, the forge and its result screen out of bare world
 * objects, so that tests can press their buttons without a real scene. SetUp fills the fields of
 * the screens, links inventory to ring choice and forge, and forge to result, and then calls Init.
 * Tests act through the four pointers and read back through the grid helpers. The grid fills over
 * several frames, so a test runs FinishBuild before it looks at the complete grid;
 * ExpectInvariants then compares the account's records with the equipped slots.
 */
#pragma once
// The equipment tab, its ring choice and the forge with its result screen, wired as the lobby
// scene wires them, on the account of EquipShopTest.
#include "EquipShopFixture.hpp"
#include "equipment_shop/MainScene_Forge.hpp"
#include "equipment_shop/MainScene_Inventory.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/ui/Scrollbar.hpp"

namespace qm::test {

class InventoryScreenTest : public EquipShopTest {
  protected:
    void SetUp() override {
        // The base goes first: the next line dereferences world, which this class does not create.
        EquipShopTest::SetUp();
        auto& w = *world;
        auto* root = w.CreateObject("Inventory");
        inv = root->AddComponent<MainScene_Inventory>();
        auto* tab = w.CreateObject("Tab", root->transform());
        inv->_goInventory = tab;
        inv->_rectContent = w.CreateObject("Content", tab->transform());
        inv->_transChar = w.CreateObject("CharAnchor", tab->transform());
        inv->_scroll = w.CreateObject("Scroll", tab->transform())->AddComponent<platform::Scrollbar>();
        inv->_goForgePossible = w.CreateObject("ForgeMark", tab->transform());
        inv->_goCharacterLvUpPossible = w.CreateObject("CharMark", tab->transform());
        inv->_txtSortType = w.CreateObject("Sort", tab->transform())->AddComponent<platform::Text>();
        for (auto& t : inv->_txtStats) t = w.CreateObject("Stat", tab->transform())->AddComponent<platform::Text>();
        inv->_prefInvenSlot = "TestInvenSlot";
        // Slot i takes part parts[i] and side sides[i]. Slot parts count from 0, one below an
        // item's _iEquipPart, so the two entries of part 3 are the left ring (-1) and the right
        // ring (1), and the last, part 4, is the drone. Equiped(i) relies on this order.
        const int parts[6] = {0, 1, 2, 3, 3, 4}, sides[6] = {0, 0, 0, -1, 1, 0};
        for (int i = 0; i < 6; ++i) {
            auto* slot = BuildSlot(w, tab->transform(), "Equiped")->GetComponent<Inventory_Slot>();
            slot->_bEquipedSlot = true;
            slot->_iEquipedPart = parts[i];
            slot->_iLeftRight = sides[i];
            slot->transform()->SetPosition({float(i), 0, 0});
            inv->_listEquipedSlot.emplace_back(slot);
        }
        auto* ringGo = w.CreateObject("RingSelect", root->transform());
        ring = ringGo->AddComponent<MainScene_Popup_Ring_Select>();
        // Index 0 is the choice for the left side (-1) and index 1 for the right (1), as BtnRing
        // takes them.
        for (int i = 0; i < 2; ++i) {
            auto* button = w.CreateObject("Choice", ringGo->transform());
            ring->_imgRingIcon[i] = w.CreateObject("Icon", button->transform())->AddComponent<platform::Image>();
            ring->_imgSlotBg[i] = button->AddComponent<platform::Image>();
            ring->_txtRingLv[i] = w.CreateObject("Lv", button->transform())->AddComponent<platform::Text>();
        }
        inv->_scrRingSelect = ring;

        auto* forgeGo = w.CreateObject("Forge", root->transform());
        forge = forgeGo->AddComponent<MainScene_Forge>();
        forge->_anim = forgeGo->AddComponent<platform::Animator>();
        for (int i = 0; i < 3; ++i) {
            auto* s = w.CreateObject("ForgeSlot", forgeGo->transform());
            forge->_imgForgeSlotBg[i] = s->AddComponent<platform::Image>();
            forge->_imgForgeSlotIcon[i] = w.CreateObject("Icon", s->transform())->AddComponent<platform::Image>();
            forge->_txtForgeSlotInfo[i] = w.CreateObject("Lv", s->transform())->AddComponent<platform::Text>();
        }
        forge->_rectContent = w.CreateObject("List", forgeGo->transform())->AddComponent<platform::RectTransform>();
        forge->_prefInvenSlot = "TestInvenSlot";
        forge->_goNoForgePossibleItem = w.CreateObject("NoForge", forgeGo->transform());
        forge->_goNoDismantlePossibleItem = w.CreateObject("NoDismantle", forgeGo->transform());
        forge->_scroll = w.CreateObject("Scroll", forgeGo->transform())->AddComponent<platform::Scrollbar>();
        for (auto& g : forge->_goTab) g = w.CreateObject("Tab", forgeGo->transform());
        for (auto& g : forge->_goTopScreen) g = w.CreateObject("Top", forgeGo->transform());
        for (auto& g : forge->_goDismantleBtn) g = w.CreateObject("DismantleBtn", forgeGo->transform());
        // AReSortDestroysTheSlotsItNoLongerNeeds counts live slots as the grid plus 12: these six
        // and the six equipped ones. Another number here needs another number there.
        for (int i = 0; i < 6; ++i)
            forge->_listDismantleRewardSlot.emplace_back(
                BuildSlot(w, forgeGo->transform(), "Yield")->GetComponent<Inventory_Slot>());
        auto* resultGo = w.CreateObject("Forging", root->transform());
        result = resultGo->AddComponent<MainScene_Forging>();
        result->_anim = resultGo->AddComponent<platform::Animator>();
        for (int i = 0; i < 6; ++i) result->_goClass.emplace_back(w.CreateObject("Class", resultGo->transform()));
        // The four lists grow in step, so one index means the same row in each of them.
        for (int i = 0; i < 5; ++i) {
            auto* row = w.CreateObject("Row", resultGo->transform());
            result->_goLabelStats.emplace_back(row);
            result->_txtStatTitle.emplace_back(w.CreateObject("T", row->transform())->AddComponent<platform::Text>());
            result->_txtStatsBefore.emplace_back(w.CreateObject("B", row->transform())->AddComponent<platform::Text>());
            result->_txtStatAfter.emplace_back(w.CreateObject("A", row->transform())->AddComponent<platform::Text>());
        }
        result->_rectBg = w.CreateObject("Bg", resultGo->transform())->AddComponent<platform::RectTransform>();
        result->_txtMaxLvBefore = w.CreateObject("MaxB", resultGo->transform())->AddComponent<platform::Text>();
        result->_txtMaxLvAfter = w.CreateObject("MaxA", resultGo->transform())->AddComponent<platform::Text>();
        forge->_scrForging = result;
        inv->_scrForge = forge;
        // Init waits until the fields and the links between the screens are set; run earlier, it
        // could meet a null reference.
        inv->Init();
        forge->Init();
    }

    // Keeps the list's order, which the sort tests read as the order of the grid. Null references
    // and switched-off slots are left out, so the size can be smaller than the list's.
    std::vector<Inventory_Slot*> GridShown() const {
        std::vector<Inventory_Slot*> out;
        for (auto& s : inv->_listInvenSlot_Equip)
            if (auto* slot = s.get(); slot && slot->gameObject()->activeSelf()) out.push_back(slot);
        return out;
    }
    // Matches the very record by pointer, so an equal copy finds nothing. The slot may be switched
    // off, since activity is not checked, and null comes back when no cell holds the item.
    Inventory_Slot* GridSlotOf(const EquipPtr& e) const {
        for (auto& s : inv->_listInvenSlot_Equip)
            if (auto* slot = s.get(); slot && slot->_dataSave_Equip == e) return slot;
        return nullptr;
    }
    Inventory_Slot* Equiped(int i) const { return inv->_listEquipedSlot[i].get(); }
    // Runs the grid build to its end.
    void FinishBuild() {
        // Waits for a build and for a re-sort alike. The cap of 600 steps, 10 seconds of game
        // time, keeps a build that never ends from hanging the run; the caller's own checks then
        // show it.
        for (int i = 0; i < 600 && (inv->_bCreateLine || inv->_bGridResort); ++i) world->Step(1.0f / 60);
    }

    // The used/side rules: one item per part but the ring; rings on distinct sides -1 and +1; every
    // unequipped item on side 0; the equipped slots show exactly the equipped items.
    void ExpectInvariants() {
        int perPart[6] = {};
        int sides = 0;
        int equippedCount = 0;
        for (const auto& e : account->GetGameData_Inven_Equip()) {
            if (!e->_bUse) {
                EXPECT_EQ(e->_iLeftRight, 0) << e->_strNo;
                continue;
            }
            ++equippedCount;
            ++perPart[e->_iEquipPart];
            if (e->_iEquipPart == 4) {
                EXPECT_TRUE(e->_iLeftRight == -1 || e->_iLeftRight == 1);
                // A left ring adds 1 and a right ring 10, so one on each side gives 11, while two
                // on the left give 2 and two on the right 20, which the check below refuses.
                sides += e->_iLeftRight == -1 ? 1 : 10;
            } else {
                EXPECT_EQ(e->_iLeftRight, 0);
            }
        }
        // Part 4 is missing here because two rings may be worn; the sum of sides covers them.
        for (int p : {1, 2, 3, 5}) EXPECT_LE(perPart[p], 1) << "part " << p;
        EXPECT_TRUE(sides == 0 || sides == 1 || sides == 10 || sides == 11) << sides;
        int shown = 0;
        for (auto& s : inv->_listEquipedSlot) {
            auto* slot = s.get();
            if (!slot->_dataSave_Equip) continue;
            ++shown;
            EXPECT_TRUE(slot->_dataSave_Equip->_bUse);
            EXPECT_EQ(slot->_dataSave_Equip->_iEquipPart - 1, slot->_iEquipedPart);
            if (slot->_iEquipedPart == 3) {
                EXPECT_EQ(slot->_dataSave_Equip->_iLeftRight, slot->_iLeftRight);
            }
        }
        // The loop proves that shown items are in use; the equal counts catch an item in use that
        // no slot shows.
        EXPECT_EQ(shown, equippedCount);
    }

    MainScene_Inventory* inv = nullptr;
    MainScene_Popup_Ring_Select* ring = nullptr;
    MainScene_Forge* forge = nullptr;
    MainScene_Forging* result = nullptr;
};

}  // namespace qm::test
