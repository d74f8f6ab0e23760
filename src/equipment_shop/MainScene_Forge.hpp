#pragma once
// MainScene_Forge: the forge screen with its two tabs. Fusion: three copies of one item go into
// the forge slots and fuse into the copy of highest level, one class up; the result screen
// (MainScene_Forging) shows it before and after. Bulk dismantle: ticked unequipped items are
// summed into gold and part materials on screen and turned into them with one confirmation.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "equipment_shop/Inventory_Slot.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/core/Component.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Scrollbar.hpp"

namespace qm {

class MainScene_Forging;

class MainScene_Forge : public platform::Component {
  public:
    platform::Ref<MainScene_Forging> _scrForging;
    platform::Ref<platform::Animator> _anim;
    std::array<platform::Ref<platform::Image>, 3> _imgForgeSlotBg;
    std::array<platform::Ref<platform::Image>, 3> _imgForgeSlotIcon;
    std::array<platform::Ref<platform::Text>, 3> _txtForgeSlotInfo;
    platform::Ref<platform::RectTransform> _rectContent;
    std::string _prefInvenSlot;  // template of a list cell
    platform::Ref<platform::GameObject> _goNoForgePossibleItem;
    platform::Ref<platform::GameObject> _goNoDismantlePossibleItem;
    platform::Ref<platform::Scrollbar> _scroll;
    std::array<platform::Ref<platform::GameObject>, 4> _goTab;
    std::array<platform::Ref<platform::GameObject>, 2> _goTopScreen;
    std::vector<platform::Ref<Inventory_Slot>> _listDismantleRewardSlot;  // [0] gold, [p] part p's material
    std::array<platform::Ref<platform::GameObject>, 2> _goDismantleBtn;   // [0] idle, [1] active
    std::array<platform::Ref<Inventory_Slot>, 3> _listForgeSeletedSlot;
    std::vector<platform::Ref<Inventory_Slot>> _listInvenSlot;
    platform::WaitForSeconds _wait{0.03f};
    bool _bDontTouch = false;
    bool _bChange = false;
    int32_t _iTabType = 0;
    float _fScrollValue = 1;

    static constexpr int kBatch = 40;

    MainScene_Forge();
    void OnEnable() override;
    void OnDisable() override;

    void Init();
    void SetData();
    void BtnForgeTab();
    void BtnDismantleTab();
    void SetTab(bool bForgeTab, bool bDismantleTab);
    void ChangeTab(int32_t iTabType);
    void CreateLine();
    void Resort() { CreateLine(); }
    void CreateLine_Invoke();
    bool IsForgePossible(int32_t iGroup, int32_t iClass) const;
    static std::vector<EquipPtr> Sort_Forge(std::vector<EquipPtr> list);
    static std::vector<EquipPtr> Sort_Dismantle(std::vector<EquipPtr> list);
    bool SetDataForgeSlot(Inventory_Slot* slot, bool bReset);
    void SetDataDismantleSlot(Inventory_Slot* slot, bool bCheck);
    void BtnForgeSlot(int32_t iNum);
    void BtnForge();
    void SaveFinishAction(bool bResult);
    void AnimationFinish();
    void ActionForgingExit();
    void BtnDismantle();
    void EquipDismantle();
    void BtnExit();

    // The item the last fusion kept (shown by the result screen).
    const EquipPtr& ForgedItem() const { return forged_; }
    bool ListBuilding() const { return building_; }

  private:
    // A fusion as it was before its save: the kept copy's class and number, and the two deleted
    // copies with their places in the inventory list.
    struct FusionUndo {
        EquipPtr kept;
        int32_t iClass = 0;
        std::string strNo;
        std::vector<std::pair<size_t, EquipPtr>> deleted;
    };
    // The fusion's save was refused (no retry on offer): taken back, the forge unlocked.
    void FusionRefused(const FusionUndo& undo);
    platform::Routine IECreateLine_Forge(uint32_t gen);
    platform::Routine IECreateLine_Dismantle(uint32_t gen);
    Inventory_Slot* CellAt(size_t i);
    void ClearForgeSlot(int32_t i);
    void ResetYield();
    void Trigger(const char* set, std::initializer_list<const char*> reset);

    uint32_t listGen_ = 0;
    platform::Coroutine listRoutine_;
    bool building_ = false;
    EquipPtr forged_;
};

// MainScene_Forging: the fusion result, the item before and after.
class MainScene_Forging : public platform::Component {
  public:
    platform::Ref<platform::Animator> _anim;
    std::vector<platform::Ref<platform::GameObject>> _goLabelStats;  // the last one is the option row
    std::vector<platform::Ref<platform::GameObject>> _goClass;
    platform::Ref<platform::RectTransform> _rectBg;
    platform::Ref<platform::Image> _imgIconBg, _imgIcon, _imgClass;
    platform::Ref<platform::Text> _txtName, _txtLv, _txtClass;
    platform::Ref<platform::Text> _txtMaxLvBefore, _txtMaxLvAfter;
    std::vector<platform::Ref<platform::Text>> _txtStatTitle, _txtStatsBefore, _txtStatAfter;
    std::function<void()> _actionExit;
    bool _bAnimation = false;

    MainScene_Forging();
    void OnEnable() override;
    void OnDisable() override;
    void SetData(const EquipPtr& saveData, std::function<void()> actionExit);
    void AnimationFinish();
    void BtnExit();

    int32_t StatRowCount() const { return statRows_; }

  private:
    int32_t statRows_ = 0;
};

}  // namespace qm
