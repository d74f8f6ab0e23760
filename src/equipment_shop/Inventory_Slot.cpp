#include "equipment_shop/Inventory_Slot.hpp"

#include <fmt/format.h>

#include "equipment_shop/EquipLobbyLinks.hpp"
#include "equipment_shop/EquipShopUi.hpp"
#include "foundation/GameDataDefine.hpp"

namespace qm {

using namespace equipui;

void Inventory_Slot::OnEnable() {
    Show(_goEquipEffect, false);
    Show(_goPossibleLvUp, false);
}
void Inventory_Slot::OnDisable() {
    Show(_goNew, false);
    Show(_goEquipEffect, false);
    Show(_goPossibleLvUp, false);
}

void Inventory_Slot::FillItemLook(const EquipPtr& item) {
    if (auto* bg = _imgBg.get()) bg->SetEnabled(true);
    SetEtcSprite(_imgBg, fmt::format("bg_slot_class_{}", item->_iClass));
    ShowOf(_imgIcon, true);
    SetEquipSprite(_imgIcon, item->_strNo);
    if (auto* t = _txtMatCount.get()) {
        t->gameObject()->SetActive(true);
        t->SetText(fmt::format("Lv{}", item->_iLv));
        t->color = GameDataDefine::_dicClassColor[1];
    }
}

void Inventory_Slot::SetDataEquip(const EquipPtr& item) {
    Show(_goNew, false);
    Show(_goExclamationMark, false);
    Show(_goCheckMark, false);
    Show(_goPossibleLvUp, false);
    _dataSave_Equip = item;
    if (!item) {
        if (auto* bg = _imgBg.get()) bg->SetEnabled(false);
        SetSlotBgEmpty(_imgBg);
        ShowOf(_imgIcon, false);
        ShowOf(_txtMatCount, false);
        return;
    }
    FillItemLook(item);
}

void Inventory_Slot::SetDataEquip_Forge_Inven(const EquipPtr& item, bool possible, ForgeAction action) {
    if (!_actionForge) _actionForge = std::move(action);
    _bPossibleForge = possible;
    _iForgeOrDismantle = 0;
    Show(_goCheckMark, false);
    _dataSave_Equip = item;
    if (item) FillItemLook(item);
}

void Inventory_Slot::SetDataEquip_Dismantle_Inven(const EquipPtr& item, DismantleAction action) {
    if (!_actionDismantle) _actionDismantle = std::move(action);
    _bPossibleForge = false;
    _iForgeOrDismantle = 1;
    Show(_goCheckMark, false);
    _dataSave_Equip = item;
    if (item) FillItemLook(item);
}

void Inventory_Slot::SetDataMat(const MatPtr& mat) {
    _dataSave_Mat = mat;
    SetEtcSprite(_imgBg, "bg_slot_material");
    if (!mat) return;
    ShowOf(_imgIcon, true);
    SetMaterialSprite(_imgIcon, mat->_strNo);
    ShowOf(_txtMatCount, true);
    SetText(_txtMatCount, std::to_string(mat->_iCount));
}

void Inventory_Slot::SetMatAmount(int32_t n) {
    if (_dataSave_Mat) _dataSave_Mat->_iCount = n;
    SetText(_txtMatCount, std::to_string(n));
}

void Inventory_Slot::SetEtcData(int32_t type, int32_t amount) {
    _iEtcAmount = amount;
    static const char* const kIcons[] = {"icon_gold", "icon_cash", "icon_energy"};
    if (type >= 0 && type <= 2) {
        SetEtcSprite(_imgBg, "bg_slot_material");
        SetEtcSprite(_imgIcon, kIcons[type]);
        if (auto* t = _txtMatCount.get()) t->color = GameDataDefine::_gColorNormal;
    }
    SetText(_txtMatCount, std::to_string(amount));
}

void Inventory_Slot::SetEtcAmount(int32_t n) {
    _iEtcAmount = n;
    SetText(_txtMatCount, std::to_string(n));
}

void Inventory_Slot::ChangeSlotType(int32_t type, ForgeAction forge, DismantleAction dismantle) {
    Show(_goCheckMark, false);
    if (!_actionForge) _actionForge = std::move(forge);
    if (!_actionDismantle) _actionDismantle = std::move(dismantle);
    _iForgeOrDismantle = type;
    _bPossibleForge = type == 0;
}

void Inventory_Slot::ResetForge() {
    _bPossibleForge = true;
    Show(_goCheckMark, false);
}

void Inventory_Slot::SetNewAlarm(bool on) { Show(_goNew, on); }
void Inventory_Slot::SetLvUpMark(bool on) { Show(_goPossibleLvUp, on); }
void Inventory_Slot::SetExclamationMark(bool on) { Show(_goExclamationMark, on); }
void Inventory_Slot::EquipEffect() {
    if (!_goEquipEffect.get()) return;
    Show(_goEquipEffect, false);
    Show(_goEquipEffect, true);
}
bool Inventory_Slot::IsChecked() const { return Shown(_goCheckMark); }

void Inventory_Slot::Click(int32_t kind) {
    switch (kind) {
        case 0:
            Show(_goNew, false);
            if (_dataSave_Equip) lobbylinks::OpenEquipInfo(this, _bEquipedSlot);
            break;
        case 1:
            if (_dataSave_Mat) lobbylinks::OpenMaterialInfo(this);
            break;
        case 2: {
            platform::Ref<Inventory_Slot> self(this);
            if (_iForgeOrDismantle == 1) {
                const bool now = !IsChecked();
                Show(_goCheckMark, now);
                if (_actionDismantle) _actionDismantle(this, now);
                if (self.get()) PlaySfx(now ? "fx_equipment_select" : "fx_equipment_deselect");
            } else if (_iForgeOrDismantle == 0) {
                if (IsChecked()) {
                    Show(_goCheckMark, false);
                    if (_actionForge) _actionForge(this, true);
                    PlaySfx("fx_equipment_deselect");
                } else if (_actionForge && _actionForge(this, false) && self.get()) {
                    Show(_goCheckMark, true);
                    PlaySfx("fx_equipment_select");
                }
            }
            break;
        }
        default: break;
    }
}

}  // namespace qm
