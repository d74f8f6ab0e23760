#pragma once
// Enemy_Slime_Spin_Giant: steering dashes (DASH, as the spin slime) and a firing dash
// (DASH_FIRE: [1] turn at an edge in degrees, [2] dash length, [3] seconds between volleys) that
// turns away from the edges of the walkable area, tested with the probe _transCheckNavi.
#include "enemies/Enemy_Slime_Pattern_Gather.hpp"

namespace qm {

class Enemy_Slime_Spin_Giant : public Enemy_Slime_Pattern_Gather {
  public:
    platform::Transform* _transCheckNavi = nullptr;
    float _fTime = 0;

    void Init2() override;
    void SetPreAttack() override;
    void Attack() override;
};

}  // namespace qm
