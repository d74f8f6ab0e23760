#pragma once
// Seam until the indicators are built: indicator 0's target is kept for the gate indicator.
#include <cstdint>

#include "battle/BattleSeam.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"

namespace qm {

class IndicatorManager : public platform::Component {
  public:
    QM_SINGLE_INSTANCE(IndicatorManager)
    platform::Ref<platform::GameObject> _goIndicator0;
    void SetIndicator(int32_t iNo, platform::GameObject* target) {
        if (iNo == 0) _goIndicator0 = target;
    }
    void CancelIndicator(int32_t iNo) {
        if (iNo == 0) _goIndicator0.reset();
    }
    void CancelIndicator_All() { _goIndicator0.reset(); }
};

}  // namespace qm
