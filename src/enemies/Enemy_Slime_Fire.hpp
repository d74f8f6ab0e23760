#pragma once
// Enemy_Slime_Fire: breathes flames. A plain fire attack throws a flame aimed level at the
// player; a turning-fire attack holds a flame on the muzzle that turns with the body and goes
// out when the second attack ends (or at death).
#include "enemies/Enemy_Slime_Pattern_Gather.hpp"

namespace qm {

class Enemy_Slime_Fire : public Enemy_Slime_Pattern_Gather {
public:
    platform::Ref<Bullet_Enemy_Parent> _fire;   // the last flame of a plain fire attack
    platform::Ref<Bullet_Enemy_Parent> _fire2;  // the last flame held on the muzzle

    using Enemy_Slime_Pattern_Gather::CreateBullet;
    void CreateBullet(int iFire, float fDegree) override;
    void SetState(EnemyState state) override;
    void DeadSpecial() override;
};

}  // namespace qm
