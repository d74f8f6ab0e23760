#pragma once
// Enemy_Slime_Laser: lays out a fan of laser projectiles under its muzzle with their warnings
// (SetWarning), fires them together (FireLaser) and can then sweep them by turning its body
// (FireLaserLast); its turning-fire attack spins it away from the aim point.
#include <vector>

#include "enemies/Enemy_Slime_Pattern_Gather.hpp"

namespace qm {

class Enemy_Slime_Laser : public Enemy_Slime_Pattern_Gather {
  public:
    std::vector<platform::Ref<Bullet_Enemy_Parent>> _lasers;
    int _iDir = 1;

    Enemy_Slime_Laser();

    void SetWarning(int iFire);
    void SetWarning_Laser34_Attack2(int iFire);
    void FireLaser();
    void FireLaserLast();
    void AttackFireRotation_Content() override;
    void Attack() override;
    platform::Routine IELook() override;
    void Dead() override;

    // Shared with the laser giant: a fan of warned lasers from entry i, based on `base` when given.
    static void LayOutFan(Enemy_Slime_Pattern_Gather& self,
                          std::vector<platform::Ref<Bullet_Enemy_Parent>>& lasers, int iFire,
                          const platform::Vector3* base);
    static void FireFan(Enemy_Slime_Pattern_Gather& self,
                        std::vector<platform::Ref<Bullet_Enemy_Parent>>& lasers);
    static platform::Routine LightLook(platform::Ref<Enemy_Slime_Pattern_Gather> self);
    static void SwitchOff(std::vector<platform::Ref<Bullet_Enemy_Parent>>& lasers);

  private:
    static platform::Routine IESweep(platform::Ref<Enemy_Slime_Laser> self, int life, float side);
};

}  // namespace qm
