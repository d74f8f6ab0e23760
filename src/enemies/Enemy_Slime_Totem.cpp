/*
 * Preparing an attack zeroes _fTime, the attack's start fires once, and runs of ATK01 then add
 * scaled frame time until the pattern's first value is reached. Bullets leave from
 * _transBulletFire, or from the enemy's own transform when that is unset.
 */
#include "enemies/Enemy_Slime_Totem.hpp"

#include "enemies/EnemyKindSupport.hpp"
#include "enemy_projectiles/Bullet_Enemy_Parent.hpp"
#include "platform/core/GameObject.hpp"

namespace qm {

void Enemy_Slime_Totem::Init2() {
    _fTime = 0;
    Enemy_Slime_Pattern_Gather::Init2();
}

void Enemy_Slime_Totem::SetPreAttack() {
    Enemy_Slime_Pattern_Gather::SetPreAttack();
    _fTime = 0;
}

void Enemy_Slime_Totem::AttackFire_Content() {
    Enemy_Slime_Pattern_Gather::AttackFire_Content();
    Fire(0);
}

// Yields once and ends, so the wait is kept in _fTime between runs. A hold of 1 with _fSpeedCoe 2
// takes half a second; an empty list gives a hold of 0.
platform::Routine Enemy_Slime_Totem::ATK01() {
    if (!IsDead() && _currentPattern && _currentPattern->GetCurrentEnemyState() == EnemyState::ATK01) {
        _fTime += kinds::Dt() * _fSpeedCoe;
        const float hold = _currentPattern->_listValue.empty() ? 0 : _currentPattern->_listValue[0];
        if (_fTime >= hold) IteratorCheck();
    }
    co_yield nullptr;
}

void Enemy_Slime_Totem::CreateBullet(int iFire, float fDegree) {
    if (IsDead()) return;
    Bullet_Enemy_Parent* b = FindBullet(iFire);
    if (!b) return;
    platform::Transform* fire = _transBulletFire ? _transBulletFire : transform();
    b->Init();
    b->gameObject()->SetActive(true);
    b->SetInfo(fire->position(), kinds::Turned(fire->forward(), fDegree, fire->up()), _vec3TargetPos, this,
               GetAtDmg(), 0, 0);
    b->MoveStart();
}

}  // namespace qm
