/*
 * Runs a zone that keeps a debuff on the player while the player is inside. Open shows and scales
 * the zone, Bomb enables its colliders, Bomb2 disables them and Bomb3 switches the action off.
 * CheckPlayer tests the player against the zone, and _bColCheck remembers whether the debuff is
 * on, so that it is given once on entry and taken back once by Lift.
 */
#include "enemy_projectiles/Bullet_Action_Bomb_Totem.hpp"

#include <fmt/format.h>

#include "battle/CollisionManager.hpp"
#include "enemy_projectiles/Bullet_Enemy_Parent.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/Collider.hpp"

namespace qm {

using platform::Vector3;

Bullet_Action_Bomb_Totem::Bullet_Action_Bomb_Totem() {
    RegisterMethod("DelayBombPos", &Bullet_Action_Bomb_Totem::DelayBombPos);
    RegisterMethod("Bomb", &Bullet_Action_Bomb_Totem::Bomb);
    RegisterMethod("Bomb2", &Bullet_Action_Bomb_Totem::Bomb2);
    RegisterMethod("Bomb3", &Bullet_Action_Bomb_Totem::Bomb3);
}

void Bullet_Action_Bomb_Totem::SetInfo(Bullet_Enemy_Parent* projectile) {
    // Calls still pending from an earlier use could otherwise open the zone during the new one.
    CancelInvoke();
    Bullet_Action::SetInfo(projectile);
}

void Bullet_Action_Bomb_Totem::PlayAction(const Vector3& point) {
    if (_fBombDelay > 0) {
        SetColliders(false);
        _vec3PosTmp = point;
        // With _fBombDelay 1, the zone appears after one second and its colliders go on one second
        // after that, since Open waits the same delay again.
        Invoke("DelayBombPos", _fBombDelay);
        return;
    }
    Open(point);
}

void Bullet_Action_Bomb_Totem::DelayBombPos() { Open(_vec3PosTmp); }

void Bullet_Action_Bomb_Totem::Open(const Vector3& point) {
    Bullet_Action::PlayAction(point);
    if (!_bLookForward) transform()->SetRotation(platform::math::kIdentity);
    // Set outright rather than multiplied, so repeated uses do not compound.
    transform()->SetLocalScale(Vector3(_fBombScale == 0 ? 1 : _fBombScale));
    Invoke("Bomb", _fBombDelay);
}

void Bullet_Action_Bomb_Totem::Bomb() {
    SetColliders(true);
    Invoke("Bomb2", _fColLifeTime == 0 ? platform::Time::deltaTime() : _fColLifeTime);
    const Vector3 p = transform()->position();
    TraceLine(fmt::format("projectile: debuff zone opens at ({:.1f}, {:.1f})", p.x, p.z));
}

void Bullet_Action_Bomb_Totem::Bomb2() {
    SetColliders(false);
    Invoke("Bomb3", _fBombEffectLifeTime - _fColLifeTime);
}

void Bullet_Action_Bomb_Totem::Bomb3() { DisableObj(); }

void Bullet_Action_Bomb_Totem::SetColliders(bool on) {
    for (const auto& ref : _colBomb)
        if (auto* c = ref.get()) c->SetEnabled(on);
}

void Bullet_Action_Bomb_Totem::Lift() {
    if (!_bColCheck) return;
    _bColCheck = false;
    if (CollisionManager* rules = Rules()) rules->CollisionEnemyDebuffNoDmgToPlayer(_enemyBullet.get(), true);
}

void Bullet_Action_Bomb_Totem::CheckPlayer() {
    platform::Collider* first = _colBomb.empty() ? nullptr : _colBomb.front().get();
    if (!first) return;
    // The first collider stands for the whole zone: once the window closes, a player still inside
    // loses the debuff here.
    if (!first->enabled()) {
        Lift();
        return;
    }
    CollisionManager* rules = Rules();
    if (!rules) return;
    const bool inside = rules->CollisionCircleToPlayer(transform()->position(), _fBombScale);
    if (inside && !_bColCheck) {
        _bColCheck = true;
        rules->CollisionEnemyDebuffNoDmgToPlayer(_enemyBullet.get(), false);
    } else if (!inside) {
        Lift();
    }
}

void Bullet_Action_Bomb_Totem::OnDisable() {
    // A zone switched off with the player inside must still take its debuff back.
    Lift();
    // A zone switched off before it opened must not open later from an old delayed call.
    CancelInvoke();
}

}  // namespace qm
