/*
 * Fires a timed series of volleys from a turning muzzle, and a third attack directly from
 * SetAttack. ATK02 lines the muzzle up with the body, turns it before each volley after the first
 * and lines it up again at the end.
 */
#include "enemies/Enemy_Slime_Cactus_Giant.hpp"

#include "platform/core/World.hpp"

namespace qm {

void Enemy_Slime_Cactus_Giant::SetAttack() {
    Enemy_Slime_Pattern_Gather::SetAttack();
    if (!IsDead() && _currentPattern && _currentPattern->_ePattern == EnemyPattern::ATK03) Fire(0);
}

platform::Routine Enemy_Slime_Cactus_Giant::ATK02() {
    if (!_currentPattern || _currentPattern->GetCurrentEnemyState() != EnemyState::ATK02 || _iPreAtk02FireCount <= 0) {
        co_yield nullptr;
        co_return;
    }
    // Runs to its end even if the state moves on meanwhile.
    const int volleys = _iPreAtk02FireCount;
    const float timing = kSeriesTime / static_cast<float>(volleys);
    platform::Transform* muzzle = GetTransFire(0);
    if (muzzle) muzzle->SetForward(transform()->forward());
    float t = 0;
    int k = 0;
    while (t < kSeriesTime && k <= volleys) {
        if (IsDead()) co_return;
        t += platform::Time::deltaTime() * _fSpeedCoe;
        // Volleys fall in the middle of equal slots: 8 of them make slots of 0.5 seconds, so they
        // are due at 0.25, 0.75 and on to 3.75.
        if (t >= timing * static_cast<float>(k) + timing * 0.5f) {
            if (k > 0 && muzzle) {
                platform::Transform* current = _transBulletFire ? _transBulletFire : muzzle;
                // With 8 volleys each turn is 90 degrees.
                muzzle->Rotate(current->up(), 720.0f / static_cast<float>(volleys), false);
            }
            ++k;
            Fire(0);
        }
        co_yield nullptr;
    }
    if (muzzle) muzzle->SetForward(transform()->forward());
    co_yield nullptr;
}

}  // namespace qm
