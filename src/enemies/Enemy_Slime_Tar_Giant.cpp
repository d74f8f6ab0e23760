/*
 * Compares the straight distance from a stored mark with the spacing, and moves the mark to the
 * present spot at each drop.
 */
#include "enemies/Enemy_Slime_Tar_Giant.hpp"

namespace qm {

void Enemy_Slime_Tar_Giant::Init2() {
    Enemy_Slime_Pattern_Gather::Init2();
    _vec3StartPos = transform()->position();
}

void Enemy_Slime_Tar_Giant::Update() {
    if (IsDead() || IsDeathStarted() || !_currentPattern) return;
    const platform::Vector3 own = transform()->position();
    // A single jump of 5 with a spacing of 2 leaves one projectile, not two.
    if (platform::math::Distance(_vec3StartPos, own) <= _fCreateGroundDis) return;
    _vec3StartPos = own;
    CreateBullet(0, own, platform::math::kForward, 0);
}

}  // namespace qm
