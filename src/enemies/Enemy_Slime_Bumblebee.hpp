#pragma once
// Enemy_Slime_Bumblebee: a longer dash-jump; DASH_JUMP: [1] extra landing distance beyond the target.
#include "enemies/Enemy_Slime_Pattern_Gather.hpp"

namespace qm {

class Enemy_Slime_Bumblebee : public Enemy_Slime_Pattern_Gather {
  public:
    void AttackDashJump_Content() override;
};

}  // namespace qm
