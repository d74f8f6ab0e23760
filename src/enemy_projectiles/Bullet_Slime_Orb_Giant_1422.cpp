/*
 * Builds a ring of waiting child projectiles around the player and then releases them. SetInfo
 * moves the carrier to the player; MoveStart starts IECreate, which places the children through
 * the two-point Fire, waits, and hands over to IEStart, which releases them through the index
 * Fire. _listBullet links the two stages: its order is the order of placement and so of release.
 */
#include "enemy_projectiles/Bullet_Slime_Orb_Giant_1422.hpp"

#include "battle/BulletManager.hpp"
#include "enemies/Enemy.hpp"
#include "foundation/core/CoroutineManager.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"

namespace qm {

namespace pm = platform::math;
using platform::Vector3;

Vector3 Bullet_Slime_Orb_Giant_1422::PlayerPosition() const {
    Enemy* owner = _enemy.get();
    // Without an owner or a target it falls back on the carrier's own position.
    platform::Transform* player = owner ? owner->GetTargetTrans() : nullptr;
    return player ? player->position() : transform()->position();
}

void Bullet_Slime_Orb_Giant_1422::SetInfo(const Vector3& pos, const Vector3& dir, const Vector3& target, Enemy* owner,
                                          int power, float rotation, int fireIndex) {
    Bullet_Enemy_Parent::SetInfo(pos, dir, target, owner, power, rotation, fireIndex);
    // Runs after the base call so that the player's position has the last word over pos.
    transform()->SetPosition(PlayerPosition());
}

void Bullet_Slime_Orb_Giant_1422::MoveStart() {
    Bullet_Enemy_Parent::MoveStart();
    _listBullet.clear();
    if (CoroutineManager* scheduler = CoroutineManager::_this.get())
        scheduler->StartUpdateCoroutine(IECreate(), gameObject());
}

platform::Routine Bullet_Slime_Orb_Giant_1422::IECreate() {
    platform::Ref<Bullet_Slime_Orb_Giant_1422> self(this);
    if (!self) co_return;
    const Vector3 centre = self->PlayerPosition();  // kept for the whole ring
    // Starting full places the first child on the first pass instead of after a delay.
    float timer = self->_fCreateDelay;
    int index = 0;
    while (Bullet_Slime_Orb_Giant_1422* b = self.get()) {
        if (index >= b->_iFireCount) break;
        timer += platform::Time::deltaTime();
        if (timer >= b->_fCreateDelay) {
            timer = 0;
            // With 8 children the step is 45 degrees, so index 2 lands at 90. A count of 0 has
            // already left the loop, so it never reaches the division.
            const float degrees = 360.0f / static_cast<float>(b->_iFireCount) * static_cast<float>(index);
            b->Fire(centre + pm::AngleAxis(degrees, pm::kUp) * pm::kForward * b->_fFireDistance, centre);
            ++index;
        }
        co_yield nullptr;
    }
    float wait = 0;
    while (Bullet_Slime_Orb_Giant_1422* b = self.get()) {
        if (wait >= b->_fFireStartDelay) {
            if (CoroutineManager* scheduler = CoroutineManager::_this.get())
                scheduler->StartUpdateCoroutine(b->IEStart(), b->gameObject());
            co_return;
        }
        wait += platform::Time::deltaTime();
        co_yield nullptr;
    }
}

platform::Routine Bullet_Slime_Orb_Giant_1422::IEStart() {
    platform::Ref<Bullet_Slime_Orb_Giant_1422> self(this);
    if (!self) co_return;
    float timer = self->_fFireDelay;
    int index = 0;
    while (Bullet_Slime_Orb_Giant_1422* b = self.get()) {
        if (index >= b->_iFireCount) break;
        timer += platform::Time::deltaTime();
        if (timer >= b->_fFireDelay) {
            timer = 0;
            b->Fire(index);
            ++index;
        }
        co_yield nullptr;
    }
    float wait = 0;
    while (Bullet_Slime_Orb_Giant_1422* b = self.get()) {
        // The carrier outlasts the last start by _fObjDisableTime before it ends itself.
        if (wait >= b->_fObjDisableTime) {
            b->DisableActionWall();
            co_return;
        }
        wait += platform::Time::deltaTime();
        co_yield nullptr;
    }
}

// Places one child without calling its MoveStart, which is left to Fire(int). A ring radius of 0
// puts position on the centre, and the carrier's forward then serves as the direction.
void Bullet_Slime_Orb_Giant_1422::Fire(const Vector3& position, const Vector3& centre) {
    BulletManager* bullets = BulletManager::_this.get();
    Bullet_Enemy_Parent* child = bullets ? bullets->CreateProjectile_Enemy(_bulletPref) : nullptr;
    if (!child) return;
    child->Init();
    child->gameObject()->SetActive(true);
    const Vector3 d = centre - position;
    const Vector3 dir = pm::SqrMagnitude(d) > 0 ? pm::Normalized(d) : transform()->forward();
    Enemy* owner = _enemy.get();
    child->SetInfo(position, dir, Vector3{0, 0, 0}, owner, owner ? owner->GetAtDmg() : _iPower, 0, 0);
    _listBullet.emplace_back(child);
}

void Bullet_Slime_Orb_Giant_1422::Fire(int index) {
    // A failed creation adds nothing to the list, so it can be shorter than _iFireCount, and the
    // indices past its end are skipped.
    if (index < 0 || index >= static_cast<int>(_listBullet.size())) return;
    if (Bullet_Enemy_Parent* child = _listBullet[static_cast<size_t>(index)].get()) child->MoveStart();
}

}  // namespace qm
