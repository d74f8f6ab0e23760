/*
 * Holds three small popups: one for a single material, one for the grid of materials owned and one
 * for a character's base stats. Each is filled by its SetData from a record or table row and hides
 * its own object on exit. The grid and the character popup also call DisablePopup when they close,
 * which the single material popup does not. None of them changes an amount.
 */
#include "equipment_shop/MainScene_Popup_Info_Mat.hpp"

#include <fmt/format.h>

#include "battle/EquipmentManager.hpp"
#include "equipment_shop/EquipLobbyLinks.hpp"
#include "equipment_shop/EquipShopUi.hpp"
#include "equipment_shop/MainScene_Inventory.hpp"
#include "foundation/core/BackBtnManager.hpp"
#include "foundation/tables/CharacterRows.hpp"
#include "platform/core/World.hpp"
#include "progress/GameDataManager.hpp"

namespace qm {

using namespace equipui;

// Gives a class the OnEnable and OnDisable pair that binds the back key to Method while the popup
// is enabled. Both bodies must name the same object and method, so that the action set is the one
// deleted.
#define QM_BACK_KEY(Class, Method)                                                                   \
    void Class::OnEnable() {                                                                         \
        if (auto* b = BackBtnManager::_this.get()) b->SetAction(BackAction::Of(this, &Class::Method)); \
    }                                                                                                \
    void Class::OnDisable() {                                                                        \
        if (auto* b = BackBtnManager::_this.get()) b->DeleteAction(BackAction::Of(this, &Class::Method)); \
    }

QM_BACK_KEY(MainScene_Popup_Info_Mat, BtnExit)
QM_BACK_KEY(MainScene_Popup_Inven_Mat, BtnExit)
QM_BACK_KEY(MainScene_Popup_Info_Char, BtnExit)
#undef QM_BACK_KEY

void MainScene_Popup_Info_Mat::SetData(const MatPtr& mat) {
    // Without a record the texts and icon stay as they were.
    if (!mat) return;
    SetMaterialSprite(_imgIcon, mat->_strNo);
    // A material without a table row still shows its icon and count; its title and description
    // become empty.
    const MaterialData* row = EquipmentManager::_this ? EquipmentManager::_this->FindMaterialData(mat->_strNo) : nullptr;
    SetText(_txtTitle, row ? row->GetLocalText_ItemName() : std::string());
    SetText(_txtCount, std::to_string(mat->_iCount));
    SetText(_txtDesc, row ? row->GetLocalText_ItemDesc() : std::string());
}

void MainScene_Popup_Info_Mat::BtnExit() { gameObject()->SetActive(false); }

void MainScene_Popup_Inven_Mat::SetData() {
    // Hiding the cells first means that those beyond the current number of materials stay hidden;
    // they are kept for the next filling.
    for (auto& c : _listSlotMat)
        if (auto* cell = c.get()) cell->gameObject()->SetActive(false);
    std::vector<MatPtr> mats;
    // Records with a count of 0 or less get no cell, and a missing manager gives an empty list and
    // so the sign for no materials.
    if (auto* gdm = GameDataManager::_this.get())
        for (const auto& m : gdm->GetGameData_Inven_Mat())
            if (m->_iCount > 0) mats.push_back(m);
    for (size_t i = 0; i < mats.size(); ++i) {
        Inventory_Slot* cell = i < _listSlotMat.size() ? _listSlotMat[i].get() : nullptr;
        if (i >= _listSlotMat.size()) {
            auto* go = world().Instantiate(_prefInvenMatSlot, _rectContent.get() ? _rectContent->transform() : nullptr);
            cell = go ? go->GetComponent<Inventory_Slot>() : nullptr;
            // An instance without the Inventory_Slot component is destroyed so that it does not
            // stay in the grid, and the loop ends because the same template would fail for the
            // next material too.
            if (!cell) {
                if (go) world().Destroy(go);
                break;
            }
            _listSlotMat.emplace_back(cell);
        }
        if (!cell) continue;
        cell->gameObject()->SetActive(true);
        cell->SetDataMat(mats[i]);
    }
    Show(_goNoMaterials, mats.empty());
}

void MainScene_Popup_Inven_Mat::BtnExit() {
    lobbylinks::DisablePopup();
    gameObject()->SetActive(false);
}

void MainScene_Popup_Info_Char::SetData(const CharacterData& row) {
    SetText(_txtName, row.GetLocalText_Name());
    // Values without a text field at their index are dropped.
    auto put = [&](size_t i, std::string s) {
        if (i < _txtStatValues.size()) SetText(_txtStatValues[i], std::move(s));
    };
    put(0, std::to_string(row.HP));
    put(1, std::to_string(row.At));
    // Chances are stored as fractions: 0.05 is multiplied by 100 and shown as 5%.
    put(2, General(row.Dodge_Chance * 100) + "%");
    put(3, General(row.Critical_Chance * 100) + "%");
}

void MainScene_Popup_Info_Char::BtnExit() {
    if (auto* inv = MainScene_Inventory::_this.get()) inv->ResetCharacter(0);
    lobbylinks::DisablePopup();
    gameObject()->SetActive(false);
}

// Leaves for the character selection and, unlike BtnExit, does not reset the character in the
// inventory.
void MainScene_Popup_Info_Char::BtnChange() {
    lobbylinks::DisablePopup();
    lobbylinks::OpenMid_PCSelect();
    if (auto* gdm = GameDataManager::_this.get()) gdm->SaveData({SaveDataType::CHARACTER});
    gameObject()->SetActive(false);
}

}  // namespace qm
