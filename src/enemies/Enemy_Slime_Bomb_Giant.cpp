/*
 * Aims, prepares and throws a boss's bomb in separate steps. While the look is on, IELook keeps
 * _vec3TargetPos ahead of the body; SetWarning gives that point to a bomb and remembers it in
 * _bullet_Atk01, and Fire_Atk01 sets that same bomb moving. SetWarning therefore has to come
 * first, or there is nothing to throw.
 */
#include "enemies/Enemy_Slime_Bomb_Giant.hpp"

#include "enemy_projectiles/Bullet_Enemy_Parent.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/nav/NavMeshAgent.hpp"

namespace qm {

namespace pm = platform::math;

Enemy_Slime_Bomb_Giant::Enemy_Slime_Bomb_Giant() {
    RegisterMethod("SetWarning", &Enemy_Slime_Bomb_Giant::SetWarning);
    RegisterMethod("Fire_Atk01", &Enemy_Slime_Bomb_Giant::Fire_Atk01);
}

void Enemy_Slime_Bomb_Giant::SetPreAttack() {
    if (IsDead()) return;
    _vec3TargetPos = FlatTarget();
    // A target exactly at the body gives no direction to face, so the old facing stays.
    if (pm::SqrMagnitude(_vec3TargetPos - transform()->position()) > 0) transform()->LookAt(_vec3TargetPos);
    if (auto* navi = _navi.get()) {
        navi->SetIsStopped(true);
        navi->SetSpeed(0);
    }
}

void Enemy_Slime_Bomb_Giant::LookStep() {
    const platform::Vector3 face = FlatTarget();
    if (pm::SqrMagnitude(face - transform()->position()) > 0) transform()->LookAt(face);
    // The aim depends on the facing, not on the player's distance: a value of 6 aims 6 units ahead
    // even if the player is 10 away. Without the value the aim falls on the body itself.
    const float ahead = _currentPattern && _currentPattern->_listValue.size() > 1 ? _currentPattern->_listValue[1] : 0;
    _vec3TargetPos = transform()->position() + transform()->forward() * ahead;
}

platform::Routine Enemy_Slime_Bomb_Giant::IELook() {
    platform::Ref<Enemy_Slime_Bomb_Giant> self(this);
    const int life = _iLife;
    while (true) {
        co_yield nullptr;
        Enemy_Slime_Bomb_Giant* e = self.get();
        if (!e || e->_iLife != life || e->IsDead() || !e->_bLook) co_return;
        if (e->world().time().timeScale * e->_fSpeedCoe > 0) e->LookStep();
    }
}

void Enemy_Slime_Bomb_Giant::SetWarning(int iIndex) {
    if (IsDead()) return;
    Bullet_Enemy_Parent* b = FindBullet(iIndex);
    if (!b) return;
    platform::Transform* fire = _transBulletFire ? _transBulletFire : transform();
    b->Init();
    b->gameObject()->SetActive(true);
    b->SetInfo(fire->position(), fire->forward(), _vec3TargetPos, this, GetAtDmg(), 0, 0);
    b->SetWarning();
    _bullet_Atk01 = b;
}

void Enemy_Slime_Bomb_Giant::Fire_Atk01() {
    if (Bullet_Enemy_Parent* b = _bullet_Atk01.get()) b->MoveStart();
}

}  // namespace qm
