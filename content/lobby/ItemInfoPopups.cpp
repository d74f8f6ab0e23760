// The item popup, the dismantle question, the material popup, the owned materials and the
// character popup.
#include <fmt/format.h>

#include "content/lobby/InventoryScreens.hpp"
#include "content/lobby/InventoryUi.hpp"
#include "equipment_shop/MainScene_Popup_Dismantle.hpp"
#include "equipment_shop/MainScene_Popup_Info_Equip.hpp"
#include "equipment_shop/MainScene_Popup_Info_Mat.hpp"
#include "platform/ui/LayoutGroup.hpp"

namespace content::lobby {

using namespace inventoryui;

// Fills the popup's fields and returns it hidden. The lists are filled in a fixed order, so their
// indexes are part of what the component relies on.
qm::MainScene_Popup_Info_Equip* BuildItemInfo(platform::World& w, platform::Transform* parent) {
    auto* go = Panel(w, "PopupInfoEquip", parent, Full());
    auto* p = go->AddComponent<qm::MainScene_Popup_Info_Equip>();
    auto* t = go->transform();
    // Pictures ignore taps by default. The background turns them on again so that a tap between
    // the buttons stops here and does not reach the screen below.
    Picture(w, "Bg", t, {{0, 0}, {1500, 860}})->raycastTarget = true;
    p->_imgEquipBg = Picture(w, "ItemBg", t, {{-600, 280}, {180, 180}});
    p->_imgEuipIcon = Picture(w, "ItemIcon", t, {{-600, 280}, {150, 150}});
    p->_imgEquipClass = Picture(w, "ClassIcon", t, {{-490, 350}, {50, 50}});
    // Six marks at one spot, stored from index 0 for Rarity1 to index 5 for Rarity6, so a grade
    // counted from 1 needs 1 taken off.
    for (int c = 0; c < 6; ++c) p->_goRarity.emplace_back(Panel(w, fmt::format("Rarity{}", c + 1), t, {{-600, 170}, {10, 10}}));
    p->_txtName = Label(w, "Name", t, "", {{0, 350}, {700, 60}});
    p->_txtLevel = Label(w, "Level", t, "", {{0, 290}, {700, 50}});
    const char* icons[3] = {"IconAttack", "IconHP", "IconSpeed"};
    // The remainder gives y 220, 160 and 220, so the attack and speed icons share the first row
    // and the HP icon has the second. The component has to show one of the two that overlap.
    for (int i = 0; i < 3; ++i) p->_goStatImg.emplace_back(Panel(w, icons[i], t, {{-320, 220.0f - 60 * (i % 2)}, {40, 40}}));
    // Labels and values are appended in pairs, and their rows at y 220 and 160 line up with the
    // icons to the left.
    for (int i = 0; i < 2; ++i) {
        p->_txtStats1.emplace_back(Label(w, fmt::format("StatLabel{}", i), t, "", {{-120, 220.0f - 60 * i}, {300, 50}}));
        p->_txtStats2.emplace_back(Label(w, fmt::format("StatValue{}", i), t, "", {{250, 220.0f - 60 * i}, {300, 50}}));
    }
    // Six option lines go down from y 100 to -125 in steps of 45, which keeps them above the
    // description at -190.
    for (int c = 0; c < 6; ++c) p->_txtOption.emplace_back(Label(w, fmt::format("Option{}", c + 1), t, "", {{0, 100.0f - 45 * c}, {1200, 40}}));
    p->_txtDesc = Label(w, "Desc", t, "", {{0, -190}, {1200, 50}});
    p->_imgMatIcon = Picture(w, "MatIcon", t, {{-500, -260}, {60, 60}});
    p->_txtMaterialName = Label(w, "MatName", t, "", {{-250, -260}, {300, 50}});
    p->_txtUpgradeMatCount = Label(w, "MatCount", t, "", {{50, -260}, {200, 50}});
    // The cost appears twice: index 0 is this label beside the material and index 1 is the one on
    // the upgrade button. Both need the text when the cost changes.
    p->_txtUpgradeCost.emplace_back(Label(w, "Cost", t, "", {{300, -260}, {160, 50}}));
    p->_goUpgradeGoldShortage = Panel(w, "GoldShortage", t, {{390, -260}, {20, 20}});
    // The usual and the disabled form fill the same rectangle and both call BtnUpgrade. They are
    // separate objects so that the popup can swap them.
    p->_goBtnUpgrade = Button(w, "BtnUpgrade", t, {{0, -360}, {300, 90}}, p, [p] { p->BtnUpgrade(); })->gameObject();
    p->_txtUpgradeCost.emplace_back(Label(w, "Cost", p->_goBtnUpgrade->transform(), "", {{0, -30}, {200, 40}}));
    // The disabled form re-checks and answers a refusal with its toast.
    p->_goBtnUpgrade_Disable =
        Button(w, "BtnUpgradeDisabled", t, {{0, -360}, {300, 90}}, p, [p] { p->BtnUpgrade(); })->gameObject();
    // Centred on the item icon and slightly larger than its 180 background, so the effect frames
    // the item.
    p->_goUpgradeEffect = Panel(w, "UpgradeEffect", t, {{-600, 280}, {200, 200}});
    auto* equip = Button(w, "BtnEquip", t, {{-400, -360}, {280, 90}}, p, [p] { p->BtnEquip(); });
    p->_txtBtnEquip = Label(w, "Label", equip->transform(), "", Full());
    Button(w, "BtnDismantle", t, {{400, -360}, {280, 90}}, p, [p] { p->BtnDismantle(); });
    Button(w, "BtnExit", t, {{690, 370}, {100, 100}}, p, [p] { p->BtnExit(); });
    // Hidden as the last step, once the fields are wired; the popup stays out of sight until it is
    // opened.
    go->SetActive(false);
    return p;
}

// Instantiates its cells while it is being built, so the item and material templates must be
// registered before this runs.
qm::MainScene_Popup_Dismantle* BuildItemDismantle(platform::World& w, platform::Transform* parent) {
    auto* go = Panel(w, "PopupDismantle", parent, Full());
    auto* p = go->AddComponent<qm::MainScene_Popup_Dismantle>();
    auto* t = go->transform();
    Picture(w, "Bg", t, {{0, 0}, {900, 600}})->raycastTarget = true;
    // Makes one display cell from a template. It captures by reference, which is fine because it
    // is only called inside this function.
    auto cell = [&](const char* tmpl, const char* name, float x) {
        auto* c = w.Instantiate(tmpl, t);
        c->SetName(name);
        Place(c, {x, 80}, {150, 150});
        // The cells only show: a tap on them opens nothing over the question.
        if (auto* b = c->GetComponent<platform::Button>()) b->onClick.RemoveAllListeners();
        return c->GetComponent<qm::Inventory_Slot>();
    };
    // The three cells stand in a row at x -250, 0 and 250. Gold has no template of its own and
    // uses the material cell.
    p->_slotEquip = cell(kSlotItem, "Item", -250);
    p->_slotMat = cell(kSlotMat, "Mat", 0);
    p->_slotCoin = cell(kSlotMat, "Gold", 250);
    Button(w, "BtnYes", t, {{-200, -180}, {300, 100}}, p, [p] { p->BtnYes(); });
    Button(w, "BtnNo", t, {{200, -180}, {300, 100}}, p, [p] { p->BtnNo(); });
    go->SetActive(false);
    return p;
}

// A plain popup with one icon and three texts. The labels start empty, so the component must fill
// them before it is shown.
qm::MainScene_Popup_Info_Mat* BuildMaterialInfo(platform::World& w, platform::Transform* parent) {
    auto* go = Panel(w, "PopupInfoMat", parent, Full());
    auto* p = go->AddComponent<qm::MainScene_Popup_Info_Mat>();
    auto* t = go->transform();
    Picture(w, "Bg", t, {{0, 0}, {800, 600}})->raycastTarget = true;
    p->_imgIcon = Picture(w, "Icon", t, {{0, 150}, {150, 150}});
    p->_txtTitle = Label(w, "Title", t, "", {{0, 30}, {600, 60}});
    p->_txtCount = Label(w, "Count", t, "", {{0, -40}, {600, 50}});
    p->_txtDesc = Label(w, "Desc", t, "", {{0, -120}, {700, 80}});
    Button(w, "BtnExit", t, {{0, -240}, {300, 100}}, p, [p] { p->BtnExit(); });
    go->SetActive(false);
    return p;
}

// The cells are not made here: the popup gets the grid object and the template name and creates
// one when it needs it.
qm::MainScene_Popup_Inven_Mat* BuildOwnedMaterials(platform::World& w, platform::Transform* parent) {
    auto* go = Panel(w, "PopupInvenMat", parent, Full());
    auto* p = go->AddComponent<qm::MainScene_Popup_Inven_Mat>();
    auto* t = go->transform();
    Picture(w, "Bg", t, {{0, 0}, {1400, 860}})->raycastTarget = true;
    auto* content = Panel(w, "Content", t, {{0, 40}, {1300, 600}});
    auto* grid = content->AddComponent<platform::GridLayoutGroup>();
    // Seven cells take 7 * 150 + 6 * 20 = 1170 of the 1300 width; an eighth would need 1340.
    grid->cellSize = {150, 150};
    grid->spacing = {20, 20};
    p->_rectContent = content;
    // Cells from this template keep their listener, so a tap on an owned material calls Click(1),
    // unlike the muted cells of the dismantle question.
    p->_prefInvenMatSlot = kSlotMat;
    // Centred on the grid and active from the start, so the popup has to hide it when there are
    // materials to show.
    p->_goNoMaterials =
        LocalisedLabel(w, "NoMaterials", t, "scene_inven_mat_empty", {{0, 40}, {800, 80}})->gameObject();
    Button(w, "BtnExit", t, {{0, -360}, {300, 90}}, p, [p] { p->BtnExit(); });
    go->SetActive(false);
    return p;
}

// The returned pointer is the way to this popup for the caller, which joins its object to the
// popup manager.
qm::MainScene_Popup_Info_Char* BuildCharacterInfo(platform::World& w, platform::Transform* parent) {
    auto* go = Panel(w, "PopupInfoChar", parent, Full());
    auto* p = go->AddComponent<qm::MainScene_Popup_Info_Char>();
    auto* t = go->transform();
    p->_txtName = Label(w, "Name", t, "", {{0, 300}, {600, 60}});
    // Four values go down from y 200 to 20 in steps of 60. They have no titles beside them, so the
    // text set at each index must speak for itself.
    for (int i = 0; i < 4; ++i) p->_txtStatValues.emplace_back(Label(w, fmt::format("Stat{}", i), t, "", {{0, 200.0f - 60 * i}, {400, 50}}));
    Button(w, "BtnChange", t, {{-200, -250}, {300, 100}}, p, [p] { p->BtnChange(); });
    Button(w, "BtnExit", t, {{200, -250}, {300, 100}}, p, [p] { p->BtnExit(); });
    go->SetActive(false);
    return p;
}

}  // namespace content::lobby
