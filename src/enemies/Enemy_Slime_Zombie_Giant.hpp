#pragma once
// Enemy_Slime_Zombie_Giant: summons _iSummonsCount enemies of number _iSummonsNo around itself in
// every life, and moans now and then while patrolling.
#include "enemies/Enemy_Slime_Pattern_Gather.hpp"

namespace qm {

class Enemy_Slime_Zombie_Giant : public Enemy_Slime_Pattern_Gather {
  public:
    int _iSummonsNo = 1006;
    int _iSummonsCount = 3;

    void Init2() override;

  private:
    platform::Routine IERandomSound();
};

}  // namespace qm
