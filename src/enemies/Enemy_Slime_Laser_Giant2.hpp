#pragma once
// Enemy_Slime_Laser_Giant2: a boss that lays out and fires laser fans like the laser slime and,
// in its first attack, launches one big laser at the room's centre; while that laser is out
// (until its clip calls FirePossible) its first attack is skipped.
#include <vector>

#include "enemies/Enemy_Slime_Pattern_Gather.hpp"

namespace qm {

class Enemy_Slime_Laser_Giant2 : public Enemy_Slime_Pattern_Gather {
  public:
    std::vector<platform::Ref<Bullet_Enemy_Parent>> _lasers;
    bool _bFireSkip = false;
    platform::Ref<Bullet_Enemy_Parent> _savedLaser;

    Enemy_Slime_Laser_Giant2();

    void SetWarning(int iFire);
    void FireLaser();
    void Fire(int iFire) override;
    void CreateBullet(int iFire, float fDegree) override;
    using Enemy_Slime_Pattern_Gather::CreateBullet;
    void FirePossible();
    bool IsIterSkip(EnemyPatternData& entry) override;
    platform::Routine IELook() override;
    void Dead() override;
};

}  // namespace qm
