#pragma once
// Seam until the damage rules are built.
#include "battle/BattleSeam.hpp"
#include "platform/core/Component.hpp"

namespace qm {

class CollisionManager : public platform::Component {
  public:
    QM_SINGLE_INSTANCE(CollisionManager)
    void Init() {}
};

}  // namespace qm
