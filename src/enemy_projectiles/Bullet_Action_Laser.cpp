/*
 * Drives a beam in two stages: PlayAction builds the ray's layer mask and schedules Bomb, and Bomb
 * opens the collider and starts IEBomb. That routine recasts the ray through UpdateBeam until the
 * life time is over, then closes the collider and schedules DisableObj. The damage comes
 * separately, from the collider's enter contact.
 */
#include "enemy_projectiles/Bullet_Action_Laser.hpp"

#include <fmt/format.h>

#include "battle/CollisionManager.hpp"
#include "enemy_projectiles/Bullet_Enemy_Parent.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Physics.hpp"

namespace qm {

using platform::Vector3;

Bullet_Action_Laser::Bullet_Action_Laser() { RegisterMethod("Bomb", &Bullet_Action_Laser::Bomb); }

void Bullet_Action_Laser::SetInfo(Bullet_Enemy_Parent* projectile) {
    // A Bomb still pending from an earlier use would otherwise fire into this one.
    CancelInvoke();
    Bullet_Action::SetInfo(projectile);
    if (auto* c = _colBomb.get()) c->SetEnabled(false);
}

void Bullet_Action_Laser::PlayAction(const Vector3& point) {
    Bullet_Action::PlayAction(point);
    _iLayerMask = 0;
    // Adding equals combining the bits while no two entries share one: 1 + 4 gives 5. The same
    // mask listed twice, 4 + 4, would select layer bit 8 instead, so entries must be distinct.
    for (int mask : _listLayer) _iLayerMask += mask;
    if (auto* go = _goStartObj.get()) go->SetActive(true);
    if (auto* go = _goEndObj.get()) go->SetActive(true);
    transform()->SetLocalScale(Vector3(_fBombScale == 0 ? 1 : _fBombScale));
    Invoke("Bomb", _fBombDelay);
}

void Bullet_Action_Laser::Bomb() {
    const Vector3 p = transform()->position();
    // Both end objects start at the origin; UpdateBeam then moves only the end one.
    if (auto* go = _goStartObj.get()) go->transform()->SetPosition(p);
    if (auto* go = _goEndObj.get()) go->transform()->SetPosition(p);
    if (auto* c = _colBomb.get()) c->SetEnabled(true);
    if (auto* b = _enemyBullet.get()) b->DisableWarning();
    StartUpdateRoutine(IEBomb());
    TraceLine(fmt::format("projectile: beam from ({:.1f}, {:.1f})", p.x, p.z));
}

void Bullet_Action_Laser::UpdateBeam() {
    const Vector3 p = transform()->position();
    const Vector3 f = transform()->forward();
    platform::RaycastHit hit;
    const float d = platform::Physics::Raycast(p, f, hit, kMaxLength, _iLayerMask) ? hit.distance : kMaxLength;
    if (auto* go = _goEndObj.get()) go->transform()->SetPosition(p + f * d);
    // The distance becomes the z scale, so a hit at 12.5 units gives (1, 1, 12.5). This replaces
    // the uniform scale set by PlayAction.
    transform()->SetLocalScale({1, 1, d});
}

platform::Routine Bullet_Action_Laser::IEBomb() {
    platform::Ref<Bullet_Action_Laser> self(this);
    const float life = _fColLifeTime;
    float t = 0;
    // Leaves the collider on for one step, with no ray cast.
    if (life == 0) {
        co_yield nullptr;
    } else {
        while (life == -1 || t < life) {
            Bullet_Action_Laser* l = self.get();
            if (!l) co_return;
            // A pause freezes both the clock and the beam, while the routine stays alive to
            // resume.
            if (!l->_bPause) {
                t += platform::Time::deltaTime();
                l->UpdateBeam();
            }
            co_yield nullptr;
        }
    }
    Bullet_Action_Laser* l = self.get();
    if (!l) co_return;
    if (auto* c = l->_colBomb.get()) c->SetEnabled(false);
    // The effect time counts from the opening, so the life already spent is taken off: 3 s of
    // effect with 2 s of life leaves 1 s. A life of -1 does not get here.
    l->Invoke("DisableObj", l->_fBombEffectLifeTime - l->_fColLifeTime);
}

void Bullet_Action_Laser::OnTriggerEnter(platform::Collider* other) {
    if (!other || !other->CompareTag("Player")) return;
    if (CollisionManager* rules = Rules()) rules->CollisionEnemyBulletToPlayer(_enemyBullet.get());
}

}  // namespace qm
