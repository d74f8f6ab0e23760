#pragma once
// Seam until the battle popups land: the revive offer and the results popup, kept as state.
#include <functional>

#include "platform/core/Component.hpp"

namespace qm {

class PopupManager : public platform::Component {
  public:
    static inline platform::Ref<PopupManager> _this;

    std::function<void(bool)> _actionRevive;
    int32_t _iReviveCount = 0;
    bool _bReviveAd = false;
    int32_t _iFinishCount = 0;
    bool _bFinishClear = false;

    void Awake() override { _this = this; }
    void OnDestroy() override {
        if (_this.get() == this) _this.reset();
    }
    void PopupRevive(std::function<void(bool)> action, bool bAd) {
        _actionRevive = std::move(action);
        _bReviveAd = bAd;
        ++_iReviveCount;
    }
    void PopupFinish(bool bClear) {
        _bFinishClear = bClear;
        ++_iFinishCount;
    }
};

}  // namespace qm
