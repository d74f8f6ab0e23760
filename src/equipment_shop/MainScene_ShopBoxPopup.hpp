#pragma once
// MainScene_ShopBoxPopup: the box opening result, one item or ten, and its "one more" purchase of
// the same box (by key, or at the box row's price in cash, as the shop's own box buttons charge).
// The items are already in the inventory and saved when it opens; it shows them.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "foundation/tables/CharacterRows.hpp"
#include "foundation/tables/RewardRows.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "progress/InGameData.hpp"

namespace qm {

class AnimationFunction;

// One cell of the ten-box grid.
class LootBoxSlot : public platform::Component {
  public:
    std::vector<platform::Ref<platform::GameObject>> _goEffectRarity;  // element c - 1 for class c
    platform::Ref<platform::Image> _imgIcon;
    platform::Ref<platform::Image> _imgBg;
    std::string _strNo;  // the item drawn last

    void SetData(const InGameData_Equip_Info& item);
};

class MainScene_ShopBoxPopup : public platform::Component {
  public:
    platform::Ref<AnimationFunction> _animFuncBox;
    std::vector<platform::Ref<LootBoxSlot>> _listSlot;
    platform::Ref<platform::GameObject> _goNormal, _goSpecial;
    platform::Ref<platform::Animator> _animBox;
    platform::Ref<platform::Animator> _anim;
    platform::Ref<platform::Image> _imgItemIcon;
    platform::Ref<platform::Text> _txtName, _txtDesc;
    platform::Ref<platform::Image> _imgBtnIcon;
    platform::Ref<platform::Text> _txtBtnText;

    std::function<void()> _actionExit;
    ShopBoxData _shopData;
    int32_t _iClassNo = 0;
    int32_t _iCost = 0;  // cash price of one more; 0 when one more opens with a key
    bool _bFinish = false;
    bool _bOne = true;
    std::vector<EquipPtr> _listEquip;
    std::optional<EquipmentData> _equipData;
    bool _bUseItem = false;

    void OnEnable() override;
    void OnDisable() override;

    void Init();
    void SetData(const EquipmentData& item, const ShopBoxData& box, bool bItemOrAd,
                 std::function<void()> actionExit);
    void SetData(const std::vector<EquipPtr>& items, const ShopBoxData& box,
                 std::function<void()> actionExit);

    void BoxOpen();
    void BoxOpen10();
    void BoxOpenFinish();
    void PlaySound();
    void AnimationFinish();
    void DiableTop();
    void EnableTop();
    void BtnBg();

    void BtnOneMore();
    void BtnOneMore_One();
    void BtnOneMore_Ten();
    void SaveFinishAction_One(bool bResult);
    void SaveFinishAction_Ten(bool bResult);
    EquipPtr RandomReward(int32_t iChestNo);
    void BtnExit();

  private:
    std::size_t _iCells = 0;  // grid cells filled by the last ten-box form
    void ShowBoxArt(int32_t iChestNo);
    void SetPriceIcon();
    void ResetReveal();
    // Hidden and shown again, so that the opening plays anew.
    void Replay();
};

}  // namespace qm
