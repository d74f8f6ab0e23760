// The character screen: the carousel of slots with its scroll bar, arrows and touch band, the
// centred character's information and the select, level-up and exit buttons.
#include "content/lobby/InventoryScreens.hpp"
#include "content/lobby/InventoryUi.hpp"
#include "lobby/MainScene_PC_Select.hpp"
#include "platform/ui/LayoutGroup.hpp"
#include "platform/ui/ScrollRect.hpp"

namespace content::lobby {

using namespace inventoryui;

namespace {
constexpr float kSlotWidth = 300;  // the slot template's width (InventorySlots.cpp)
constexpr float kSlotSpacing = 40;
}  // namespace

qm::MainScene_PC_Select* BuildCharacterSelect(platform::World& w, platform::GameObject* go) {
    auto* p = go->AddComponent<qm::MainScene_PC_Select>();
    auto* t = go->transform();
    // The view is one slot wider than the screen: with the layout's margins of half the screen,
    // the first slot stands centred at 0, the last at 1, and each step of the bar is one slot.
    auto* carousel = Panel(w, "Carousel", t, {{0, 250}, {kSlotWidth, 360}, {0, 0.5f}, {1, 0.5f}});
    // The row grows to the right from the view's left edge, where the bar's 0 puts it.
    auto* content = Panel(w, "Content", carousel->transform(), {{0, 0}, {0, 0}, {0, 0}, {0, 1}, {0, 0.5f}});
    auto* layout = content->AddComponent<platform::HorizontalLayoutGroup>();
    layout->spacing = kSlotSpacing;
    layout->childAlignment = platform::TextAnchor::MiddleLeft;
    p->_layout = layout;
    p->_rectContent = content;
    p->_slot = kPCSlot;
    p->_scrollbar = Bar(w, "Scrollbar", t, {{0, 50}, {1200, 20}});
    p->_scrollbar->direction = platform::Scrollbar::Direction::LeftToRight;
    // The bar moves the row of slots: the content is as wide as its slots and margins.
    auto* fitter = content->AddComponent<platform::ContentSizeFitter>();
    fitter->horizontalFit = platform::ContentSizeFitter::FitMode::PreferredSize;
    auto* scroll = carousel->AddComponent<platform::ScrollRect>();
    scroll->content = content->GetComponent<platform::RectTransform>();
    scroll->vertical = false;
    // Kept within the row: the bar cannot pass its ends, so a content dragged beyond them would
    // stay there out of step with the bar the snap moves.
    scroll->movementType = platform::ScrollRect::MovementType::Clamped;
    scroll->SetHorizontalScrollbar(p->_scrollbar.get());
    // The band of world height in which a touch drives the carousel: the whole screen here. At
    // rest the screen tests height 0, which the band must hold for the snap to run.
    p->_tranUp = w.CreateObject("BandTop", t);
    p->_tranUp->transform()->SetPosition({0, 1e6f, 0});
    p->_tranDown = w.CreateObject("BandBottom", t);
    p->_tranDown->transform()->SetPosition({0, -1e6f, 0});
    p->_goLeft = Button(w, "BtnLeft", t, {{-870, 250}, {100, 160}}, p, [p] { p->BtnArrow(-1); })->gameObject();
    p->_goRight = Button(w, "BtnRight", t, {{870, 250}, {100, 160}}, p, [p] { p->BtnArrow(1); })->gameObject();
    p->_transChar = Panel(w, "Char", t, {{650, -200}, {300, 380}});
    p->_txtName = Label(w, "Name", t, "", {{-300, -20}, {600, 60}});
    p->_txtLv = Label(w, "Lv", t, "", {{-300, -80}, {200, 50}});
    const char* stats[4] = {"HP", "Attack", "Dodge", "Critical"};
    for (int i = 0; i < 4; ++i) p->_txtStatValues[i] = Label(w, stats[i], t, "", {{-750.0f + 250 * i, -150}, {220, 50}});
    p->_imgSkillIcon = Picture(w, "SkillIcon", t, {{-800, -240}, {80, 80}});
    p->_txtSkillName = Label(w, "SkillName", t, "", {{-450, -220}, {500, 50}});
    p->_txtSkillDesc = Label(w, "SkillDesc", t, "", {{-350, -280}, {800, 50}});
    auto* select = Button(w, "BtnSelect", t, {{-300, -400}, {320, 100}}, p, [p] { p->BtnSelect(); });
    p->_goSelected = Panel(w, "InUse", select->transform(), {{0, 80}, {200, 30}});
    // The three groups are switched through the parent of their text.
    auto* selectGroup = Panel(w, "SelectGroup", select->transform(), Full());
    p->_txtSelectedBtn = LocalisedLabel(w, "Text", selectGroup->transform(), "scene_pc_select", Full());
    auto* priceGroup = Panel(w, "PriceGroup", select->transform(), Full());
    p->_imgCharacterCost = Picture(w, "CostIcon", priceGroup->transform(), {{-90, 0}, {60, 60}});
    p->_txtCharacterCost = Label(w, "Price", priceGroup->transform(), "", {{40, 0}, {200, 60}});
    p->_goLock = Panel(w, "Lock", select->transform(), {{0, 0}, {60, 60}});
    auto* unlockGroup = Panel(w, "UnlockGroup", t, {{-300, -330}, {800, 40}});
    p->_txtUnlockCondition = Label(w, "Text", unlockGroup->transform(), "", Full());
    p->_goBtnLvUp = Button(w, "BtnLvUp", t, {{100, -400}, {220, 100}}, p, [p] { p->BtnLvUp(); })->gameObject();
    p->_goLvUpEnable = Panel(w, "Possible", p->_goBtnLvUp->transform(), {{90, 50}, {20, 20}});
    Button(w, "BtnExit", t, {{-860, 460}, {120, 100}}, p, [p] { p->BtnExit(); });
    return p;
}

}  // namespace content::lobby
