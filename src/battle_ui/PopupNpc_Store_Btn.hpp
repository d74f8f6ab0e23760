#pragma once
// PopupNpc_Store_Btn: one offer of the store. Its price is paid from the run's gold or cash,
// which may go below zero as long as the account's balance makes up for it; the account
// itself changes when the run's gains are settled.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "foundation/tables/RewardRows.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"

namespace qm {

class PopupNpc_Store_Btn : public platform::Component {
  public:
    static constexpr int32_t kCostGold = 10;
    static constexpr int32_t kCostCash = 20;

    platform::Ref<platform::Button> _btn;
    platform::Ref<platform::Image> _imgIcon;
    platform::Ref<platform::Image> _imgBg;
    platform::Ref<platform::Text> _txtSub;
    platform::Ref<platform::Text> _txtName;
    platform::Ref<platform::Image> _imgCostIcon;
    platform::Ref<platform::Text> _txtCost;
    platform::Ref<platform::GameObject> _goSoldOut;
    platform::Ref<platform::GameObject> _goDown;
    StoreRewardData _data;
    std::function<void()> _actionDataUpdate;
    // Not enough gold, the purchase question, not enough cash; read on the first fill.
    std::array<std::string, 3> values;

    void SetData(const StoreRewardData& data, std::function<void()> action);
    void Click();
    void ActionYes();
    void ActionNo();

    bool IsSoldOut() const;
    // Account balance plus the run's net amount of the offer's currency; -1 for another cost type.
    int64_t Balance() const;

  private:
    bool bValues_ = false;
};

}  // namespace qm
