#pragma once
// Enemy_Slime_Green_Tower: brings forth a number of other enemies around the spot where it
// dies: as parentless summons when it was summoned itself, else as split-off enemies. Its
// on-death action replaces the base's; the summon links still end on every death path.
#include "enemies/Enemy_Slime_Pattern_Gather.hpp"
#include "enemy_projectiles/EnemyBulletData.hpp"

namespace qm {

class Enemy_Slime_Green_Tower : public Enemy_Slime_Pattern_Gather {
public:
    EnemyProjectileType _eDeadSpecial = EnemyProjectileType::SUMMON;  // only SUMMON does anything
    int _iDifferentiationNo = 0;     // enemy number of the enemies brought forth
    int _iDifferentiationCount = 0;  // how many

    void DeadSpecial() override;
};

}  // namespace qm
