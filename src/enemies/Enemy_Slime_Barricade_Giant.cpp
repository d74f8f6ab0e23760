/*
 * Launches a barricade projectile at an angle to the firing direction, and does nothing when the
 * giant is dead or the bullet found is of another type.
 */
#include "enemies/Enemy_Slime_Barricade_Giant.hpp"

#include "enemy_projectiles/Bullet_Slime_Barricade.hpp"
#include "platform/core/GameObject.hpp"

namespace qm {

namespace pm = platform::math;

void Enemy_Slime_Barricade_Giant::CreateBullet(int iFire, float fDegree) {
    if (IsDead()) return;
    auto* b = dynamic_cast<Bullet_Slime_Barricade*>(FindBullet(iFire));
    if (!b) return;
    platform::Transform* fire = _transBulletFire ? _transBulletFire : transform();
    b->Init();
    b->gameObject()->SetActive(true);
    // Turning about the firing transform's own up axis keeps the fan in its plane even when it is
    // tilted.
    const platform::Vector3 dir = pm::AngleAxis(fDegree, fire->up()) * fire->forward();
    // Unlike the engine's fan, the target is not turned with the direction.
    b->SetInfo(fire->position(), dir, _vec3TargetPos, this, GetAtDmg(), 0, 0);
    b->MoveStart();
}

}  // namespace qm
