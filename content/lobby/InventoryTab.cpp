// The equipment tab: the model anchor, six equipped slots, the stat summary, the grid, its
// buttons, the ring choice, the forge and the fusion result.
#include <fmt/format.h>

#include "content/lobby/InventoryScreens.hpp"
#include "content/lobby/InventoryUi.hpp"
#include "content/lobby/LobbyScreens.hpp"
#include "content/lobby/ScrollView.hpp"
#include "equipment_shop/MainScene_Popup_Dismantle.hpp"
#include "equipment_shop/MainScene_Popup_Info_Equip.hpp"
#include "equipment_shop/MainScene_Popup_Info_Mat.hpp"
#include "lobby/MainScene_PC_Select.hpp"
#include "lobby/MainScene_PopupManager.hpp"
#include "lobby/MainScene_World.hpp"
#include "battle/EquipmentManager.hpp"
#include "equipment_shop/MainScene_Forge.hpp"
#include "equipment_shop/MainScene_Inventory.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/LayoutGroup.hpp"

namespace content::lobby {

using namespace inventoryui;

namespace {

// Makes an equipped slot from the item cell, so the kSlotItem template must already be registered.
// The cell keeps its listener and still calls Click(0) on a tap; Place only moves it and shrinks
// it from 150 to 130.
qm::Inventory_Slot* EquipedSlot(platform::World& w, platform::Transform* parent, const char* name, int part, int side,
                                platform::Vector2 pos) {
    auto* go = w.Instantiate(kSlotItem, parent);
    go->SetName(name);
    Place(go, pos, {130, 130});
    auto* slot = go->GetComponent<qm::Inventory_Slot>();
    // These three values set an equipped slot apart from a grid cell made from the same template.
    // The side matters where two slots share a part, as the rings do.
    slot->_bEquipedSlot = true;
    slot->_iEquipedPart = part;
    slot->_iLeftRight = side;
    return slot;
}

// Builds two full-size siblings under the parent, the forge panel and the fusion result, then
// links them at the end: the forge holds the result and the inventory holds the forge. Needs the
// kSlotMat template for the yield cells.
void BuildForge(platform::World& w, platform::Transform* parent, qm::MainScene_Inventory* inv) {
    auto* go = Panel(w, "Forge", parent, Full());
    auto* forge = go->AddComponent<qm::MainScene_Forge>();
    forge->_anim = go->AddComponent<platform::Animator>();
    forge->_anim->SetController("Animation/MainScene_Forge");
    for (int i = 0; i < 3; ++i) {
        // The three slots stand at x -300, 0 and 300. The lambda copies i, so a tap on the middle
        // one calls BtnForgeSlot(1), the same index its background, icon and label are stored
        // under.
        auto* slotButton = Button(w, fmt::format("ForgeSlot{}", i), go->transform(), {{-300.0f + 300 * i, 250}, {150, 150}},
                                  forge, [forge, i] { forge->BtnForgeSlot(i); });
        forge->_imgForgeSlotBg[i] = slotButton->gameObject()->GetComponent<platform::Image>();
        forge->_imgForgeSlotIcon[i] = Picture(w, "Icon", slotButton->transform(), {{0, 0}, {120, 120}});
        forge->_txtForgeSlotInfo[i] = Label(w, "Lv", slotButton->transform(), "", {{0, -60}, {140, 36}});
    }
    // Index 0 is the fusing area and index 1 the dismantling area. Both are left active here, and
    // the buttons below are parented to the area they belong to, so they show and hide with it.
    forge->_goTopScreen[0] = Panel(w, "FuseArea", go->transform(), {{0, 100}, {600, 100}});
    forge->_goTopScreen[1] = Panel(w, "YieldArea", go->transform(), {{0, 180}, {1200, 260}});
    // Six reward cells run from x -450 to 450 in steps of 180. Index 0 is named Gold and indexes 1
    // to 5 are Mat1 to Mat5, so code that fills the list must keep the gold first.
    for (int i = 0; i < 6; ++i) {
        auto* y = w.Instantiate(kSlotMat, forge->_goTopScreen[1]->transform());
        y->SetName(i == 0 ? "Gold" : fmt::format("Mat{}", i));
        Place(y, {-450.0f + 180 * i, 60}, {130, 130});
        forge->_listDismantleRewardSlot.emplace_back(y->GetComponent<qm::Inventory_Slot>());
    }
    Button(w, "BtnForge", forge->_goTopScreen[0]->transform(), {{0, 0}, {260, 80}}, forge, [forge] { forge->BtnForge(); });
    // The idle form is a bare panel with no listener, and the real button takes the same rectangle
    // at index 1. Switching between the two objects turns the tap on or off without moving
    // anything.
    forge->_goDismantleBtn[0] = Panel(w, "BtnDismantleIdle", forge->_goTopScreen[1]->transform(), {{0, -80}, {260, 80}});
    forge->_goDismantleBtn[1] =
        Button(w, "BtnDismantle", forge->_goTopScreen[1]->transform(), {{0, -80}, {260, 80}}, forge, [forge] { forge->BtnDismantle(); })
            ->gameObject();
    Button(w, "BtnForgeTab", go->transform(), {{-700, 420}, {240, 80}}, forge, [forge] { forge->BtnForgeTab(); });
    Button(w, "BtnDismantleTab", go->transform(), {{-440, 420}, {240, 80}}, forge, [forge] { forge->BtnDismantleTab(); });
    // The four marks share one position and differ only by index, so what matters is which of them
    // is active.
    for (int i = 0; i < 4; ++i) forge->_goTab[i] = Panel(w, fmt::format("TabMark{}", i), go->transform(), {{-570, 480}, {10, 10}});
    Button(w, "BtnExit", go->transform(), {{860, 440}, {120, 100}}, forge, [forge] { forge->BtnExit(); });
    // The view is the fixed window and the list inside it is the content that scrolls. The grid
    // sits on the list, so cells must be added there and not to the view.
    auto* listView = Panel(w, "ListView", go->transform(), {{0, -260}, {1800, 420}});
    auto* list = Panel(w, "List", listView->transform(), {{0, 0}, {1800, 420}});
    auto* grid = list->AddComponent<platform::GridLayoutGroup>();
    // With these sizes twelve cells take 12 * 130 + 11 * 10 = 1670 of the 1800 width; a thirteenth
    // would need 1810.
    grid->cellSize = {130, 130};
    grid->spacing = {10, 10};
    forge->_rectContent = list->GetComponent<platform::RectTransform>();
    // This is a template name, not an object. Cells made from it call Click(2), which separates a
    // pick for the forge from a tap that opens the item popup.
    forge->_prefInvenSlot = kSlotPick;
    const platform::UiRect emptyList{{0, -260}, {800, 80}};
    // Both empty messages use this rectangle, in the middle of the list, and both start active;
    // the forge has to choose which one shows.
    forge->_goNoForgePossibleItem =
        LocalisedLabel(w, "NoForge", go->transform(), "scene_forge_empty", emptyList)->gameObject();
    forge->_goNoDismantlePossibleItem =
        LocalisedLabel(w, "NoDismantle", go->transform(), "scene_dismantle_empty", emptyList)->gameObject();
    forge->_scroll = Bar(w, "Scroll", go->transform(), {{920, -260}, {20, 420}});
    // Comes after the view, the list and the bar exist, since it ties the three together.
    VerticalScrollView(listView, list, forge->_scroll.get());

    // The result hangs under the same parent as the forge panel and not under the forge itself, so
    // it has its own object and its own animator to show and play.
    auto* resultGo = Panel(w, "Forging", parent, Full());
    auto* result = resultGo->AddComponent<qm::MainScene_Forging>();
    result->_anim = resultGo->AddComponent<platform::Animator>();
    result->_anim->SetController("Animation/MainScene_Forging");
    result->_rectBg = Panel(w, "Bg", resultGo->transform(), {{0, 0}, {1400, 800}})->GetComponent<platform::RectTransform>();
    result->_imgIconBg = Picture(w, "IconBg", resultGo->transform(), {{-450, 200}, {200, 200}});
    result->_imgIcon = Picture(w, "Icon", resultGo->transform(), {{-450, 200}, {160, 160}});
    result->_imgClass = Picture(w, "Class", resultGo->transform(), {{-330, 280}, {60, 60}});
    // Six marks at one spot, where index c holds the object named Class{c+1}: index 0 is Class1
    // and index 5 is Class6.
    for (int c = 0; c < 6; ++c) result->_goClass.emplace_back(Panel(w, fmt::format("Class{}", c + 1), resultGo->transform(), {{-450, 330}, {10, 10}}));
    result->_txtName = Label(w, "Name", resultGo->transform(), "", {{-450, 60}, {500, 60}});
    result->_txtLv = Label(w, "Lv", resultGo->transform(), "", {{-550, 0}, {200, 50}});
    result->_txtClass = Label(w, "ClassName", resultGo->transform(), "", {{-350, 0}, {200, 50}});
    result->_txtMaxLvBefore = Label(w, "MaxLvBefore", resultGo->transform(), "", {{-550, -60}, {200, 50}});
    result->_txtMaxLvAfter = Label(w, "MaxLvAfter", resultGo->transform(), "", {{-350, -60}, {200, 50}});
    // Ten rows go down from y 330 to -210 in steps of 60. The row and its title, before and after
    // labels are appended together, so one index reaches all four lists; adding to one list alone
    // would shift the pairs.
    for (int i = 0; i < 10; ++i) {
        auto* row = Panel(w, fmt::format("Row{}", i), resultGo->transform(), {{250, 330.0f - 60 * i}, {800, 55}});
        result->_goLabelStats.emplace_back(row);
        result->_txtStatTitle.emplace_back(Label(w, "Title", row->transform(), "", {{-280, 0}, {240, 50}}));
        result->_txtStatsBefore.emplace_back(Label(w, "Before", row->transform(), "", {{0, 0}, {240, 50}}));
        result->_txtStatAfter.emplace_back(Label(w, "After", row->transform(), "", {{280, 0}, {240, 50}}));
    }
    Button(w, "BtnExit", resultGo->transform(), {{0, -420}, {300, 90}}, result, [result] { result->BtnExit(); });
    // The links are made once both components are filled, so whoever follows them from the
    // inventory finds the fields already wired.
    forge->_scrForging = result;
    inv->_scrForge = forge;
}

}  // namespace

// Splits the screen over two objects: the component, the ring choice and the forge live under the
// new root, while the slots, stats, buttons and grid go under the tab. Hiding the tab therefore
// leaves the root and its overlays alone. The item and material templates must be registered
// first.
qm::MainScene_Inventory* BuildInventoryTab(platform::World& w, platform::Transform* parent, platform::GameObject* tab) {
    // The screen's own object stays on inside the tab's middle area; the frame shows and hides the
    // tab itself.
    auto* root = Panel(w, "InventoryScreen", parent, Full());
    auto* inv = root->AddComponent<qm::MainScene_Inventory>();
    // Without a tab from the frame, one is made beside the root, under the same parent, and the
    // rest of the function treats it the same way.
    if (!tab) tab = Panel(w, "Inventory", parent, Full());
    inv->_goInventory = tab;
    inv->_transChar = Panel(w, "Char", tab->transform(), {{-500, 120}, {300, 380}});
    const char* names[6] = {"Weapon", "Armor", "Hat", "RingL", "RingR", "Drone"};
    // These arrays are read by one index. The two rings share part 3 and are told apart by side:
    // index 3 is RingL with side -1, index 4 is RingR with side 1. The other parts have side 0.
    const int parts[6] = {0, 1, 2, 3, 3, 4}, sides[6] = {0, 0, 0, -1, 1, 0};
    const platform::Vector2 pos[6] = {{-800, 280}, {-800, 130}, {-800, -20}, {-200, 280}, {-200, 130}, {-200, -20}};
    // The slots are appended in the order of the names, so a place in this list is not the part
    // number: the drone is at index 5 but its part is 4.
    for (int i = 0; i < 6; ++i)
        inv->_listEquipedSlot.emplace_back(EquipedSlot(w, tab->transform(), names[i], parts[i], sides[i], pos[i]));
    const char* stats[5] = {"Attack", "AttackSpeed", "HP", "Critical", "Dodge"};
    // The labels run from x -840 to -160 in steps of 170, and the order of the names fixes which
    // index of _txtStats holds which value: HP is index 2.
    for (int i = 0; i < 5; ++i) inv->_txtStats[i] = Label(w, stats[i], tab->transform(), "", {{-840.0f + 170 * i, -150}, {160, 40}});
    auto* sort = Button(w, "BtnSort", tab->transform(), {{-770, -300}, {260, 70}}, inv, [inv] { inv->BtnSort(); });
    inv->_txtSortType = Label(w, "Label", sort->transform(), "", Full());
    auto* forgeBtn = Button(w, "BtnForge", tab->transform(), {{-500, -300}, {220, 70}}, inv, [inv] { inv->BtnForge(); });
    // The hint is a child of its button, so it moves and hides with it. The character button below
    // has its own in the same corner.
    inv->_goForgePossible = Panel(w, "Possible", forgeBtn->transform(), {{90, 30}, {20, 20}});
    auto* charBtn = Button(w, "BtnCharacter", tab->transform(), {{-260, -300}, {220, 70}}, inv, [inv] { inv->BtnCharacter(); });
    inv->_goCharacterLvUpPossible = Panel(w, "Possible", charBtn->transform(), {{90, 30}, {20, 20}});
    Button(w, "BtnMat", tab->transform(), {{-60, -300}, {160, 70}}, inv, [inv] { inv->BtnMat(); });
    // Same build as the forge list: a fixed view, a grid as its scrolling content and a bar. Six
    // cells take 6 * 130 + 5 * 10 = 830 of the 860 width; a seventh would need 970.
    auto* gridView = Panel(w, "GridView", tab->transform(), {{470, 0}, {860, 800}});
    auto* gridGo = Panel(w, "Grid", gridView->transform(), {{0, 0}, {860, 800}});
    auto* grid = gridGo->AddComponent<platform::GridLayoutGroup>();
    grid->cellSize = {130, 130};
    grid->spacing = {10, 10};
    inv->_rectContent = gridGo;
    // Grid cells come from the item template, so their taps call Click(0), unlike the forge's
    // picks, which call Click(2).
    inv->_prefInvenSlot = kSlotItem;
    inv->_scroll = Bar(w, "Scroll", tab->transform(), {{920, 0}, {20, 800}});
    VerticalScrollView(gridView, gridGo, inv->_scroll.get());

    // The ring choice sits under the root, not the tab, so it does not depend on the tab being
    // shown.
    auto* ringGo = Panel(w, "RingSelect", root->transform(), Full());
    auto* ring = ringGo->AddComponent<qm::MainScene_Popup_Ring_Select>();
    const char* sidesName[2] = {"BtnLeft", "BtnRight"};
    // Index 0 is the left button at x -200 and index 1 the right one at x 200. The same index
    // fills the background, icon and level fields and goes to BtnRing. The backgrounds are 170
    // wide, so they stand out 10 around the 150 button.
    for (int i = 0; i < 2; ++i) {
        auto* b = Button(w, sidesName[i], ringGo->transform(), {{-200.0f + 400 * i, 0}, {150, 150}}, ring,
                         [ring, i] { ring->BtnRing(i); });
        ring->_imgSlotBg[i] = Picture(w, "Bg", b->transform(), {{0, 0}, {170, 170}});
        ring->_imgRingIcon[i] = Picture(w, "Icon", b->transform(), {{0, 0}, {140, 140}});
        ring->_txtRingLv[i] = Label(w, "Lv", b->transform(), "", {{0, -70}, {160, 40}});
    }
    Button(w, "BtnExit", ringGo->transform(), {{0, -330}, {300, 90}}, ring, [ring] { ring->BtnExit(); });
    inv->_scrRingSelect = ring;
    BuildForge(w, root->transform(), inv);
    return inv;
}

// Registers the templates, makes sure the equipment lookups exist, then builds the tab and the
// popups. The world screen and the popup manager may each be null, and the part that needs the
// missing one is skipped.
void BuildEquipmentScreens(LobbyScene& s) {
    platform::World& w = s.w;
    qm::MainScene_World* m = s.main;
    qm::MainScene_PopupManager* pm = s.popups;
    // Has to stay first, because the tab and the dismantle popup instantiate these templates while
    // they are being built.
    RegisterEquipmentTemplates(w);
    // The equipment lookups (rows, costs, dismantle yields) the screens read; the battle makes its own.
    if (!qm::EquipmentManager::_this) w.CreateObject("EquipmentManager")->AddComponent<qm::EquipmentManager>();
    if (m) {
        // When the middle area for the inventory is not set, the main canvas becomes the parent. A
        // missing tab object is passed on as null, and the builder then makes its own.
        platform::GameObject* mid = m->_arrMid[static_cast<int>(qm::MainScene_World::Mid::INVEN)].get();
        qm::MainScene_Inventory* inv =
            BuildInventoryTab(w, mid ? mid->transform() : s.mainCanvas, m->_goInventory.get());
        // The world screen reaches the inventory only through these hooks. They hold a Ref, so a
        // hook called after the inventory has gone does nothing.
        platform::Ref<qm::MainScene_Inventory> ref(inv);
        m->_screens.inventoryInit = [ref] {
            if (auto* i = ref.get()) i->Init();
        };
        m->_screens.inventoryOpen = [ref] {
            if (auto* i = ref.get()) i->OpenInventory();
        };
        // Without a character screen object nothing is built and the pcSelectSetData hook is not
        // set here, so its caller must allow for an empty one.
        if (platform::GameObject* pcGo = m->_goPCSelect.get()) {
            qm::MainScene_PC_Select* pc = BuildCharacterSelect(w, pcGo);
            platform::Ref<qm::MainScene_PC_Select> pcRef(pc);
            m->_screens.pcSelectSetData = [pcRef] {
                if (auto* p = pcRef.get()) p->SetData();
            };
        }
    }
    if (pm) {
        // The item popup alone goes in the safe area, with the popup root as the fallback; the
        // other popups are placed under the popup root directly.
        platform::Transform* safe = s.safeAreaMid ? s.safeAreaMid : pm->PopupRoot();
        // Hands the popup's object to the manager and returns the same pointer with its own type,
        // so joining and storing fit in one assignment.
        auto join = [pm](auto* popup) {
            pm->JoinPopup(popup->gameObject());
            return popup;
        };
        pm->_scrPopup_InfoEquip = join(BuildItemInfo(w, safe));
        pm->_scrPopup_Dismantle = join(BuildItemDismantle(w, pm->PopupRoot()));
        pm->_scrPopup_Inven_Mat = join(BuildOwnedMaterials(w, pm->PopupRoot()));
        pm->_scrPopup_InfoMat = join(BuildMaterialInfo(w, pm->PopupRoot()));
        // Joined like the others, but its pointer is not stored in a manager field here.
        join(BuildCharacterInfo(w, pm->PopupRoot()));
    }
}

}  // namespace content::lobby
