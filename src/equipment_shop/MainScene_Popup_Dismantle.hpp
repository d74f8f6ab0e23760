#pragma once
// MainScene_Popup_Dismantle: the single-item dismantle question: the item and its yield (one
// material and gold); yes turns the item into that yield.
#include <cstdint>
#include <functional>

#include "equipment_shop/Inventory_Slot.hpp"
#include "platform/core/Component.hpp"

namespace qm {

class MainScene_Popup_Dismantle : public platform::Component {
  public:
    platform::Ref<Inventory_Slot> _slotEquip;
    platform::Ref<Inventory_Slot> _slotMat;
    platform::Ref<Inventory_Slot> _slotCoin;
    EquipPtr _dataEquip;
    MatPtr _dataMat;  // the yield: a new record, not yet in the inventory
    int32_t _iCoinAmount = 0;
    std::function<void()> _actionYes;

    void OnEnable() override;
    void OnDisable() override;
    void SetData(const EquipPtr& saveDataEquip, const MatPtr& saveDataMat, int32_t iCoinAmount,
                 std::function<void()> actionYes);
    void BtnYes();
    void BtnNo();
};

}  // namespace qm
