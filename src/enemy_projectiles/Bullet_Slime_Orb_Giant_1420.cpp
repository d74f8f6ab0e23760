/*
 * Spends its firing time launching pairs of child projectiles. MoveStart hands IEFire to the
 * coroutine manager; IEFire keeps the time and calls Fire for each muzzle, and Fire creates, aims
 * and starts one child. The emitter ends when the time is up or its owner is gone or dead.
 */
#include "enemy_projectiles/Bullet_Slime_Orb_Giant_1420.hpp"

#include "battle/BulletManager.hpp"
#include "enemies/Enemy.hpp"
#include "foundation/core/CoroutineManager.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"

namespace qm {

namespace pm = platform::math;
using platform::Vector3;

void Bullet_Slime_Orb_Giant_1420::MoveStart() {
    Bullet_Enemy_Parent::MoveStart();
    if (CoroutineManager* scheduler = CoroutineManager::_this.get())
        scheduler->StartUpdateCoroutine(IEFire(), gameObject());
}

platform::Routine Bullet_Slime_Orb_Giant_1420::IEFire() {
    // The Ref is tested again after each yield, because the emitter can be destroyed while the
    // routine is suspended.
    platform::Ref<Bullet_Slime_Orb_Giant_1420> self(this);
    float timer = self ? self->_fFireDelay : 0;  // full: the first pair goes out at once
    float elapsed = 0;
    while (Bullet_Slime_Orb_Giant_1420* b = self.get()) {
        Enemy* owner = b->_enemy.get();
        if (!owner || owner->IsDead() || elapsed >= b->_fDurtionTime) {
            b->DisableActionWall();
            co_return;
        }
        // Both clocks run at the owner's speed, so a coefficient of 0.5 stretches 2 seconds of
        // firing to 4 and doubles the gap between pairs.
        const float dt = platform::Time::deltaTime() * owner->GetSpeedCoe();
        elapsed += dt;
        timer += dt;
        if (timer >= b->_fFireDelay) {
            timer = 0;
            for (size_t m = 0; m < 2 && m < b->_transFire.size(); ++m)
                if (platform::Transform* muzzle = b->_transFire[m]) b->Fire(muzzle->position());
        }
        co_yield nullptr;
    }
}

void Bullet_Slime_Orb_Giant_1420::Fire(const Vector3& muzzle) {
    BulletManager* bullets = BulletManager::_this.get();
    Bullet_Enemy_Parent* child = bullets ? bullets->CreateProjectile_Enemy(_bulletPref) : nullptr;
    if (!child) return;
    child->Init();
    child->gameObject()->SetActive(true);
    Enemy* owner = _enemy.get();
    Vector3 dir = transform()->forward();
    if (platform::Transform* player = owner ? owner->GetTargetTrans() : nullptr) {
        const Vector3 p = player->position();
        // Aiming at the muzzle's own height keeps the shot level; a player right on the muzzle
        // leaves the emitter's forward as the direction.
        const Vector3 d = Vector3{p.x, muzzle.y, p.z} - muzzle;
        if (pm::SqrMagnitude(d) > 0) dir = pm::Normalized(d);
    }
    child->SetInfo(muzzle, dir, Vector3{0, 0, 0}, owner, owner ? owner->GetAtDmg() : _iPower, 0, 0);
    child->MoveStart();
}

}  // namespace qm
