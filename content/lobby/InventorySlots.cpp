// The cell templates of the equipment screens and the character carousel.
#include "content/lobby/InventoryScreens.hpp"
#include "content/lobby/InventoryUi.hpp"
#include "equipment_shop/Inventory_Slot.hpp"
#include "lobby/PC_Select_Slot.hpp"

namespace content::lobby {

using namespace inventoryui;

namespace {

// A cell whose button routes its tap by kind: 0 item, 1 material, 2 pick.
platform::GameObject* BuildCell(platform::World& w, platform::Transform* parent, const char* name, int kind) {
    // The button is the root of the cell, so the whole 150 by 150 area takes the tap. The pictures
    // and labels made under it have raycasts turned off and leave the tap to the button.
    auto* button = platform::UiFactory::CreateButton(w, name, parent, {{0, 0}, {150, 150}});
    auto* go = button->gameObject();
    auto* slot = go->AddComponent<qm::Inventory_Slot>();
    // The background is the image on the button's own object, not a child, so recolouring it
    // changes the button's own face.
    slot->_imgBg = go->GetComponent<platform::Image>();
    slot->_imgIcon = Picture(w, "Icon", go->transform(), {{0, 5}, {120, 120}});
    slot->_txtMatCount = Label(w, "Count", go->transform(), "", {{0, -55}, {140, 36}});
    slot->_goNew = Panel(w, "New", go->transform(), {{-60, 60}, {24, 24}});
    slot->_goExclamationMark = Panel(w, "Fusion", go->transform(), {{60, 60}, {24, 24}});
    slot->_goPossibleLvUp = Panel(w, "LvUp", go->transform(), {{60, -60}, {24, 24}});
    slot->_goEquipEffect = Panel(w, "Effect", go->transform(), Full());
    slot->_goCheckMark = Panel(w, "Check", go->transform(), {{0, 0}, {60, 60}});
    // The five markers start hidden, so a new cell shows none of them until its slot component or
    // a screen turns one on.
    for (auto* m : {slot->_goNew.get(), slot->_goExclamationMark.get(), slot->_goCheckMark.get(),
                    slot->_goPossibleLvUp.get(), slot->_goEquipEffect.get()})
        m->SetActive(false);
    // The listener keeps a Ref and looks it up at tap time, so a tap that arrives after the slot
    // has gone does nothing.
    platform::Ref<qm::Inventory_Slot> ref(slot);
    button->AddListener([ref, kind] {
        if (auto* s = ref.get()) s->Click(kind);
    });
    return go;
}

// Built like the item cell, but the selection, in-use and level-up objects are left active here;
// the slot component has to set them when it fills the card.
platform::GameObject* BuildPCSlot(platform::World& w, platform::Transform* parent) {
    auto* button = platform::UiFactory::CreateButton(w, kPCSlot, parent, {{0, 0}, {300, 420}});
    auto* go = button->gameObject();
    auto* slot = go->AddComponent<qm::PC_Select_Slot>();
    slot->_imgCharacter = Picture(w, "Portrait", go->transform(), {{0, 30}, {260, 320}});
    slot->_txtName = Label(w, "Name", go->transform(), "", {{0, -180}, {280, 50}});
    slot->_goSelectedBg = Panel(w, "Selected", go->transform(), Full());
    slot->_goUsedEffect = Panel(w, "InUse", go->transform(), {{-120, 190}, {30, 30}});
    slot->_goPossibleLvUpEffect = Panel(w, "LvUp", go->transform(), {{120, 190}, {30, 30}});
    platform::Ref<qm::PC_Select_Slot> ref(slot);
    button->AddListener([ref] {
        if (auto* s = ref.get()) s->BtnSlot();
    });
    return go;
}

}  // namespace

// Must run before anything instantiates these names. The three cell templates share one builder
// and differ in object name and in the kind passed to Click: a cell from kSlotMat calls Click(1).
void RegisterEquipmentTemplates(platform::World& w) {
    w.RegisterTemplate(kSlotItem, [](platform::World& wo, platform::Transform* p) { return BuildCell(wo, p, kSlotItem, 0); });
    w.RegisterTemplate(kSlotMat, [](platform::World& wo, platform::Transform* p) { return BuildCell(wo, p, kSlotMat, 1); });
    w.RegisterTemplate(kSlotPick, [](platform::World& wo, platform::Transform* p) { return BuildCell(wo, p, kSlotPick, 2); });
    w.RegisterTemplate(kPCSlot, [](platform::World& wo, platform::Transform* p) { return BuildPCSlot(wo, p); });
}

}  // namespace content::lobby
