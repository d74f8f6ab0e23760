/*
 * Shows an item with what it yields and, on yes, removes it from the inventory, adds the material,
 * hands the gold amount to GameDataManager and saves. SetData must come first, since BtnYes does
 * nothing without an item.
 */
#include "equipment_shop/MainScene_Popup_Dismantle.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "equipment_shop/EquipLobbyLinks.hpp"
#include "equipment_shop/EquipShopUi.hpp"
#include "foundation/core/BackBtnManager.hpp"
#include "progress/GameDataManager.hpp"

namespace qm {

void MainScene_Popup_Dismantle::OnEnable() {
    if (auto* b = BackBtnManager::_this.get()) b->SetAction(BackAction::Of(this, &MainScene_Popup_Dismantle::BtnNo));
}
void MainScene_Popup_Dismantle::OnDisable() {
    if (auto* b = BackBtnManager::_this.get()) b->DeleteAction(BackAction::Of(this, &MainScene_Popup_Dismantle::BtnNo));
}

void MainScene_Popup_Dismantle::SetData(const EquipPtr& saveDataEquip, const MatPtr& saveDataMat, int32_t iCoinAmount,
                                        std::function<void()> actionYes) {
    if (auto* s = _slotEquip.get()) s->SetDataEquip(saveDataEquip);
    if (auto* s = _slotMat.get()) s->SetDataMat(saveDataMat);
    if (auto* s = _slotCoin.get()) s->SetEtcData(0, iCoinAmount);
    _dataEquip = saveDataEquip;
    _dataMat = saveDataMat;
    _iCoinAmount = iCoinAmount;
    _actionYes = std::move(actionYes);
}

void MainScene_Popup_Dismantle::BtnYes() {
    auto* gdm = GameDataManager::_this.get();
    if (!gdm || !_dataEquip) return;
    auto& inv = gdm->GetGameData_Inven_Equip();
    // Only an item still owned yields: a second yes (or one for an item fused away meanwhile)
    // credits nothing.
    if (std::find(inv.begin(), inv.end(), _dataEquip) == inv.end()) return;
    // Counted only after the ownership check, so a refused press doesn't raise the count.
    if (auto a = gdm->GetSaveGameData_Achievement()) a->_iEquipment_DismantleCount += 1;
    equipui::Trace(*this, fmt::format("item: {} dismantled for {} x{} and {} gold", _dataEquip->_strNo,
                                      _dataMat ? _dataMat->_strNo : "", _dataMat ? _dataMat->_iCount : 0, _iCoinAmount));
    gdm->DeleteGameData_Inven_Equip(_dataEquip);
    // The material is optional; without one, the rest still goes through.
    if (_dataMat) gdm->AddGameData_Inven_Mat(_dataMat);
    gdm->UseGold(_iCoinAmount);
    gdm->SaveData({SaveDataType::NORMAL, SaveDataType::INVEN, SaveDataType::ACHIEVEMENT});
    // Forgetting the item makes another press stop at the first check, until SetData supplies a
    // new one.
    _dataEquip = nullptr;
    _dataMat = nullptr;
    // Moved to a local before the call, so a callback that runs SetData for another item can store
    // a new action without overwriting the one being executed.
    auto yes = std::move(_actionYes);
    _actionYes = nullptr;
    if (yes) yes();
    gameObject()->SetActive(false);
    lobbylinks::DisablePopup();
    equipui::PlaySfx("fx_equip_dismantle");
}

void MainScene_Popup_Dismantle::BtnNo() {
    gameObject()->SetActive(false);
    lobbylinks::DisablePopup();
}

}  // namespace qm
