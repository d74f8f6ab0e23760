/*
 * Fills and runs the popup for one equipment item of the player. SetData takes the item's save
 * record from an inventory slot and finds its table row by number; UpdateData then draws from that
 * pair, so both are set before the drawing helpers run. The buttons work on the same shared
 * record: an upgrade changes it in place and redraws, equip and remove go through
 * MainScene_Inventory, and dismantle hands it on together with a computed yield. BtnExit is the
 * common way out, for the back key too, and undoes the touch setting made in SetData.
 */
#include "equipment_shop/MainScene_Popup_Info_Equip.hpp"

#include <fmt/format.h>

#include "battle/EquipmentManager.hpp"
#include "equipment_shop/EquipLobbyLinks.hpp"
#include "equipment_shop/EquipShopUi.hpp"
#include "equipment_shop/MainScene_Inventory.hpp"
#include "foundation/GameDataDefine.hpp"
#include "foundation/core/BackBtnManager.hpp"
#include "foundation/tables/CharacterRows.hpp"
#include "progress/GameDataManager.hpp"

namespace qm {

using namespace equipui;

namespace {
GameDataManager* Gdm() { return GameDataManager::_this.get(); }
const EquipmentManager* Em() { return EquipmentManager::_this.get(); }

// Owned count of a material without creating a record for it.
int32_t OwnedCount(const std::string& no) {
    // Without a manager, or without a record of that number, the count is 0. The first matching
    // record decides; counts are not summed over several records.
    auto* gdm = Gdm();
    if (!gdm) return 0;
    for (const auto& m : gdm->GetGameData_Inven_Mat())
        if (m->_strNo == no) return m->_iCount;
    return 0;
}
}  // namespace

// The effect is switched off first, so one left active when the popup was last closed does not
// show on reopening. The back key is bound to BtnExit while the popup is enabled, and OnDisable
// takes the same object and method off again.
void MainScene_Popup_Info_Equip::OnEnable() {
    Show(_goUpgradeEffect, false);
    if (auto* b = BackBtnManager::_this.get()) b->SetAction(BackAction::Of(this, &MainScene_Popup_Info_Equip::BtnExit));
}
void MainScene_Popup_Info_Equip::OnDisable() {
    if (auto* b = BackBtnManager::_this.get())
        b->DeleteAction(BackAction::Of(this, &MainScene_Popup_Info_Equip::BtnExit));
}

// A null slot leaves both the record and the row null, and UpdateData then takes its empty branch.
// The record must be set before the row, because its number is the key of the row lookup.
void MainScene_Popup_Info_Equip::SetData(Inventory_Slot* slot, bool bEquiped) {
    _slot = platform::Ref<Inventory_Slot>(slot);
    _saveDataEquip = slot ? slot->_dataSave_Equip : nullptr;
    _dataEquip = (_saveDataEquip && Em()) ? Em()->FindEquipment(_saveDataEquip->_strNo) : nullptr;
    _bEquiped = bEquiped;
    SetText(_txtBtnEquip, Local(bEquiped ? "local0042" : "local0043"));
    if (_dataEquip) SetMaterialSprite(_imgMatIcon, _dataEquip->Material);
    UpdateData();
    if (_saveDataEquip) Trace(*this, fmt::format("item: {} Lv{} shown", _saveDataEquip->_strNo, _saveDataEquip->_iLv));
    // BtnExit sets this back to true, so a new way of closing the popup has to go through BtnExit
    // or restore it itself.
    lobbylinks::SetTouchTop(false);
}

// The test for row and item guards the three Fill methods as well: they dereference _dataEquip and
// _saveDataEquip without a check of their own, so call them from here, after it.
void MainScene_Popup_Info_Equip::UpdateData() {
    const EquipmentData* row = _dataEquip;
    const EquipPtr& item = _saveDataEquip;
    if (!row || !item) {
        // An item without its row: the popup shows nothing of it rather than read through nothing.
        for (auto& t : _txtStats1) ShowOf(t, false);
        for (auto& t : _txtStats2) ShowOf(t, false);
        for (auto& g : _goStatImg) Show(g, false);
        for (auto& t : _txtOption) ShowOf(t, false);
        Show(_goBtnUpgrade, false);
        Show(_goBtnUpgrade_Disable, true);
        return;
    }
    SetEtcSprite(_imgEquipBg, fmt::format("bg_slot_class_{}", row->Class));
    SetEquipSprite(_imgEuipIcon, item->_strNo);
    SetEtcSprite(_imgEquipClass, fmt::format("n_icon_quality{}", item->_iClass));
    SetText(_txtName, row->GetLocalText_ItemName());
    if (auto* t = _txtName.get()) t->color = GameDataDefine::_dicClassColor[item->_iClass];
    SetText(_txtLevel, fmt::format("Lv <color=#84FF00>{}</color>/{}", item->_iLv, row->Max_Lv));
    if (auto* t = _txtLevel.get()) t->color = GameDataDefine::_dicClassColor[1];
    // Classes count from 1 and the marks from 0, so an item of class 3 lights _goRarity[2] and
    // turns the others off.
    for (size_t i = 0; i < _goRarity.size(); ++i) Show(_goRarity[i], static_cast<int32_t>(i) == item->_iClass - 1);
    FillOptions();
    FillUpgrade();
    FillStats();
    SetText(_txtDesc, row->GetLocalText_ItemDesc());
}

// Each class of the item's group has its own table row, and the option text of class k goes to
// line k - 1. Lines start hidden, so a class without a row or text leaves its line unseen.
void MainScene_Popup_Info_Equip::FillOptions() {
    for (auto& t : _txtOption) ShowOf(t, false);
    auto* em = Em();
    if (!em) return;
    for (const EquipmentData& r : em->GetEquipmentDataList()) {
        if (r.Group != _dataEquip->Group) continue;
        const std::string t = r.GetLocalText_OptionDesc();
        if (t == "x") continue;
        const int32_t k = r.Class;
        // Keeps the index k - 1 used below inside _txtOption, whatever class the table holds.
        if (k < 1 || k > static_cast<int32_t>(_txtOption.size())) continue;
        std::string line;
        if (k == 1) line = t;
        else if (k > _saveDataEquip->_iClass) line = fmt::format("<color=#637589>{} {}</color>", GameDataDefine::_dicClass[k], t);
        else line = fmt::format("{} {}", GameDataDefine::_dicClassAddColor[k], t);
        ShowOf(_txtOption[k - 1], true);
        SetText(_txtOption[k - 1], line);
    }
}

// Changes nothing, so it can be asked at any redraw. A level without a cost row counts as not
// upgradable. BtnUpgrade repeats these tests itself, because it needs to know which one failed to
// pick its message.
bool MainScene_Popup_Info_Equip::UpgradePossible() const {
    auto* gdm = Gdm();
    auto* em = Em();
    if (!gdm || !em || !_dataEquip || !_saveDataEquip) return false;
    const EquipmentUpgradeCost* cost = em->FindEquipUgradeData(_saveDataEquip->_iLv);
    if (!cost) return false;
    return OwnedCount(_dataEquip->Material) >= cost->Material && gdm->GetTotalGold() >= cost->Coin &&
           _saveDataEquip->_iLv < _dataEquip->Max_Lv;
}

void MainScene_Popup_Info_Equip::FillUpgrade() {
    auto* em = Em();
    auto* gdm = Gdm();
    if (!em || !gdm) return;
    const MaterialData* mat = em->FindMaterialData(_dataEquip->Material);
    SetText(_txtMaterialName, mat ? mat->GetLocalText_ItemName() : std::string());
    const EquipmentUpgradeCost* cost = em->FindEquipUgradeData(_saveDataEquip->_iLv);
    if (!cost) {
        // No cost row for this level: no upgrade is offered.
        SetText(_txtUpgradeMatCount, "");
        for (auto& t : _txtUpgradeCost) SetText(t, "");
        Show(_goUpgradeGoldShortage, false);
        Show(_goBtnUpgrade, false);
        Show(_goBtnUpgrade_Disable, true);
        return;
    }
    // Exactly enough is enough: with a cost of 5, owning 5 shows "5/5" in white and owning 4 shows
    // "4/5" in the shortage colour. The gold shortage sign follows the same strict comparison.
    const int32_t owned = OwnedCount(_dataEquip->Material);
    SetText(_txtUpgradeMatCount, fmt::format("{}/{}", owned, cost->Material));
    if (auto* t = _txtUpgradeMatCount.get())
        t->color = owned < cost->Material ? GameDataDefine::_gColorShortage : platform::Color::White();
    for (auto& t : _txtUpgradeCost) SetText(t, std::to_string(cost->Coin));
    Show(_goUpgradeGoldShortage, gdm->GetTotalGold() < cost->Coin);
    const bool possible = UpgradePossible();
    Show(_goBtnUpgrade, possible);
    Show(_goBtnUpgrade_Disable, !possible);
}

void MainScene_Popup_Info_Equip::FillStats() {
    const size_t n = _txtStats1.size();
    for (size_t i = 0; i < n; ++i) {
        ShowOf(_txtStats1[i], false);
        if (i < _txtStats2.size()) ShowOf(_txtStats2[i], false);
    }
    for (auto& g : _goStatImg) Show(g, false);
    const EquipmentData& row = *_dataEquip;
    const int32_t L = _saveDataEquip->_iLv;
    const bool belowMax = L < row.Max_Lv;
    // Next free text line. It advances only when a stat is written, so skipped stats leave no gap
    // and the lines after the last one stay hidden.
    size_t line = 0;
    auto value = [&](int32_t base, int32_t up) {
        // Level 1 is the base value itself. With base 100, gain 5 and level 3 this is 100 + 2 * 5
        // = 110, shown as "110(+5)", or as "110" at the maximum level, where no further gain
        // exists.
        const int32_t v = base + (L - 1) * up;
        return belowMax ? fmt::format("{}(+{})", v, up) : fmt::format("{}", v);
    };
    auto put = [&](const char* key, const std::string& text, size_t icon) {
        // A stat needs its name and value texts at the same index, so a line that either list
        // lacks is dropped.
        if (line >= n || line >= _txtStats2.size()) return;
        ShowOf(_txtStats1[line], true);
        SetText(_txtStats1[line], Local(key));
        ShowOf(_txtStats2[line], true);
        SetText(_txtStats2[line], text);
        if (icon < _goStatImg.size()) Show(_goStatImg[icon], true);
        ++line;
    };
    switch (row.Equip_Part) {
        case 5: {
            // For part 5 the base attack comes from the drone row found under the item's number,
            // while the gain per level still comes from the equipment row.
            const DroneData* drone = Em() ? Em()->FindDroneData(row.No) : nullptr;
            if (drone && drone->At >= 1) put("local0087", value(drone->At, row.At_Up), 0);
            break;
        }
        case 1:
            if (row.At >= 1) put("local0080", value(row.At, row.At_Up), 0);
            if (row.At_Speed > 0) put("local0082", std::to_string(static_cast<int32_t>(row.At_Speed * 60)), 2);
            break;
        case 2:
        case 3:
        case 4:
            if (row.HP >= 1) put("local0079", value(row.HP, row.HP_Up), 1);
            if (row.At >= 1) put("local0080", value(row.At, row.At_Up), 0);
            break;
        default: break;
    }
}

void MainScene_Popup_Info_Equip::BtnEquip() {
    auto* inv = MainScene_Inventory::_this.get();
    if (!_saveDataEquip || !_slot.get() || !inv) return;
    // The slot is used before BtnExit closes the popup, and the save follows once the inventory
    // has made its change.
    if (_bEquiped) inv->Disarm(_slot.get());
    else inv->Equip(_slot.get());
    BtnExit();
    if (auto* gdm = Gdm()) gdm->SaveData({SaveDataType::INVEN});
}

void MainScene_Popup_Info_Equip::BtnExit() {
    gameObject()->SetActive(false);
    lobbylinks::DisableSafeAreaMid();
    if (auto* inv = MainScene_Inventory::_this.get()) inv->CreateLine_Invoke(false);
    lobbylinks::SetTouchTop(true);
}

void MainScene_Popup_Info_Equip::BtnUpgrade() {
    auto* gdm = Gdm();
    auto* em = Em();
    if (!gdm || !em || !_dataEquip || !_saveDataEquip) return;
    const EquipmentUpgradeCost* cost = em->FindEquipUgradeData(_saveDataEquip->_iLv);
    if (!cost) return;
    const MatPtr record = gdm->FindGameData_Inven_Mat(_dataEquip->Material);
    const int32_t owned = record ? record->_iCount : 0;
    // The first failing test names the refusal, in the order material, gold, level. Nothing has
    // been spent at this point, so a refusal leaves the record, the gold and the level untouched.
    const char* refusal = nullptr;
    if (owned < cost->Material) refusal = "local0044";
    else if (gdm->GetTotalGold() < cost->Coin) refusal = "local0026";
    else if (_saveDataEquip->_iLv >= _dataEquip->Max_Lv) refusal = "local0045";
    if (refusal) {
        Trace(*this, fmt::format("item: upgrade refused ({})", refusal));
        lobbylinks::Toast(Local(refusal));
        return;
    }
    record->_iCount = owned - cost->Material;
    // A material used up loses its record instead of staying with a count of 0.
    if (record->_iCount <= 0) gdm->DeleteGameData_Inven_Mat(record);
    gdm->UseGold(-cost->Coin);
    if (auto a = gdm->GetSaveGameData_Achievement()) a->_iEquipment_UpgradeCount += 1;
    _saveDataEquip->_iLv += 1;
    // cost still points to the row of the level just left, so the trace gives the price paid
    // beside the new level.
    Trace(*this, fmt::format("item: {} upgraded to Lv{} for {} material and {} gold", _saveDataEquip->_strNo,
                             _saveDataEquip->_iLv, cost->Material, cost->Coin));
    // Redrawn after the level has risen, so the stats and the next cost are those of the new
    // level.
    UpdateData();
    gdm->SaveData({SaveDataType::INVEN, SaveDataType::NORMAL, SaveDataType::ACHIEVEMENT});
    // Switching off before on restarts the effect when it is still active from the previous
    // upgrade.
    Show(_goUpgradeEffect, false);
    Show(_goUpgradeEffect, true);
    PlaySfx("fx_equip_upgrade");
}

void MainScene_Popup_Info_Equip::BtnDismantle() {
    auto* em = Em();
    if (!em || !_saveDataEquip || !_dataEquip) return;
    const EquipDismantleClassData* c = em->GetEquipDismantleData_Class(_saveDataEquip->_iClass);
    const EquipDismantleLvData* l = em->GetEquipDismantleData_Lv(_saveDataEquip->_iLv);
    // The yield is the class part plus the level part, and a missing row adds 0. A class row of 10
    // and a level row of 4 give 14 of the item's own material; gold is summed alike.
    const int32_t count = (c ? c->Material : 0) + (l ? l->Material : 0);
    const int32_t gold = (c ? c->Coin : 0) + (l ? l->Coin : 0);
    MatPtr yield = InGameData_Mat_Info::Create(_dataEquip->Material, count);
    // The callback runs after the player's answer, so it holds a Ref and tests it instead of
    // keeping a bare this.
    platform::Ref<MainScene_Popup_Info_Equip> self(this);
    lobbylinks::OpenEquipDismantle(_saveDataEquip, yield, gold, [self] {
        if (auto* p = self.get()) p->BtnExit();
    });
}

}  // namespace qm
