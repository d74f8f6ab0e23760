#pragma once
// PopupRevive: the one continue of a run, for 30 cash, a revive water ("43001") or a watched
// ad, under a countdown that gives up when it ends. While it is up the run-in-progress file
// carries _bRevivePopup, so a run interrupted here is settled as ended at the next start.
#include <cstdint>
#include <functional>

#include "foundation/core/GameState.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"

namespace qm {

class PopupRevive : public platform::Component {
  public:
    static constexpr int32_t kReviveCash = 30;
    static constexpr int32_t kAdRewardContinue = 7;  // the ad's reason: a continue in battle
    // The rewarded-ad call (reward action, failure action, reason), installed by the layer that
    // owns the ad service; without it the ad button does nothing.
    using ShowAd = std::function<void(std::function<void()>, std::function<void()>, int32_t)>;
    static inline ShowAd _showAd;
    static inline const bool _resetWithWorld = GameState::AddReset(+[] { _showAd = nullptr; });

    platform::Ref<platform::GameObject> _goNoTouch;
    platform::Ref<platform::Image> _imgBtnAd;
    platform::Ref<platform::Image> _imgItem;
    platform::Ref<platform::Text> _txtItemCount;
    platform::Ref<platform::Text> _txtSeconds;
    std::function<void(bool)> _actionReviveCheck;
    // The countdown in real seconds; at 0 the popup gives up. Below 0: not running.
    float _fCountdown = -1;
    float _fCountdownLength = 5;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void SetData(std::function<void(bool)> actionReviveCheck, bool bAd);
    void BtnJewel();
    void BtnItem();
    void BtnAd();
    void AdSuccess();
    void Exit();

  private:
    void Revive();
    static void WriteMark(bool bOn);
};

}  // namespace qm
