/*
 * Divides an angular span into equal slices and launches one projectile per slice from the
 * action's position. Each shot comes from the action's own _listClone if one is free, otherwise
 * from BulletManager, and inherits the owner and damage of the projectile that carries the action.
 */
#include "enemy_projectiles/Bullet_Action_Spread.hpp"

#include <fmt/format.h>

#include "battle/BulletManager.hpp"
#include "enemy_projectiles/Bullet_Enemy_Parent.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/World.hpp"

namespace qm {

namespace pm = platform::math;
using platform::Vector3;

void Bullet_Action_Spread::PlayAction(const Vector3& point) {
    Bullet_Action::PlayAction(point);
    // Also keeps the division below from a zero count.
    if (_iSpreadCount <= 0) return;
    // A span of 0 to 90 with 3 shots gives slices of 30, so shots leave at 0, 30 and 60; with
    // random angles the first falls between 0 and 30.
    if (_fAngle == 0) _fAngle = (_fEndAngle - _fStartAngle) / static_cast<float>(_iSpreadCount);
    TraceLine(fmt::format("projectile: spread of {} x projectile {}", _iSpreadCount, _iBulletNo));
    for (int i = 0; i < _iSpreadCount; ++i) {
        const float from = _fStartAngle + _fAngle * static_cast<float>(i);
        CreateBullet(_bRandomAngle ? platform::Random::Range(from, from + _fAngle) : from);
    }
}

void Bullet_Action_Spread::CreateBullet(float angle) {
    Bullet_Enemy_Parent* b = FindBullet();
    if (!b) return;
    platform::Transform* t = transform();
    const Vector3 axis = _bAsix0 ? pm::kUp : t->up();
    const Vector3 from = _bAsix0 ? pm::kForward : t->forward();
    const Vector3 dir = pm::AngleAxis(angle, axis) * from;
    Bullet_Enemy_Parent* mine = _enemyBullet.get();
    b->gameObject()->SetActive(true);
    // Init clears the previous flight, so it must come before SetInfo places and wires the new
    // one; MoveStart then launches it.
    b->Init();
    b->SetInfo(t->position(), dir, Vector3(0), mine ? mine->GetEnemyData() : nullptr,
               mine ? mine->GetProjectileDmg() : 0, 0, 0);
    b->MoveStart();
}

Bullet_Enemy_Parent* Bullet_Action_Spread::FindBullet() {
    // An inactive object counts as free. The number is compared too, as the list outlives a single
    // use.
    for (const auto& ref : _listClone)
        if (Bullet_Enemy_Parent* b = ref.get(); b && !b->gameObject()->activeSelf() && b->_iBulletNo == _iBulletNo)
            return b;
    BulletManager* bullets = BulletManager::_this.get();
    Bullet_Enemy_Parent* b = bullets ? bullets->CreateProjectile_Enemy(_iBulletNo) : nullptr;
    if (b) _listClone.emplace_back(b);
    return b;
}

}  // namespace qm
