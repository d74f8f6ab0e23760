#pragma once
// MainScene_ShopInAppProduct: one product row of the shop tab: its price by cost type, its rewards
// and, for a time-limited product, the time left (the row hides itself when it runs out). Its buy
// button hands the product to the shop tab's purchase flow. MainScene_ShopInAppProductRewardSlot:
// one reward cell of a row.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/tables/RewardRows.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"

namespace qm {

class MainScene_ShopInAppProductRewardSlot : public platform::Component {
  public:
    platform::Ref<platform::Image> _imgBg;  // may be absent
    platform::Ref<platform::Image> _imgIcon;
    platform::Ref<platform::Text> _textRewardQty;
    // Sprite names last drawn ("" where the cell was left as it was).
    std::string _strBg, _strIcon;

    void SetData(const ShopProductRewardData& reward);
};

class MainScene_ShopInAppProduct : public platform::Component {
  public:
    using PurchaseAction = std::function<void(platform::GameObject*, const ShopProductData&)>;

    std::string _strProductNo;
    platform::Ref<platform::Text> _txtPrice;
    platform::Ref<platform::Text> _txtRemainTime;               // may be absent
    platform::Ref<platform::Text> _txtReward;                   // may be absent
    std::vector<platform::Ref<platform::GameObject>> _goTypes;  // [0] gold, [1] cash
    std::vector<platform::Ref<MainScene_ShopInAppProductRewardSlot>> _listPackageSlot;
    std::optional<ShopProductData> _productData;
    PurchaseAction _actionPurchase;

    void Update() override;

    void SetData(PurchaseAction actionPurchase);
    void SetTime();
    void BtnPurchase();
    void ActionPurchaseSuccess();
    void SaveFinishAction(bool bResult);
};

}  // namespace qm
