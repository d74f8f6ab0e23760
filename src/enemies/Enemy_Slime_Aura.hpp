#pragma once
// Enemy_Slime_Aura: a slime on the pattern engine that, from the end of its appearance until its
// death, gives every enemy of the room the attack-up state with its own ratio.
#include "enemies/Enemy_Slime_Pattern_Gather.hpp"

namespace qm {

class Enemy_Slime_Aura : public Enemy_Slime_Pattern_Gather {
  public:
    float _fAttackRatio = 0.2f;

    void FSM_Start() override;
    void Dead() override;
    void Buff(EnemySpecialState eState, bool bDelete);

    // Every enemy in use of the room, the aura and its fellow sources included.
    static void BuffAll(EnemySpecialState eState, bool bDelete, float fRatio);

  private:
    platform::Routine IEBuff(EnemySpecialState eState, bool bDelete);
};

}  // namespace qm
