#pragma once
// Seam until the epic options are built: the per-room heal share (0 = none).
#include "battle/BattleSeam.hpp"
#include "platform/core/Component.hpp"

namespace qm {

class EpicOptionManager : public platform::Component {
  public:
    QM_SINGLE_INSTANCE(EpicOptionManager)
    float _fHealStageUp = 0;
    void Init() {}
};

}  // namespace qm
