#pragma once
// Inventory_Slot: the cell of one owned item, one material or one currency amount (equipped
// slots, the equipment grid, the forge's pick lists and yield row, the item popups' material
// cells). It routes a tap by its button's kind: an item cell opens the item information, a
// material cell the material information, a selection cell reports to the forge's callback. It
// refers to records of the save model and never owns one.
#include <cstdint>
#include <functional>

#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "progress/InGameData.hpp"

namespace qm {

class Inventory_Slot : public platform::Component {
  public:
    // (slot, deselect) -> accepted; (slot, checked).
    using ForgeAction = std::function<bool(Inventory_Slot*, bool)>;
    using DismantleAction = std::function<void(Inventory_Slot*, bool)>;

    platform::Ref<platform::GameObject> _goNew;
    platform::Ref<platform::GameObject> _goEquipEffect;
    platform::Ref<platform::GameObject> _goPossibleLvUp;
    platform::Ref<platform::Image> _imgBg;
    platform::Ref<platform::Image> _imgIcon;
    bool _bEquipedSlot = false;
    int32_t _iEquipedPart = 0;
    int32_t _iLeftRight = 0;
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

    void SetDataEquip(EquipPtr item);
    void SetDataEquip_Forge_Inven(EquipPtr item, bool bPossible, ForgeAction actionForge);
    void SetDataEquip_Dismantle_Inven(EquipPtr item, DismantleAction actionDismantle);
    void SetDataEquip_Lootbox_10(EquipPtr item);
    void SetDataMat(MatPtr mat);
    void SetMatAmount(int32_t n);
    void SetEtcData(int32_t iType, int32_t iAmount);
    void SetEtcAmount(int32_t n);
    int32_t GetEtcAmount() const { return _iEtcAmount; }
    void ChangeSlotType(int32_t iType, ForgeAction actionForge, DismantleAction actionDismantle);
    void ResetForge();
    void SetNewAlarm(bool bOn);
    void SetLvUpMark(bool bOn);
    void SetExclamationMark(bool bOn);
    void EquipEffect();
    bool IsExclamationMark() const { return _bPossibleForge; }
    const EquipPtr& GetSaveData_Equip() const { return _dataSave_Equip; }
    const MatPtr& GetSaveData_Mat() const { return _dataSave_Mat; }
    bool IsChecked() const;
    // The tap; the kind is fixed per button: 0 item, 1 material, 2 selection.
    void Click(int32_t iKind);

  private:
    void DrawItem(const InGameData_Equip_Info& item);
};

// Player_Inven: one character's model in the lobby: shown with a weapon and an animation number,
// with its change and upgrade effects.
class Player_Inven : public platform::Component {
  public:
    std::string _strNo;
    platform::Ref<platform::Animator> _anim;
    std::vector<platform::Ref<platform::GameObject>> _arrWeapon;  // index = weapon group - 100
    platform::Ref<platform::GameObject> _goChangeEffect;
    platform::Ref<platform::GameObject> _goUpgradeEffect;

    void SetInvenCharacter(int32_t iWeaponIndex, int32_t iAnimNum);
    void SetAnim(int32_t iAnimNum);
    void ChangeEffect(bool bPlay);
    void UpgradeEffect(bool bPlay);
    // The weapon model shown, or -1.
    int32_t ShownWeapon() const;
};

}  // namespace qm
