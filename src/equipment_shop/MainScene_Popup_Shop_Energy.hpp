#pragma once
// MainScene_Popup_Shop_Energy: energy for cash (4 for 100) or for a watched rewarded ad (1, within
// the day's ad count, which the daily reset refills).
#include <cstdint>

#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/ui/Text.hpp"

namespace qm {

class MainScene_Popup_Shop_Energy : public platform::Component {
  public:
    static constexpr int32_t kCashPrice = 100;
    static constexpr int32_t kCashEnergy = 4;
    static constexpr int32_t kAdEnergy = 1;

    platform::Ref<platform::Text> _txtAdCount;
    platform::Ref<platform::GameObject> _goAdLock;

    void OnEnable() override;
    void OnDisable() override;

    void SetData();
    void BtnPurchase(int32_t iType);
    void ActionPurchaseAd();
    void SaveFinishAction(bool bResult);
    void BtnExit();

  private:
    void SetAdCount();
};

}  // namespace qm
