#pragma once
// Inventory_Slot: the cell that shows one owned item, one material or one currency amount, in the
// equipped slots, the inventory grid, the forge's lists and yield row and the item popups. It
// holds the save model's records, never copies; a tap is routed by the kind of its button.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/Component.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "progress/InGameData.hpp"

namespace qm {

class Inventory_Slot : public platform::Component {
  public:
    using ForgeAction = std::function<bool(Inventory_Slot*, bool)>;
    using DismantleAction = std::function<void(Inventory_Slot*, bool)>;

    platform::Ref<platform::GameObject> _goNew;
    platform::Ref<platform::GameObject> _goEquipEffect;
    platform::Ref<platform::GameObject> _goPossibleLvUp;
    platform::Ref<platform::Image> _imgBg;
    platform::Ref<platform::Image> _imgIcon;
    bool _bEquipedSlot = false;
    int32_t _iEquipedPart = 0;  // equipped slot: part - 1
    int32_t _iLeftRight = 0;    // equipped ring slot: -1 left, +1 right
    platform::Ref<platform::GameObject> _goExclamationMark;
    platform::Ref<platform::GameObject> _goCheckMark;
    platform::Ref<platform::Text> _txtMatCount;
    EquipPtr _dataSave_Equip;
    MatPtr _dataSave_Mat;
    ForgeAction _actionForge;
    DismantleAction _actionDismantle;
    bool _bPossibleForge = false;
    int32_t _iForgeOrDismantle = 0;
    int32_t _iEtcAmount = 0;

    void OnEnable() override;
    void OnDisable() override;

    void SetDataEquip(const EquipPtr& item);
    void SetDataEquip_Forge_Inven(const EquipPtr& item, bool possible, ForgeAction action);
    void SetDataEquip_Dismantle_Inven(const EquipPtr& item, DismantleAction action);
    void SetDataMat(const MatPtr& mat);
    void SetMatAmount(int32_t n);
    void SetEtcData(int32_t type, int32_t amount);
    void SetEtcAmount(int32_t n);
    int32_t GetEtcAmount() const { return _iEtcAmount; }
    void ChangeSlotType(int32_t type, ForgeAction forge, DismantleAction dismantle);
    void ResetForge();
    void SetNewAlarm(bool on);
    void SetLvUpMark(bool on);
    void SetExclamationMark(bool on);
    void EquipEffect();
    bool IsExclamationMark() const { return _bPossibleForge; }
    const EquipPtr& GetSaveData_Equip() const { return _dataSave_Equip; }
    const MatPtr& GetSaveData_Mat() const { return _dataSave_Mat; }
    // 0 item slot, 1 material slot, 2 selection slot (forge and bulk dismantle).
    void Click(int32_t kind);

    bool IsChecked() const;

  private:
    void FillItemLook(const EquipPtr& item);
};

}  // namespace qm
