/*
 * Fills a cell with an item, a material or a currency amount and turns taps on it into popups or
 * callbacks. The setup methods store the record and draw it at once; Click later reads that record
 * and the mode in _iForgeOrDismantle, so setup has to come before taps. The check mark object is
 * itself the selection state, read back through IsChecked, with no separate flag to keep in step.
 * The last part dresses the lobby character model with a weapon, an animation number and effects.
 */
#include "equipment_shop/Inventory_Slot.hpp"

#include <fmt/format.h>

#include "foundation/GameDataDefine.hpp"
#include "foundation/audio/AudioManager.hpp"
#include "foundation/ui/MyAtlasManager.hpp"
#include "lobby/MainScene_PopupManager.hpp"
#include "platform/core/Transform.hpp"
#include "progress/GameDataManager.hpp"

namespace qm {

namespace {
// An empty handle is skipped, so a cell without one of these marks can use the same code.
void Show(const platform::Ref<platform::GameObject>& go, bool on) {
    if (auto* g = go.get()) g->SetActive(on);
}
void Sound(const char* name) {
    if (auto* audio = AudioManager::_this.get()) audio->PlaySFX(name);
}
// Uses find instead of the index operator, which would insert an entry into the shared colour
// table when class 1 is absent; white is used then.
platform::Color ClassOneColour() {
    auto it = GameDataDefine::_dicClassColor.find(1);
    return it != GameDataDefine::_dicClassColor.end() ? it->second : platform::Color::White();
}
}  // namespace

// Hides the level-up mark on each activation, so SetLvUpMark has to be called after the cell is
// switched on.
void Inventory_Slot::OnEnable() {
    Show(_goEquipEffect, false);
    Show(_goPossibleLvUp, false);
}

// The new mark is cleared here as well, so a cell that is hidden and shown again needs a fresh
// SetNewAlarm.
void Inventory_Slot::OnDisable() {
    Show(_goNew, false);
    Show(_goEquipEffect, false);
    Show(_goPossibleLvUp, false);
}

// Switches background, icon and text back on because SetDataEquip with a null item turns them off.
// An item of class 3 and level 12 gets "bg_slot_class_3" and "Lv12". Without an atlas the sprites
// stay as they were while the text is still updated.
void Inventory_Slot::DrawItem(const InGameData_Equip_Info& item) {
    const MyAtlasManager* atlas = MyAtlasManager::_this.get();
    if (auto* bg = _imgBg.get()) {
        bg->SetEnabled(true);
        if (atlas) bg->sprite = atlas->GetEtcSprite(fmt::format("bg_slot_class_{}", item._iClass));
    }
    if (auto* icon = _imgIcon.get()) {
        icon->gameObject()->SetActive(true);
        if (atlas) icon->sprite = atlas->GetEquipSprite(item._strNo);
    }
    if (auto* t = _txtMatCount.get()) {
        t->gameObject()->SetActive(true);
        t->SetText(fmt::format("Lv{}", item._iLv));
        t->color = ClassOneColour();
    }
}

// Marks are cleared before the item is drawn, so callers set the new, exclamation and level-up
// marks after this call. A null item empties the cell but leaves its object active.
void Inventory_Slot::SetDataEquip(EquipPtr item) {
    Show(_goNew, false);
    Show(_goExclamationMark, false);
    Show(_goCheckMark, false);
    Show(_goPossibleLvUp, false);
    _dataSave_Equip = std::move(item);
    if (!_dataSave_Equip) {
        if (auto* bg = _imgBg.get()) {
            bg->SetEnabled(false);
            if (auto* atlas = MyAtlasManager::_this.get()) bg->sprite = atlas->GetEtcSprite_ItemSlotBg();
        }
        if (auto* icon = _imgIcon.get()) icon->gameObject()->SetActive(false);
        if (auto* t = _txtMatCount.get()) t->gameObject()->SetActive(false);
        return;
    }
    DrawItem(*_dataSave_Equip);
}

void Inventory_Slot::SetDataEquip_Forge_Inven(EquipPtr item, bool bPossible, ForgeAction actionForge) {
    // The first callback stored stays: a reused cell keeps reporting to it, and one passed in
    // later is ignored while the first is set.
    if (!_actionForge) _actionForge = std::move(actionForge);
    _bPossibleForge = bPossible;
    // Mode 0 sends selection taps to the forge branch of Click.
    _iForgeOrDismantle = 0;
    Show(_goCheckMark, false);
    _dataSave_Equip = std::move(item);
    if (_dataSave_Equip) DrawItem(*_dataSave_Equip);
}

void Inventory_Slot::SetDataEquip_Dismantle_Inven(EquipPtr item, DismantleAction actionDismantle) {
    if (!_actionDismantle) _actionDismantle = std::move(actionDismantle);
    _bPossibleForge = false;
    // Mode 1 sends selection taps to the dismantle branch, where a tap simply toggles the check
    // mark.
    _iForgeOrDismantle = 1;
    Show(_goCheckMark, false);
    _dataSave_Equip = std::move(item);
    if (_dataSave_Equip) DrawItem(*_dataSave_Equip);
}

// Draws background and icon only. The level text is not touched, and a null item shows the empty
// slot picture with the icon hidden.
void Inventory_Slot::SetDataEquip_Lootbox_10(EquipPtr item) {
    Show(_goNew, false);
    Show(_goExclamationMark, false);
    Show(_goCheckMark, false);
    _dataSave_Equip = std::move(item);
    const MyAtlasManager* atlas = MyAtlasManager::_this.get();
    if (!_dataSave_Equip) {
        if (auto* bg = _imgBg.get(); bg && atlas) bg->sprite = atlas->GetEtcSprite_ItemSlotBg();
        if (auto* icon = _imgIcon.get()) icon->gameObject()->SetActive(false);
        return;
    }
    if (auto* bg = _imgBg.get(); bg && atlas) bg->sprite = atlas->GetEtcSprite(fmt::format("bg_slot_class_{}", _dataSave_Equip->_iClass));
    if (auto* icon = _imgIcon.get()) {
        icon->gameObject()->SetActive(true);
        if (atlas) icon->sprite = atlas->GetEquipSprite(_dataSave_Equip->_strNo);
    }
}

// A null record shows a count of 0 and leaves the icon sprite as it was.
void Inventory_Slot::SetDataMat(MatPtr mat) {
    _dataSave_Mat = std::move(mat);
    const MyAtlasManager* atlas = MyAtlasManager::_this.get();
    if (auto* bg = _imgBg.get(); bg && atlas) bg->sprite = atlas->GetBgMaterial();
    if (auto* icon = _imgIcon.get(); icon && atlas && _dataSave_Mat) icon->sprite = atlas->GetMaterialSprite(_dataSave_Mat->_strNo);
    if (auto* t = _txtMatCount.get()) t->SetText(_dataSave_Mat ? std::to_string(_dataSave_Mat->_iCount) : "0");
}

// Writes through to the record and not just the label, so other holders of the same material
// record see the new count too. Without a record only the text changes.
void Inventory_Slot::SetMatAmount(int32_t n) {
    if (_dataSave_Mat) _dataSave_Mat->_iCount = n;
    if (auto* t = _txtMatCount.get()) t->SetText(std::to_string(n));
}

void Inventory_Slot::SetEtcData(int32_t iType, int32_t iAmount) {
    _iEtcAmount = iAmount;
    static constexpr const char* kIcons[] = {"icon_gold", "icon_cash", "icon_energy"};
    // The range test guards the index into kIcons. With another type the amount is still stored
    // and shown, but background, icon and colour stay as they are.
    if (iType >= 0 && iType <= 2) {
        const MyAtlasManager* atlas = MyAtlasManager::_this.get();
        if (auto* bg = _imgBg.get(); bg && atlas) bg->sprite = atlas->GetBgMaterial();
        if (auto* icon = _imgIcon.get(); icon && atlas) icon->sprite = atlas->GetEtcSprite(kIcons[iType]);
        if (auto* t = _txtMatCount.get()) t->color = GameDataDefine::_gColorNormal;
    }
    if (auto* t = _txtMatCount.get()) t->SetText(std::to_string(iAmount));
}

// Changes the cell's own amount only; unlike SetMatAmount it touches no saved record.
void Inventory_Slot::SetEtcAmount(int32_t n) {
    _iEtcAmount = n;
    if (auto* t = _txtMatCount.get()) t->SetText(std::to_string(n));
}

// Switches a cell that is already filled between forge (0) and dismantle (1) without redrawing its
// item. The selection is cleared, and callbacks already stored are kept.
void Inventory_Slot::ChangeSlotType(int32_t iType, ForgeAction actionForge, DismantleAction actionDismantle) {
    Show(_goCheckMark, false);
    if (!_actionForge) _actionForge = std::move(actionForge);
    if (!_actionDismantle) _actionDismantle = std::move(actionDismantle);
    _iForgeOrDismantle = iType;
    _bPossibleForge = iType == 0;
}

void Inventory_Slot::ResetForge() {
    _bPossibleForge = true;
    Show(_goCheckMark, false);
}

void Inventory_Slot::SetNewAlarm(bool bOn) { Show(_goNew, bOn); }
void Inventory_Slot::SetLvUpMark(bool bOn) { Show(_goPossibleLvUp, bOn); }
void Inventory_Slot::SetExclamationMark(bool bOn) { Show(_goExclamationMark, bOn); }

void Inventory_Slot::EquipEffect() {
    if (auto* fx = _goEquipEffect.get()) {
        // Switching off first restarts the effect when it is still active from an earlier call.
        fx->SetActive(false);
        fx->SetActive(true);
    }
}

// A cell without a check mark object always counts as not selected.
bool Inventory_Slot::IsChecked() const {
    const platform::GameObject* g = _goCheckMark.get();
    return g && g->activeSelf();
}

void Inventory_Slot::Click(int32_t iKind) {
    MainScene_PopupManager* pm = MainScene_PopupManager::_this.get();
    switch (iKind) {
        case 0:
            // The new mark goes away on the tap itself, even if the slot is empty or no popup
            // manager exists.
            Show(_goNew, false);
            if (_dataSave_Equip && pm) pm->PopupOpen_EquipInfo(this, _bEquipedSlot);
            return;
        case 1:
            if (_dataSave_Mat && pm) pm->PopupOpen_MaterialInfo(this);
            return;
        case 2:
            break;
        default:
            return;
    }
    if (_iForgeOrDismantle == 1) {
        const bool checked = !IsChecked();
        // The mark is changed before the callback, so a callback that asks IsChecked already sees
        // the new state. It returns nothing and cannot refuse the tap.
        Show(_goCheckMark, checked);
        if (_actionDismantle) _actionDismantle(this, checked);
        Sound(checked ? "fx_equipment_select" : "fx_equipment_deselect");
        return;
    }
    // Deselecting needs no consent: the mark is gone before the callback hears of it with true,
    // and the callback's answer is ignored.
    if (IsChecked()) {
        Show(_goCheckMark, false);
        if (_actionForge) _actionForge(this, true);
        Sound("fx_equipment_deselect");
        return;
    }
    // Selecting asks first. The mark is still off during the call, and if the callback returns
    // false or none is set, the tap leaves no mark and makes no sound.
    if (_actionForge && _actionForge(this, false)) {
        Show(_goCheckMark, true);
        Sound("fx_equipment_select");
    }
}

// ---- the lobby character model

void Player_Inven::SetInvenCharacter(int32_t iWeaponIndex, int32_t iAnimNum) {
    // All weapons are hidden first, so at most one is visible afterwards.
    for (const auto& w : _arrWeapon) Show(w, false);
    platform::Transform* t = transform();
    t->SetLocalScale({1, 1, 1});
    t->SetLocalRotation(platform::Quaternion(1, 0, 0, 0));
    t->SetPosition({0, 0, 0});
    // This last call decides where the model ends up: at the origin of its parent, whatever the
    // world position set before it.
    t->SetLocalPosition({0, 0, 0});
    // Animation 1 is shown without a weapon, so the choice below is skipped for it.
    if (iAnimNum != 1) {
        int32_t index = iWeaponIndex;
        // -1 asks for the weapon in use: the item of part 1 marked as used, with its group less
        // 100 as index, so group 103 gives 3. With no such item index 0 stays, and if several
        // match the last one counts.
        if (iWeaponIndex == -1) {
            index = 0;
            if (const GameDataManager* gdm = GameDataManager::_this.get())
                for (const auto& item : gdm->_inGameDataInven._listSaveData_Equip)
                    if (item && item->_bUse && item->_iEquipPart == 1) index = item->_iGroup - 100;
        }
        // An index outside the list shows no weapon: a group of 99 would give -1 and leave them
        // all hidden.
        if (index >= 0 && index < static_cast<int32_t>(_arrWeapon.size())) Show(_arrWeapon[index], true);
    }
    SetAnim(iAnimNum);
}

void Player_Inven::SetAnim(int32_t iAnimNum) {
    if (auto* a = _anim.get()) a->SetInteger("iType", iAnimNum);
}

// Switches off first, so true restarts an effect already showing and false just ends it.
void Player_Inven::ChangeEffect(bool bPlay) {
    if (auto* fx = _goChangeEffect.get()) {
        fx->SetActive(false);
        if (bPlay) fx->SetActive(true);
    }
}

void Player_Inven::UpgradeEffect(bool bPlay) {
    if (auto* fx = _goUpgradeEffect.get()) {
        fx->SetActive(false);
        if (bPlay) fx->SetActive(true);
    }
}

// Gives the first weapon in list order whose own active flag is set; -1 is the normal answer after
// animation 1.
int32_t Player_Inven::ShownWeapon() const {
    for (int32_t i = 0; i < static_cast<int32_t>(_arrWeapon.size()); ++i)
        if (const auto* g = _arrWeapon[i].get(); g && g->activeSelf()) return i;
    return -1;
}

}  // namespace qm
