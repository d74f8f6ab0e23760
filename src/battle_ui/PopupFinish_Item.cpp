/*
 * Fills one drop slot from either a piece of equipment or a material, storing the one given and
 * resetting the other, so Describe can tell from the two pointers what the slot holds. Sprites
 * come from MyAtlasManager; without an atlas the images get a null sprite. A null argument leaves
 * both pointers empty and returns before any widget is touched.
 */
#include "battle_ui/PopupFinish_Item.hpp"

#include <fmt/format.h>

#include "foundation/ui/MyAtlasManager.hpp"

namespace qm {

void PopupFinish_Item::SetData(const EquipPtr& data) {
    _data_Equip = data;
    _data_Material.reset();
    if (!data) return;
    // Equipment shows no count; the material overload turns this text back on.
    if (auto* t = _txtCount.get()) t->gameObject()->SetActive(false);
    MyAtlasManager* atlas = MyAtlasManager::_this.get();
    if (auto* icon = _imgIcon.get()) icon->sprite = atlas ? atlas->GetEquipSprite(data->_strNo) : nullptr;
    if (auto* bg = _imgBg.get()) bg->sprite = atlas ? atlas->GetEtcSprite(fmt::format("bg_slot_class_{}", data->_iClass)) : nullptr;
}

void PopupFinish_Item::SetData(const MatPtr& data) {
    _data_Material = data;
    _data_Equip.reset();
    if (!data) return;
    if (auto* t = _txtCount.get()) {
        t->gameObject()->SetActive(true);
        t->SetText(std::to_string(data->_iCount));
    }
    MyAtlasManager* atlas = MyAtlasManager::_this.get();
    if (auto* icon = _imgIcon.get()) icon->sprite = atlas ? atlas->GetMaterialSprite(data->_strNo) : nullptr;
    // The frame keeps the template's picture.
}

std::string PopupFinish_Item::Describe() const {
    if (_data_Equip) return fmt::format("equip {} bg_slot_class_{}", _data_Equip->_strNo, _data_Equip->_iClass);
    if (_data_Material) return fmt::format("material {} x{}", _data_Material->_strNo, _data_Material->_iCount);
    return "empty";
}

}  // namespace qm
