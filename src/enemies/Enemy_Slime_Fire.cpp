#include "enemies/Enemy_Slime_Fire.hpp"

#include "enemy_projectiles/Bullet_Enemy_Parent.hpp"
#include "platform/core/GameObject.hpp"

namespace qm {

void Enemy_Slime_Fire::CreateBullet(int iFire, float /*fDegree*/) {
    if (IsDead()) return;
    Bullet_Enemy_Parent* b = FindBullet(iFire);
    if (!b) return;
    platform::Transform* fire = _transBulletFire ? _transBulletFire : transform();
    if (CurrentType() == EnemyPatternType::FIRE_ROTATION) {
        // An older held flame is only forgotten: it burns on until its own end.
        _fire2.reset();
        b->Init();
        b->gameObject()->SetActive(true);
        b->SetParent(fire);
        b->SetInfo(fire->position(), fire->forward(), _vec3TargetPos, this, GetAtDmg(), 0, 0);
        b->MoveStart();
        // Held exactly on the muzzle: any launch spread is undone.
        b->transform()->SetPositionAndRotation(fire->position(), fire->rotation());
        _fire2 = b;
        return;
    }
    _fire.reset();
    b->Init();
    b->gameObject()->SetActive(true);
    b->SetInfo(fire->position(), fire->forward(), _vec3TargetPos, this, GetAtDmg(), 0, 0);
    b->MoveStart();
    // A level aim; the flight keeps the target point it was given.
    _vec3TargetPos.y = fire->position().y;
    if (platform::math::SqrMagnitude(_vec3TargetPos - b->transform()->position()) > 0)
        b->transform()->LookAt(_vec3TargetPos);
    _fire = b;
}

void Enemy_Slime_Fire::SetState(EnemyState state) {
    Enemy_Slime_Pattern_Gather::SetState(state);
    if (state == EnemyState::ATK02_END)
        if (Bullet_Enemy_Parent* held = _fire2.get()) held->gameObject()->SetActive(false);
}

void Enemy_Slime_Fire::DeadSpecial() {
    Enemy_Slime_Pattern_Gather::DeadSpecial();
    if (Bullet_Enemy_Parent* f = _fire.get()) f->gameObject()->SetActive(false);
    if (Bullet_Enemy_Parent* f = _fire2.get()) f->gameObject()->SetActive(false);
}

}  // namespace qm
