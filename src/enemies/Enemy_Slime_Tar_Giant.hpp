#pragma once
// Enemy_Slime_Tar_Giant: leaves a projectile (fire definition 0 of the current entry) behind at
// every _fCreateGroundDis of its path, measured from where its life began.
#include "enemies/Enemy_Slime_Pattern_Gather.hpp"

namespace qm {

class Enemy_Slime_Tar_Giant : public Enemy_Slime_Pattern_Gather {
  public:
    float _fCreateGroundDis = 2;

    void Init2() override;
    void Update() override;
};

}  // namespace qm
