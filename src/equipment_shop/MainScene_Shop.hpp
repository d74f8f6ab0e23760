#pragma once
// MainScene_Shop: the lobby's shop tab: the normal and special equipment boxes (one by ad, key or
// cash, ten for cash), their ad timers with the normal box's daily uses, and the product rows.
// Every purchase changes the save model, saves the touched parts at once and updates the screen
// when the save is confirmed.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "foundation/tables/CharacterRows.hpp"
#include "foundation/tables/RewardRows.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Routine.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Scrollbar.hpp"
#include "platform/ui/Text.hpp"
#include "progress/InGameData.hpp"

namespace qm {

class MainScene_ShopBoxPopup;
class MainScene_ShopInAppProduct;
class ReviewManager;

class MainScene_Shop : public platform::Component {
  public:
    platform::Ref<MainScene_ShopBoxPopup> _scrShopBoxPopup_One;
    platform::Ref<MainScene_ShopBoxPopup> _scrShopBoxPopup_Ten;
    platform::Ref<platform::GameObject> _goAdBox_Normal, _goAdBox_Special;
    std::vector<platform::Ref<MainScene_ShopInAppProduct>> _listInAppProduct;
    platform::Ref<platform::Image> _imgBtnBox_One_1, _imgBtnBox_One_2, _imgBtnBox_Ten_1, _imgBtnBox_Ten_2;
    platform::Ref<platform::Text> _txtBtnBox_One_1, _txtBtnBox_One_2, _txtBtnBox_Ten_1, _txtBtnBox_Ten_2;
    platform::Ref<platform::Text> _txtAdTime_Normal, _txtAdTime_Special;
    platform::Ref<platform::Scrollbar> _scrollbar;
    platform::Ref<ReviewManager> _review;  // the lobby's review prompt, when it has one

    bool _bAdCheck_Normal = false;
    bool _bAdCheck_Special = false;
    platform::Ref<platform::GameObject> _goPruductSlot;
    std::optional<ShopProductData> _selectProductData;
    ShopBoxData _shopData;
    std::optional<EquipmentData> _equip;
    std::vector<EquipPtr> _listEquip;
    bool _bUseItem = false;

    void Start() override;
    void Update() override;

    void SetData(int32_t iType);
    void AdBoxTimeCheck();

    void BtnBoxOpen_One(int32_t iChestNo);
    void BtnBoxOpen_Ten(int32_t iChestNo);
    void PopupYes();
    void PopupNo() {}
    void PopupYes_Ten();
    void PopupNo_Ten() {}
    void AdAction();
    EquipPtr RandomReward(int32_t iChestNo, int32_t iCostType, bool bOne);
    void SaveFinishAction_Normal_One(bool bResult);
    void SaveFinishAction_Ad(bool bResult);
    void SaveFinishAction(bool bResult);
    void ExitPopup();

    void PurchaseProduct(platform::GameObject* goSlot, const ShopProductData& product);
    void ActionPurchaseSuccess();
    void SaveFinishAction_PurchaseProduct(bool bResult);

  private:
    platform::Routine IEMoveScrollbar(int32_t iType);
    void SetBoxButton(int32_t iChestNo, platform::Image* img, platform::Text* txt);
    void ShowAdForms();
    void AddItem(const EquipPtr& item);
    int32_t adChest_ = 0;  // the box whose ad is showing
    bool firstBox_ = false;  // the last roll was a first-box roll (its save carries PROGRESS)
};

}  // namespace qm
