/*
 * Decides how a reward looks and paints it onto the slot's images and text. LookOf turns the
 * reward's type code into sprite names, a content string and the atlas group to search, without
 * touching a widget, so it can be called on its own. SetData then applies that result to whichever
 * widgets are present and records the two names.
 */
#include "lobby/MainScene_ItemSlot_Common.hpp"

#include <fmt/format.h>

#include "foundation/ui/MyAtlasManager.hpp"

namespace qm {

MainScene_ItemSlot_Common::Look MainScene_ItemSlot_Common::LookOf(const RewardListData& d) {
    Look l;
    const int32_t t = d._iType;
    const std::string amount = std::to_string(d._iAmount);
    // Each branch below goes through this helper, which marks the look as drawn. A type that
    // matches no branch keeps the default look, with drawn false.
    auto set = [&](std::string bg, std::string icon, std::string content, Look::IconFrom from = Look::IconFrom::Common) {
        l = Look{true, std::move(bg), std::move(icon), std::move(content), from};
    };
    if (t >= 10 && t <= 12) {
        set("bg_slot_material", "icon_gold", amount);
    } else if (t >= 20 && t <= 22) {
        set("bg_slot_material", "icon_cash", amount);
    } else if (t == 31) {
        set("bg_slot_material", "icon_stamina", amount);
    } else if (t == 41) {
        set(fmt::format("bg_slot_class_{}", d._iClass), d._strNo, "", Look::IconFrom::Equip);
    } else if (t == 42) {
        set("bg_slot_material", d._strNo, amount, Look::IconFrom::Material);
    } else if (t == 101) {
        set("bg_slot_material", "icon_material_random", amount, Look::IconFrom::Random);
    } else if (t >= 201 && t <= 9906) {
        // The code packs group and class as group * 100 + class: 203 gives group 2 and class 3, so
        // bg_slot_class_3 with item_weapon_random. A class outside 1 to 6, or a group not listed,
        // leaves the icon name empty.
        const int32_t group = t / 100, cls = t % 100;
        std::string icon;
        if (cls >= 1 && cls <= 6) {
            switch (group) {
                case 2: icon = "item_weapon_random"; break;
                case 3: icon = "item_armor_random"; break;
                case 4: icon = "item_helmet_random"; break;
                case 5: icon = "item_accessory_random"; break;
                case 6: icon = "item_drone_random"; break;
                case 99: icon = "item_equipment_random"; break;
                default: break;
            }
        }
        set(fmt::format("bg_slot_class_{}", cls), icon, amount, Look::IconFrom::Random);
    } else if (t == 10000) {
        set("bg_slot_empty", fmt::format("invite_{}", d._strNo), "", Look::IconFrom::Character);
    }
    return l;
}

void MainScene_ItemSlot_Common::SetData(const RewardListData& data) {
    const Look l = LookOf(data);
    // Returning before the names are stored keeps _strBg and _strIcon in step with what the slot
    // still shows.
    if (!l.drawn) return;
    _strBg = l.bg;
    _strIcon = l.icon;
    auto* atlas = MyAtlasManager::_this.get();
    if (auto* bg = _imgBg.get(); bg && atlas) bg->sprite = atlas->GetEtcSprite(l.bg);
    if (auto* icon = _imgIcon.get(); icon && atlas && !l.icon.empty()) {
        // Random looks its sprite up by type code, so there the icon name serves only as the
        // record and the non-empty test.
        switch (l.iconFrom) {
            case Look::IconFrom::Equip: icon->sprite = atlas->GetEquipSprite(l.icon); break;
            case Look::IconFrom::Material: icon->sprite = atlas->GetMaterialSprite(l.icon); break;
            case Look::IconFrom::Character: icon->sprite = atlas->GetCharacterSpriteAll(l.icon); break;
            case Look::IconFrom::Common: icon->sprite = atlas->GetEtcSprite(l.icon); break;
            // The random rewards' pictures live in the item and material atlases.
            case Look::IconFrom::Random: icon->sprite = atlas->GetRandomSprite(data._iType); break;
        }
    }
    if (auto* t = _txtContent.get()) t->SetText(l.content);
}

}  // namespace qm
