// The registry's open operations of the equipment screens' popups.
#include "equipment_shop/Inventory_Slot.hpp"
#include "equipment_shop/MainScene_Popup_Dismantle.hpp"
#include "equipment_shop/MainScene_Popup_Info_Equip.hpp"
#include "equipment_shop/MainScene_Popup_Info_Mat.hpp"
#include "lobby/MainScene_PopupManager.hpp"

namespace qm {

// All conditions are tested before EnableSafeAreaMid, so a refused request leaves the lobby frame
// unchanged. The whole slot is handed over, not just its item.
void MainScene_PopupManager::PopupOpen_EquipInfo(Inventory_Slot* slot, bool bEquiped) {
    auto* popup = _scrPopup_InfoEquip.get();
    if (!popup || !slot || !slot->_dataSave_Equip) return;
    EnableSafeAreaMid();
    popup->SetData(slot, bEquiped);
    popup->gameObject()->SetActive(true);
}

// Only the material record reaches this popup, not the slot, and neither the safe area nor the
// dimmed background is switched here.
void MainScene_PopupManager::PopupOpen_MaterialInfo(Inventory_Slot* slot) {
    auto* popup = _scrPopup_InfoMat.get();
    if (!popup || !slot || !slot->_dataSave_Mat) return;
    popup->SetData(slot->_dataSave_Mat);
    popup->gameObject()->SetActive(true);
}

// Only the popup itself is checked. Item and material go to SetData as the caller gave them, null
// included.
void MainScene_PopupManager::PopupOpen_EquipDismantle(std::shared_ptr<InGameData_Equip_Info> item,
                                                      std::shared_ptr<InGameData_Mat_Info> mat, int32_t iCoinAmount,
                                                      Action actionYes) {
    auto* popup = _scrPopup_Dismantle.get();
    if (!popup) return;
    EnablePopup();
    popup->SetData(item, mat, iCoinAmount, std::move(actionYes));
    popup->gameObject()->SetActive(true);
}

void MainScene_PopupManager::PopupOpen_Inven_Mat() {
    auto* popup = _scrPopup_Inven_Mat.get();
    if (!popup) return;
    EnablePopup();
    // Unlike the other three operations here, activation comes before SetData, so the fill runs
    // after the object has been switched on.
    popup->gameObject()->SetActive(true);
    popup->SetData();
}

}  // namespace qm
