#pragma once
// MainScene_Popup_Info_Equip: one owned item (class, level, stats with their per-level gain, the
// options of its group's classes, description) with equip/remove, a one-level upgrade for
// material and gold, and the dismantle offer. It holds the inventory's own record, never a copy.
#include <cstdint>
#include <vector>

#include "equipment_shop/Inventory_Slot.hpp"
#include "platform/core/Component.hpp"

namespace qm {

struct EquipmentData;

class MainScene_Popup_Info_Equip : public platform::Component {
  public:
    platform::Ref<platform::GameObject> _goUpgradeGoldShortage;
    platform::Ref<platform::GameObject> _goBtnUpgrade;
    platform::Ref<platform::GameObject> _goBtnUpgrade_Disable;
    platform::Ref<platform::GameObject> _goUpgradeEffect;
    std::vector<platform::Ref<platform::GameObject>> _goRarity;  // one per class
    std::vector<platform::Ref<platform::GameObject>> _goStatImg;  // attack, HP, attack speed
    platform::Ref<platform::Image> _imgEquipBg;
    platform::Ref<platform::Image> _imgEuipIcon;
    platform::Ref<platform::Image> _imgEquipClass;
    platform::Ref<platform::Text> _txtName;
    platform::Ref<platform::Text> _txtLevel;
    std::vector<platform::Ref<platform::Text>> _txtStats1;
    std::vector<platform::Ref<platform::Text>> _txtStats2;
    platform::Ref<platform::Text> _txtDesc;
    std::vector<platform::Ref<platform::Text>> _txtOption;  // one per class
    platform::Ref<platform::Image> _imgMatIcon;
    platform::Ref<platform::Text> _txtMaterialName;
    platform::Ref<platform::Text> _txtUpgradeMatCount;
    std::vector<platform::Ref<platform::Text>> _txtUpgradeCost;
    platform::Ref<platform::Text> _txtBtnEquip;
    EquipPtr _saveDataEquip;
    const EquipmentData* _dataEquip = nullptr;
    platform::Ref<Inventory_Slot> _slot;
    bool _bEquiped = false;

    void OnEnable() override;
    void OnDisable() override;

    void SetData(Inventory_Slot* slot, bool bEquiped);
    void UpdateData();
    void BtnEquip();
    void BtnUpgrade();
    void BtnDismantle();
    void BtnExit();

    // The upgrade is possible now (material, gold, level below the maximum).
    bool UpgradePossible() const;

  private:
    void FillStats();
    void FillOptions();
    void FillUpgrade();
};

}  // namespace qm
