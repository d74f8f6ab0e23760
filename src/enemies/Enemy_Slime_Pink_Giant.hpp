#pragma once
// Enemy_Slime_Pink_Giant: its ATK02 is a charge straight ahead from the pre-attack's facing that
// stops at the first frame its probe _transNavCheck leaves the walkable area, or with the clip.
#include "enemies/Enemy_Slime_Pattern_Gather.hpp"

namespace qm {

class Enemy_Slime_Pink_Giant : public Enemy_Slime_Pattern_Gather {
  public:
    platform::Transform* _transNavCheck = nullptr;

    platform::Routine ATK02() override;
    void EndAttack() override;
};

}  // namespace qm
