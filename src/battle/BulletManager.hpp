#pragma once
// Seam until the projectile registry is built.
#include "battle/BattleSeam.hpp"
#include "platform/core/Component.hpp"

namespace qm {

class BulletManager : public platform::Component {
  public:
    QM_SINGLE_INSTANCE(BulletManager)
    void DisableAllBullet() {}
};

}  // namespace qm
