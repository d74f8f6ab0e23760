#pragma once
// MainScene_Inventory: the lobby's equipment tab. The model of the character in use, the six
// equipped slots, the grid of unequipped items (built in batches over frames), two sort orders,
// equip/remove with the ring's side, and the stat summary of the character with its equipment.
// All changes are made on the save model in memory; the item popup saves after calling in.
//
// Index: fields; set-up and opening; grid build and re-sort; marks; equip and remove; model;
// stat summary; buttons; bulk fusion.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "equipment_shop/Inventory_Slot.hpp"
#include "platform/core/Component.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Scrollbar.hpp"
#include "platform/ui/Text.hpp"
#include "progress/InGameData.hpp"

namespace qm {

class MainScene_Forge;
class MainScene_Popup_Ring_Select;

class MainScene_Inventory : public platform::Component {
  public:
    static inline platform::Ref<MainScene_Inventory> _this;

    platform::Ref<platform::GameObject> _goInventory;
    platform::Ref<platform::GameObject> _transChar;  // anchor of the model
    platform::Ref<MainScene_Forge> _scrForge;
    platform::Ref<MainScene_Popup_Ring_Select> _scrRingSelect;
    platform::Ref<platform::Scrollbar> _scroll;
    platform::Ref<platform::GameObject> _goForgePossible;
    platform::Ref<platform::GameObject> _goCharacterLvUpPossible;
    platform::Ref<platform::GameObject> _rectContent;
    platform::Ref<platform::Text> _txtSortType;
    std::array<platform::Ref<platform::Text>, 5> _txtStats;  // attack, attack speed, HP, critical, dodge
    std::string _prefInvenSlot;                                // template of a grid slot
    std::vector<platform::Ref<Inventory_Slot>> _listEquipedSlot;
    std::vector<platform::Ref<Inventory_Slot>> _listInvenSlot_Equip;
    platform::WaitForSeconds _wait{0.1f};
    int32_t _iSortType = 0;
    float _fPreHp = -100000, _fPreAt = -100000, _fPreAts = -100000, _fPreCri = -100000, _fPreDodge = -100000;
    bool _bCreateLine = false;
    bool _bGridResort = false;

    static constexpr int kBatch = 40;

    void Awake() override;
    void OnDestroy() override;

    void Init();
    void OpenInventory();
    void CreateLine_Invoke(bool bChange);
    void EquipAuto();
    void CreateLine();
    void ResetStat();
    void ResetCharacter(int32_t iAnimNum);
    void Equip(Inventory_Slot* slot);
    void Disarm(Inventory_Slot* slot);
    void DeleteSlot(Inventory_Slot* slot);
    void AddSlot(Inventory_Slot* slot);
    bool IsForgePossible(int32_t iGroup, int32_t iClass) const;
    bool IsLvUpPossible_Equip(int32_t iLv, const std::string& strNo) const;
    bool IsLvUpPossible(const CharacterPtr& character) const;
    std::vector<EquipPtr> Sort(const std::vector<EquipPtr>& list) const;
    void GridResort();
    void TutorialCheck();
    void BtnSort();
    void BtnForge();
    void BtnCharacter();
    void BtnMat();
    int32_t AutoForge(int32_t iGroup, int32_t iClass);

    // The summary's five values as last worked out: attack, attack speed, HP, critical, dodge.
    struct Stats {
        float at = 0, ats = 0, hp = 0, cri = 0, dodge = 0;
    };
    Stats WorkStats() const;

  private:
    platform::Routine IECreateLine(uint32_t gen);
    platform::Routine IEResort(uint32_t gen);
    void SetSortLabel();
    // Ends the running grid build or re-sort: one routine writes the grid at a time.
    void StopGridRoutines();
    Inventory_Slot* NewGridSlot();

    uint32_t gridGen_ = 0;
    platform::Coroutine gridRoutine_;
};

// MainScene_Popup_Ring_Select: the side choice for a ring when both sides are empty or both taken.
class MainScene_Popup_Ring_Select : public platform::Component {
  public:
    std::array<platform::Ref<platform::Image>, 2> _imgSlotBg;
    std::array<platform::Ref<platform::Image>, 2> _imgRingIcon;  // parent of each: the choice button
    std::array<platform::Ref<platform::Text>, 2> _txtRingLv;
    std::array<platform::Ref<Inventory_Slot>, 2> _slot;
    platform::Ref<Inventory_Slot> _selectedSlot;

    void OnEnable() override;
    void OnDisable() override;
    void SetIcon(Inventory_Slot* left, Inventory_Slot* right, Inventory_Slot* gridSlot);
    void BtnRing(int32_t side);
    void BtnExit();
};

}  // namespace qm
