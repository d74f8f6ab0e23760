/*
 * Steps through the current pattern's fire entries, one entry per ordered fire, keeping its place
 * between calls. FireInOrder_Content picks the entry, and CreateBullet launches each of its
 * bullets from _transBulletFire or, without it, from the enemy's transform.
 */
#include "enemies/Enemy_Slime_Tower_Giant.hpp"

#include "enemies/EnemyKindSupport.hpp"
#include "enemy_projectiles/Bullet_Enemy_Parent.hpp"
#include "platform/core/GameObject.hpp"

namespace qm {

void Enemy_Slime_Tower_Giant::FireInOrder_Content() {
    if (IsDead() || !_currentPattern) return;
    const int entries = static_cast<int>(_currentPattern->_listFireClass.size());
    if (entries == 0) return;
    if (_listBulletIndex.empty()) {
        for (int i = 0; i < entries; ++i) _listBulletIndex.push_back(i);
        _itFirePattern = -1;
    }
    // The start value -1 steps to 0. With a cycle of 3 and a pattern of 2 entries, position 2
    // gives entry 2, which the check below turns into position 0 and entry 0, so the next fire
    // uses entry 1.
    _itFirePattern = (_itFirePattern + 1) % static_cast<int>(_listBulletIndex.size());
    int e = _listBulletIndex[static_cast<std::size_t>(_itFirePattern)];
    // A pattern with fewer entries than the cycle: restart the cycle over its own entries.
    if (e >= entries) {
        _itFirePattern = 0;
        e = 0;
    }
    const FireClass& f = _currentPattern->_listFireClass[static_cast<std::size_t>(e)];
    if (f._iBulletCount > 1) {
        for (int k = 0; k < f._iBulletCount; ++k)
            CreateBullet(e, kinds::FanAngle(f._fFireAngle, f._iBulletCount, k));
    } else {
        CreateBullet(e, 0);
    }
}

void Enemy_Slime_Tower_Giant::CreateBullet(int iFire, float /*fDegree*/) {
    if (IsDead()) return;
    Bullet_Enemy_Parent* b = FindBullet(iFire);
    if (!b) return;
    platform::Transform* fire = _transBulletFire ? _transBulletFire : transform();
    b->Init();
    b->gameObject()->SetActive(true);
    b->SetInfo(fire->position(), fire->forward(), _vec3TargetPos, this, GetAtDmg(), 0, 0);
    b->MoveStart();
}

}  // namespace qm
