#pragma once
// Seam until the battle popups are built: each popup is recorded and traced; the finish
// popup does what the results popups do once filled (credit the run, end it), so a run can end.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "abilities/PopupRelicAcquire.hpp"
#include "battle/BattleSeam.hpp"
#include "foundation/core/BackBtnManager.hpp"
#include "platform/core/Component.hpp"
#include "progress/GameInfoManager.hpp"

namespace qm {

class PopupManager : public platform::Component {
  public:
    static inline platform::Ref<PopupManager> _this;
    // Also the back key's base action of the battle (the pause popup).
    void Awake() override {
        _this = this;
        BackBtnManager::_openPause = [] {
            if (_this) _this->PopupPause();
        };
    }
    void OnDestroy() override {
        if (_this.get() != this) return;
        _this.reset();
        BackBtnManager::_openPause = nullptr;
    }
    bool _bPopupCanvas = false;
    bool _bPopupCanvasNpc = false;
    int32_t _iPauseCount = 0;
    int32_t _iRelicSelectCount = 0;
    int32_t _iStartRewardCount = 0;
    int32_t _iStartRewardTimeAttackCount = 0;
    std::vector<bool> _listFinish;  // bClear of each finish popup
    // Start-reward popups: the completion waits here until a test or the run takes the reward.
    std::function<void()> _actionStartReward;
    // The revive offer, kept until a test or the run answers it.
    std::function<void(bool)> _actionRevive;
    int32_t _iReviveCount = 0;
    bool _bReviveAd = false;
    int32_t _iFinishCount = 0;
    bool _bFinishClear = false;

    void Init() { _bPopupCanvas = _bPopupCanvasNpc = false; }
    bool IsUsePopupCanvas() const { return _bPopupCanvas; }
    bool IsUsePopupCanvasNpc() const { return _bPopupCanvasNpc; }
    void PopupPause() {
        ++_iPauseCount;
        battle::Trace(world(), "popup: pause");
    }
    void PopupRelicSelect() {
        ++_iRelicSelectCount;
        battle::Trace(world(), "popup: relic choice");
        if (PopupRelicAcquire* offer = PopupRelicAcquire::_this.get()) {
            _bPopupCanvas = true;
            offer->gameObject()->SetActive(true);
            offer->SetData();
        }
    }
    void DisablePopupCanvas() { _bPopupCanvas = false; }
    // The shared message popup: kept until a test or the run presses its button.
    std::function<void()> _actionOk;
    void PopupOk(const std::string& strTitle, const std::string& /*strText*/, std::function<void()> actionOk,
                 const std::string& /*strOk*/) {
        _actionOk = std::move(actionOk);
        battle::Trace(world(), "popup: ok \"" + strTitle + "\"");
    }
    void PopupStartReward(std::function<void()> actionFinish) {
        ++_iStartRewardCount;
        battle::Trace(world(), "popup: start reward (seam: taken at once)");
        if (actionFinish) actionFinish();
    }
    void PopupStartRewardTimeAttack(std::function<void()> actionFinish) {
        ++_iStartRewardTimeAttackCount;
        battle::Trace(world(), "popup: time-attack start reward (seam: taken at once)");
        if (actionFinish) actionFinish();
        if (GameInfoManager::_this) GameInfoManager::_this->PlayTime();
    }
    void PopupRevive(std::function<void(bool)> action, bool bAd) {
        _actionRevive = std::move(action);
        _bReviveAd = bAd;
        ++_iReviveCount;
        battle::Trace(world(), "popup: revive");
    }
    void PopupLimitWarning(int32_t /*iTitleType*/, const std::vector<int32_t>& /*types*/) {}
    // Defined with the run's end (needs GameManager and GameInfoManager).
    void PopupFinish(bool bClear);
    // The results popup's exit, pressed as soon as it can leave (once the save is confirmed).
    void Update() override;

  private:
    bool finishOpen_ = false;
};

}  // namespace qm
