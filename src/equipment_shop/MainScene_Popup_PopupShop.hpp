#pragma once
// MainScene_Popup_PopupShop: the package shop popup with four tabs (a limited sale, the weekday's
// packages, the week's packages in rotation, the first-purchase bonuses). Each package can be bought
// once per period of its tab, for gold, cash, a watched ad, or as a free bonus; a purchase is
// refused when the tab's period has ended since the tap. MainScene_Popup_PopupShop_Slot: one
// package row.
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "foundation/tables/RewardRows.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/DateTime.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Routine.hpp"
#include "platform/core/Transform.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "progress/RewardListData.hpp"

namespace qm {

enum class PopupShopIndex : int32_t { LIMIT = 0, DAILY = 1, WEEKLY = 2, FIRST = 3, END = 4 };

// The new-mark of a package tab, starting the tab's new period first where one is due (the bought
// list emptied, the period recorded and saved). MainScene_World::NewCheck_PopupShop.
bool NewCheck_PopupShop(PopupShopIndex eIndex);

class MainScene_Popup_PopupShop_Slot : public platform::Component {
  public:
    using PurchaseAction = std::function<void(MainScene_Popup_PopupShop_Slot*)>;
    using PurchaseCheck = std::function<bool(MainScene_Popup_PopupShop_Slot*, const platform::DateTime&)>;

    platform::Ref<platform::GameObject> _goBtnBg;
    std::vector<platform::Ref<platform::GameObject>> _goBtn;  // [0] gold, [1] cash, [2] ad, [4] bonus
    platform::Ref<platform::Text> _txtProductName;
    platform::Ref<platform::Text> _txtBtnCost;
    std::vector<platform::Ref<platform::GameObject>> _goReward;
    std::vector<platform::Ref<platform::Image>> _imgRewardIconBg, _imgRewardIcon;
    std::vector<platform::Ref<platform::Text>> _txtRewardQty;
    std::optional<ShopProductData> _productData;
    PurchaseAction _actionPurchase;
    PurchaseCheck _funcPurchaseCheck;
    int32_t _iCategory = 0;
    platform::DateTime _clickTime;

    void SetData(const ShopProductData& productData, PurchaseAction actionPurchase,
                 PurchaseCheck funcPurchaseCheck, int32_t iCategory);
    void BtnPurchase();
    void PopupYes();
    void AcquireReward();
    std::vector<RewardListData> GetRewardDataList() const;
    const std::optional<ShopProductData>& GetProductData() const { return _productData; }
    int32_t GetCategory() const { return _iCategory; }
};

class MainScene_Popup_PopupShop : public platform::Component {
  public:
    static constexpr int kTabs = static_cast<int>(PopupShopIndex::END);

    std::string _scrSlot = "PopupShop_Slot";                       // the template a package row is made from
    std::vector<platform::Ref<platform::GameObject>> _goNew;       // by tab
    std::vector<platform::Ref<platform::GameObject>> _goCategory;  // by tab
    std::vector<platform::Ref<platform::GameObject>> _goSlotParent;  // by tab: the rows' parents
    platform::Ref<platform::GameObject> _goNoPakage;
    platform::Ref<platform::Text> _txtTitle;
    platform::Ref<platform::Text> _txtRemainTime;
    platform::Ref<platform::Animator> _animBtn;
    std::vector<platform::Ref<MainScene_Popup_PopupShop_Slot>> _listSlot_Limit, _listSlot_Daily,
        _listSlot_Weekly, _listSlot_First;
    platform::DateTime _dateLimit;
    platform::DateTime _dateNextDay00;
    platform::DateTime _dateNextMonday00;
    float _wait = 0.1f;
    bool _bTime = false;
    bool _bNoData = false;
    platform::Ref<MainScene_Popup_PopupShop_Slot> _slotSelected;
    int32_t _iCategoryShown = 0;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void SetData();
    void BtnCategory(int32_t iNo);
    void LimitCheck();
    void DailyCheck();
    void WeeklyCheck();
    void FirstCheck();
    void LimitCheck_AppReview();
    void DailyCheck_AppReview();
    void WeeklyCheck_AppReview();
    void SetDate();
    void SetTime();
    void PopupLimitCheck();
    void PopupDailyCheck();
    void PopupWeeklyCheck();
    bool IsPurchase(MainScene_Popup_PopupShop_Slot* slot, const platform::DateTime& clickTime);
    void Purchase(MainScene_Popup_PopupShop_Slot* slot);
    void SaveFinishAction(bool bResult);
    void BtnExit();

  private:
    using SlotList = std::vector<platform::Ref<MainScene_Popup_PopupShop_Slot>>;
    SlotList& ListOf(int32_t iTab);
    std::vector<std::string>* BoughtOf(int32_t iTab);
    void BuildTab(int32_t iTab, const std::vector<const PopupShopRewardData*>& packages,
                  const std::vector<std::string>& bought);
    void ReviewBuild(int32_t iTab, std::span<const PopupShopRewardData> table);
    void HideRows(int32_t iTab);
    void MarkerRule(int32_t iTab);
    void SetNew(int32_t iTab, bool bOn);
    void SetClock(const std::string& strText);
    platform::Routine IEPurchase(platform::Ref<MainScene_Popup_PopupShop_Slot> slot);
    void SaveFinish(bool bResult, platform::Ref<MainScene_Popup_PopupShop_Slot> slot, int32_t iCostType);
    // Rows whose purchase is under way, by (tab, product): a second tap on them is refused.
    std::set<std::pair<int32_t, std::string>> pending_;
};

}  // namespace qm
