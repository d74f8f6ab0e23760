/*
 * Fills one character slot from its table row and passes a tap back through the callback it was
 * given. SetData stores the row before calling SetCharcterSprite, which builds the sprite name
 * from that stored row. Ownership is looked up in the account when the slot is filled, so a later
 * change shows after a new SetData or SetCharcterSprite call. ResetData drops row and callback,
 * after which a tap does nothing.
 */
#include "lobby/PC_Select_Slot.hpp"

#include <fmt/format.h>

#include "equipment_shop/EquipShopUi.hpp"
#include "foundation/tables/CharacterRows.hpp"
#include "foundation/ui/MyAtlasManager.hpp"
#include "progress/GameDataManager.hpp"

namespace qm {

using namespace equipui;

void PC_Select_Slot::SetData(const CharacterData* row, int32_t index, std::function<void(int32_t)> action, bool lvUp,
                             bool inUse) {
    _data = row;
    _iIndex = index;
    _action = std::move(action);
    SetText(_txtName, row ? row->GetLocalText_Name() : std::string());
    SetSelectedBg(false);
    UseChar(inUse);
    bool owned = false;
    if (auto* gdm = GameDataManager::_this.get(); gdm && row) owned = gdm->FindSaveData_Server_Inven_Char(row->No) != nullptr;
    SetCharcterSprite(owned);
    SetPossibleLvUp(lvUp);
}

void PC_Select_Slot::ResetData() {
    _data = nullptr;
    _action = nullptr;
}

void PC_Select_Slot::SetCharcterSprite(bool owned) {
    _bOwn = owned;
    if (!_data) return;
    // A row with No "7" asks for "7" when owned and "7_lock" otherwise.
    const std::string name = owned ? _data->No : fmt::format("{}_lock", _data->No);
    if (auto* img = _imgCharacter.get()) {
        auto* atlas = MyAtlasManager::_this.get();
        platform::SpritePtr s = atlas ? atlas->GetCharacterSpriteAll(name) : nullptr;
        // With no atlas sprite, an empty one carrying the name replaces the previous character's
        // portrait.
        if (!s) {
            auto p = std::make_shared<platform::Sprite>();
            p->name = name;
            s = p;
        }
        img->sprite = s;
    }
}

void PC_Select_Slot::SetPossibleLvUp(bool on) {
    Show(_goPossibleLvUpEffect, false);
    if (on) Show(_goPossibleLvUpEffect, true);
}
void PC_Select_Slot::SetSelectedBg(bool on) { Show(_goSelectedBg, on); }
void PC_Select_Slot::UseChar(bool on) { Show(_goUsedEffect, on); }
void PC_Select_Slot::BtnSlot() {
    if (_action) _action(_iIndex);
}

}  // namespace qm
