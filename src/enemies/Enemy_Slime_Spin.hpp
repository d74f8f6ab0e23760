#pragma once
// Enemy_Slime_Spin: dashes that steer toward the target. DASH: [1] dash length, [2] steering
// factor per frame (0 straight, 1 straight at the target every frame).
#include "enemies/Enemy_Slime_Pattern_Gather.hpp"

namespace qm {

class Enemy_Slime_Spin : public Enemy_Slime_Pattern_Gather {
  public:
    void SetPreAttack() override;
    void Attack() override;

    // The shared steps of the spinning kinds.
    static void SteeringDashPreAttack(Enemy_Slime_Pattern_Gather& self);
    static void SteeringDashStep(Enemy_Slime_Pattern_Gather& self);
};

}  // namespace qm
