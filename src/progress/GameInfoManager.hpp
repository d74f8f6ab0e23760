#pragma once
// Seam until the run accounting lands: the run's cash (picked up plus the signed spending).
#include "platform/core/Component.hpp"

namespace qm {

struct GameInfoData {
    int32_t _iAcquireCash = 0;
    int32_t _iUseCash = 0;
};

class GameInfoManager : public platform::Component {
  public:
    static inline platform::Ref<GameInfoManager> _this;
    GameInfoData _infoData;

    void Awake() override { _this = this; }
    void OnDestroy() override {
        if (_this.get() == this) _this.reset();
    }
    int32_t GetTotalCash() const { return _infoData._iAcquireCash + _infoData._iUseCash; }
};

}  // namespace qm
