#pragma once
// Seam until auto-aim and fire are built.
#include "battle/BattleSeam.hpp"
#include "platform/core/Component.hpp"

namespace qm {

class Player_Fire : public platform::Component {
  public:
    QM_SINGLE_INSTANCE(Player_Fire)
    static void StopTargeting() {}
};

}  // namespace qm
