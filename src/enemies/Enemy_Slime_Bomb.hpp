#pragma once
// Enemy_Slime_Bomb: fires one projectile from the battle's pools when it dies. Its on-death
// action replaces the base's; the summon links still end on every death path (Enemy::Dead).
#include "enemies/Enemy_Slime_Pattern_Gather.hpp"

namespace qm {

class Enemy_Slime_Bomb : public Enemy_Slime_Pattern_Gather {
public:
    int _iDeadBulletNo = 0;  // the projectile number fired at death

    void DeadSpecial() override;
};

}  // namespace qm
