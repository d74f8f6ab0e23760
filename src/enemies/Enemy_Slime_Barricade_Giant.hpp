#pragma once
// Enemy_Slime_Barricade_Giant: a boss that throws barricade projectiles in a fan whose members
// all land on the one target point. A fire entry naming another kind of projectile launches
// nothing.
#include "enemies/Enemy_Slime_Pattern_Gather.hpp"

namespace qm {

class Enemy_Slime_Barricade_Giant : public Enemy_Slime_Pattern_Gather {
public:
    using Enemy_Slime_Pattern_Gather::CreateBullet;
    void CreateBullet(int iFire, float fDegree) override;
};

}  // namespace qm
