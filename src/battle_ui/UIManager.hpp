#pragma once
// Seam until the battle HUD lands: the relic experience gauge the player's start-up resets.
#include "platform/core/Component.hpp"

namespace qm {

class UIManager : public platform::Component {
  public:
    static inline platform::Ref<UIManager> _this;
    float _fRelicExpGage = -1;

    void Awake() override { _this = this; }
    void OnDestroy() override {
        if (_this.get() == this) _this.reset();
    }
    void SetRelicExpGage(float fRatio) { _fRelicExpGage = fRatio; }
};

}  // namespace qm
