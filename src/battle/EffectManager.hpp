#pragma once
// Seam until the battle effects are built.
#include "battle/BattleSeam.hpp"
#include "platform/core/Component.hpp"

namespace qm {

class EffectManager : public platform::Component {
  public:
    QM_SINGLE_INSTANCE(EffectManager)
    void Init() {}
};

}  // namespace qm
