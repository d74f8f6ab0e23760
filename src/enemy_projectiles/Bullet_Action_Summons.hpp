#pragma once
// Bullet_Action_Summons: summons enemies for the projectile's owner at the end point: one exactly
// there, or a chain of 2-unit steps each turned into its own slice of the circle, within the
// owner's limit of live summons.
#include "enemy_projectiles/Bullet_Action.hpp"

namespace qm {

class Bullet_Action_Summons : public Bullet_Action {
public:
    static constexpr float kStep = 2;

    // ---- set on the template
    int _iSummonsNo = 0;
    int _iSummonsCount = 0;
    int _iLimitCount = 0;  // most live summons of the owner; 0: no limit
    float _fBombEffectLifeTime = 0;

    void PlayAction(const platform::Vector3& point) override;
};

}  // namespace qm
