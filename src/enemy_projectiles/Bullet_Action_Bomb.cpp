/*
 * Runs a blast as a chain of delayed calls: PlayAction stores the point, Bomb opens the hit
 * window, Bomb2 closes it and Bomb3 switches the action off. Contacts reach ColAction_Enter from
 * the object's own triggers or from relays, stay in _listCol while they last, and are watched by a
 * routine until they end. OnDisable drops both the contacts and the pending calls.
 */
#include "enemy_projectiles/Bullet_Action_Bomb.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "battle/CollisionManager.hpp"
#include "enemy_projectiles/Bullet_Action_Collider.hpp"
#include "enemy_projectiles/Bullet_Enemy_Parent.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/Collider.hpp"

namespace qm {

namespace pm = platform::math;
using platform::Vector3;

Bullet_Action_Bomb::Bullet_Action_Bomb() {
    RegisterMethod("DelayBomb", &Bullet_Action_Bomb::DelayBomb);
    RegisterMethod("Bomb", &Bullet_Action_Bomb::Bomb);
    RegisterMethod("Bomb2", &Bullet_Action_Bomb::Bomb2);
    RegisterMethod("Bomb3", &Bullet_Action_Bomb::Bomb3);
}

void Bullet_Action_Bomb::SetInfo(Bullet_Enemy_Parent* projectile) {
    Bullet_Action::SetInfo(projectile);
    // The callbacks check this reference on each call, so one that arrives after the bomb is gone
    // does nothing.
    platform::Ref<Bullet_Action_Bomb> self(this);
    for (const auto& ref : _colBombScript) {
        Bullet_Action_Collider* relay = ref.get();
        if (!relay) continue;
        relay->SetData(
            this,
            [self](platform::Collider* c) {
                if (auto* b = self.get()) b->ColAction_Enter(c);
            },
            [self](platform::Collider* c) {
                if (auto* b = self.get()) b->ColAction_Exit(c);
            });
    }
}

void Bullet_Action_Bomb::PlayAction(const Vector3& point) {
    _vec3PosTmp = point;
    // ScaleUp multiplies the current scale, so without this reset a _fBombScale of 2 would give 4
    // on the second blast.
    transform()->SetLocalScale(Vector3(1));
    gameObject()->SetActive(true);
    PlayAction2();
}

void Bullet_Action_Bomb::PlayAction2() {
    if (_fBombDelay > 0) {
        // Keeps the listed colliders from making contacts before the blast.
        SetColliders(false);
        Invoke("DelayBomb", _fBombDelay);
    } else if (_fBombDelay == 0) {
        _bColCheck = false;
        Turn();
        ScaleUp();
        Bomb();
    }
}

void Bullet_Action_Bomb::DelayBomb() {
    Bullet_Action::PlayAction(_vec3PosTmp);
    _bColCheck = false;
    Turn();
    ScaleUp();
    Bomb();
}

void Bullet_Action_Bomb::Turn() {
    if (!_bLookForward) transform()->SetRotation(pm::AngleAxis(_fBombRotation, pm::kUp));
}

void Bullet_Action_Bomb::ScaleUp() {
    const float k = _fBombScale == 0 ? 1 : _fBombScale;
    transform()->SetLocalScale(transform()->localScale() * k);
}

void Bullet_Action_Bomb::Bomb() {
    // Moved before the colliders go on, so that the hit window opens at the stored point.
    transform()->SetPosition(_vec3PosTmp);
    SetColliders(true);
    Invoke("Bomb2", _fColLifeTime == 0 ? platform::Time::deltaTime() : _fColLifeTime);
    if (auto* b = _enemyBullet.get()) b->DisableWarning();
    PlaySoundEnable(transform()->position());
    TraceLine(fmt::format("projectile: blast at ({:.1f}, {:.1f})", _vec3PosTmp.x, _vec3PosTmp.z));
}

void Bullet_Action_Bomb::Bomb2() {
    SetColliders(false);
    // With a hit window of 0.5 and an effect time of 2, Bomb3 comes 1.5 seconds after this, 2
    // seconds after the blast.
    Invoke("Bomb3", _fBombEffectLifeTime - _fColLifeTime);
}

void Bullet_Action_Bomb::Bomb3() { DisableObj(); }

void Bullet_Action_Bomb::SetColliders(bool on) {
    for (const auto& ref : _colBomb)
        if (auto* c = ref.get()) c->SetEnabled(on);
}

bool Bullet_Action_Bomb::Holds(const platform::Collider* c) const {
    return std::any_of(_listCol.begin(), _listCol.end(), [c](const auto& r) { return r.get() == c; });
}

void Bullet_Action_Bomb::ColAction_Enter(platform::Collider* other) {
    // A collider already held is no new contact, so several relays touching the same one give one
    // hit.
    if (!other || Holds(other)) return;
    _listCol.emplace_back(other);
    StartUpdateRoutine(IEColliderCheck(platform::Ref<platform::Collider>(other)));
    // With _bOnce, later contacts are still held and watched but deal no hit until the next blast
    // clears _bColCheck.
    if (_bOnce) {
        if (_bColCheck) return;
        _bColCheck = true;
    }
    if (CollisionManager* rules = Rules()) rules->CollisionEnemyBulletToPlayer(_enemyBullet.get());
}

void Bullet_Action_Bomb::ColAction_Exit(platform::Collider* other) {
    std::erase_if(_listCol, [other](const auto& r) { return r.get() == other; });
}

// Checks once a frame for a contact that ends without an exit call, such as a collider disabled
// while inside; left in _listCol, it would block its own next entry.
platform::Routine Bullet_Action_Bomb::IEColliderCheck(platform::Ref<platform::Collider> other) {
    platform::Ref<Bullet_Action_Bomb> self(this);
    while (true) {
        Bullet_Action_Bomb* b = self.get();
        if (!b) co_return;
        platform::Collider* c = other.get();
        if (!c || !b->Holds(c)) {
            // A collider gone from the world leaves an empty entry: drop it too.
            std::erase_if(b->_listCol, [](const auto& r) { return !r.get(); });
            co_return;
        }
        if (!c->isActiveAndEnabled()) {
            b->ColAction_Exit(c);
            co_return;
        }
        co_yield nullptr;
    }
}

void Bullet_Action_Bomb::OnDisable() {
    _listCol.clear();
    CancelInvoke();
}

}  // namespace qm
