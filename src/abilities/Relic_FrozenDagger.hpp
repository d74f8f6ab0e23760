#pragma once
// The FROZEN_DAGGER relic: a dagger placed on an enemy when the player is hit; it follows that
// enemy for 2 s and, when its animation stabs, damages and freezes it.
#include "abilities/Relic.hpp"
#include "platform/core/Routine.hpp"

namespace qm {

class Relic_FrozenDagger : public Relic {
  public:
    platform::Ref<Enemy> _targetEnemy;

    Relic_FrozenDagger();
    using Relic::FireRelic;
    void FireRelic(Enemy* enemy) override;
    platform::Routine IEFollowEnemy(int life);
    void FrozenEnemy();
    void DisableObj();

  private:
    int life_ = 0;
};

}  // namespace qm
