#pragma once
// Enemy_Slime_Zombie: invincible from the start of its script for its whole life; as a summon it
// dies with its summoner.
#include "enemies/Enemy_Slime_Pattern_Gather.hpp"

namespace qm {

class Enemy_Slime_Zombie : public Enemy_Slime_Pattern_Gather {
  public:
    void FSM_Start() override;
};

}  // namespace qm
