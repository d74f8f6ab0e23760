/*
 * Splits a meteor attack into two calls that share _listMeteo. SetWarning creates the bullets,
 * shows their warning and stores them there; Fire_Content empties the list and starts them.
 * DeadSpecial disables whatever the list still holds, and Init2 clears it for a new life.
 */
#include "enemies/Enemy_Slime_Shaman_Giant.hpp"

#include "battle/BattleSeam.hpp"
#include "enemies/EnemyKindSupport.hpp"
#include "enemy_projectiles/Bullet_Enemy_Parent.hpp"
#include "platform/core/GameObject.hpp"

namespace qm {

Enemy_Slime_Shaman_Giant::Enemy_Slime_Shaman_Giant() {
    RegisterMethod("SetWarning", &Enemy_Slime_Shaman_Giant::SetWarning);
}

void Enemy_Slime_Shaman_Giant::Init2() {
    Enemy_Slime_Pattern_Gather::Init2();
    _listMeteo.clear();
}

void Enemy_Slime_Shaman_Giant::SetWarning() {
    if (IsDead() || !_currentPattern || _currentPattern->_listFireClass.empty()) return;
    const FireClass& f = _currentPattern->_listFireClass[0];
    // A count of 0 or 1 still gives one meteor; from 2 up there is one call per bullet.
    if (f._iBulletCount < 2)
        CreateBullet(0, 0);
    else
        for (int k = 0; k < f._iBulletCount; ++k)
            CreateBullet(0, kinds::FanAngle(f._fFireAngle, f._iBulletCount, k));
    battle::Trace(world(), gameObject()->name() + " calls " + std::to_string(_listMeteo.size()) + " meteors");
}

void Enemy_Slime_Shaman_Giant::CreateBullet(int iFire, float /*fDegree*/) {
    if (IsDead()) return;
    Bullet_Enemy_Parent* b = FindBullet(iFire);
    if (!b) return;
    platform::Transform* fire = _transBulletFire ? _transBulletFire : transform();
    b->Init();
    b->gameObject()->SetActive(true);
    b->transform()->SetPosition(fire->position());
    b->SetInfo(fire->position(), fire->forward(), _vec3TargetPos, this, GetAtDmg(), 0, 0);
    b->SetWarning();
    _listMeteo.emplace_back(b);
}

void Enemy_Slime_Shaman_Giant::Fire_Content(int /*iFire*/) {
    if (IsDead()) return;
    // The list moves into a local before any meteor starts, so the loop does not depend on a
    // member that MoveStart might lead back to, and a second call finds nothing to start twice.
    const std::vector<platform::Ref<Bullet_Enemy_Parent>> meteors = std::move(_listMeteo);
    _listMeteo.clear();
    for (const auto& ref : meteors)
        if (Bullet_Enemy_Parent* b = ref.get()) b->MoveStart();
}

void Enemy_Slime_Shaman_Giant::DeadSpecial() {
    // Replaces the on-death action; the base still unlinks and cascades after it.
    for (const auto& ref : _listMeteo)
        if (Bullet_Enemy_Parent* b = ref.get()) b->CoerDisableObj();
    _listMeteo.clear();
}

}  // namespace qm
