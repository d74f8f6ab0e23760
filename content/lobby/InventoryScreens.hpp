#pragma once
// The equipment tab with its ring choice, forge and fusion result; the item, dismantle and
// material popups; the character screen. Each builder makes its screen under the parent the
// lobby gives it (a full-screen rectangle of the lobby canvas) and wires the fields its
// component expects.
namespace platform {
class GameObject;
class Transform;
class World;
}  // namespace platform

namespace qm {
class MainScene_Inventory;
class MainScene_PC_Select;
class MainScene_Popup_Dismantle;
class MainScene_Popup_Info_Char;
class MainScene_Popup_Info_Equip;
class MainScene_Popup_Info_Mat;
class MainScene_Popup_Inven_Mat;
}  // namespace qm

namespace content::lobby {

// The cell templates: "Inventory_Slot_Item" (opens the item popup), "Inventory_Slot_Mat" (the
// material popup), "Inventory_Slot_Pick" (the forge's picks), "PC_Select_Slot".
void RegisterEquipmentTemplates(platform::World& w);

// The tab's content goes under `tab` (the frame's tab object; a new one under the parent when none).
qm::MainScene_Inventory* BuildInventoryTab(platform::World& w, platform::Transform* parent, platform::GameObject* tab);
qm::MainScene_Popup_Info_Equip* BuildItemInfo(platform::World& w, platform::Transform* parent);
qm::MainScene_Popup_Dismantle* BuildItemDismantle(platform::World& w, platform::Transform* parent);
qm::MainScene_Popup_Info_Mat* BuildMaterialInfo(platform::World& w, platform::Transform* parent);
qm::MainScene_Popup_Inven_Mat* BuildOwnedMaterials(platform::World& w, platform::Transform* parent);
qm::MainScene_Popup_Info_Char* BuildCharacterInfo(platform::World& w, platform::Transform* parent);
// The screen's component goes on `screen` (the frame's character screen object) itself.
qm::MainScene_PC_Select* BuildCharacterSelect(platform::World& w, platform::GameObject* screen);

}  // namespace content::lobby
