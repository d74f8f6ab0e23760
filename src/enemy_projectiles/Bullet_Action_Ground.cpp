/*
 * Runs a damage area through a chain of delayed calls: PlayAction waits out the delay, DisableCol
 * opens the collider, DisableCol2 closes it and schedules DisableObj. While the area is open, a
 * player collider that enters goes into _listCollider and gets its own IETickDamage routine. That
 * list is the shared stop signal: an exit, the closing or a disable removes the entry, and the
 * routine ends at its next step.
 */
#include "enemy_projectiles/Bullet_Action_Ground.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "battle/CollisionManager.hpp"
#include "enemy_projectiles/Bullet_Enemy_Parent.hpp"
#include "foundation/GameDataDefine.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/render/Projector.hpp"

namespace qm {

using platform::Vector3;

namespace {

// Equals the initial _vec3PosTmp, so DelayBomb can tell that PlayAction has not stored a point.
const Vector3 kUnset{-1, -1, -1};

void Show(const platform::Ref<platform::GameObject>& go, bool on) {
    if (auto* g = go.get()) g->SetActive(on);
}

}  // namespace

Bullet_Action_Ground::Bullet_Action_Ground() {
    // Invoke looks these up by name, so the strings here and in the Invoke calls must match.
    RegisterMethod("DelayBomb", &Bullet_Action_Ground::DelayBomb);
    RegisterMethod("DisableCol", &Bullet_Action_Ground::DisableCol);
    RegisterMethod("DisableCol2", &Bullet_Action_Ground::DisableCol2);
}

void Bullet_Action_Ground::SetInfo(Bullet_Enemy_Parent* projectile) {
    Bullet_Action::SetInfo(projectile);
    // Undoes the swap DisableCol2 made at the end of the previous use.
    Show(_goDisableObj, true);
    Show(_goDisableEffect, false);
}

void Bullet_Action_Ground::SetProjectorSize(float size) {
    if (auto* p = _projector.get()) p->orthographicSize = size;
}

void Bullet_Action_Ground::PlayAction(const Vector3& point) {
    _vec3PosTmp = point;
    Bullet_Action::PlayAction(point);
    // A delay of 0 opens within this call. A negative delay matches neither branch, so no opening
    // is scheduled.
    if (_fBombDelay == 0) {
        FaceOnOpen();
        DisableCol();
    } else if (_fBombDelay > 0) {
        // Keeps the area harmless while it is shown but still waiting.
        if (auto* c = _colGround.get()) c->SetEnabled(false);
        Invoke("DelayBomb", _fBombDelay);
    }
}

void Bullet_Action_Ground::DelayBomb() {
    // Plays the base action a second time, at the point stored when the delay began.
    if (_vec3PosTmp != kUnset) Bullet_Action::PlayAction(_vec3PosTmp);
    FaceOnOpen();
    DisableCol();
}

void Bullet_Action_Ground::FaceOnOpen() {
    if (!_bRotationFollowParent) transform()->SetRotation(platform::math::kIdentity);
}

void Bullet_Action_Ground::DisableCol() {
    if (auto* b = _enemyBullet.get()) b->DisableWarning();
    if (auto* c = _colGround.get()) c->SetEnabled(true);
    Invoke("DisableCol2", _fColLifeTime);
    const Vector3 p = transform()->position();
    TraceLine(fmt::format("projectile: ground area opens at ({:.1f}, {:.1f})", p.x, p.z));
}

void Bullet_Action_Ground::DisableCol2() {
    if (auto* c = _colGround.get()) c->SetEnabled(false);
    // Ends the running tick routines without relying on an exit contact.
    _listCollider.clear();
    Show(_goDisableObj, false);
    Show(_goDisableEffect, true);
    Invoke("DisableObj", _fBombEffectLifeTime);
}

bool Bullet_Action_Ground::Holds(const platform::Collider* c) const {
    return std::any_of(_listCollider.begin(), _listCollider.end(), [c](const auto& r) { return r.get() == c; });
}

void Bullet_Action_Ground::OnTriggerEnter(platform::Collider* other) {
    // A collider already in the list is ignored, since a second routine would double its damage.
    if (!other || !other->CompareTag("Player") || Holds(other)) return;
    _listCollider.emplace_back(other);
    StartUpdateRoutine(IETickDamage(platform::Ref<platform::Collider>(other)));
}

void Bullet_Action_Ground::OnTriggerExit(platform::Collider* other) {
    if (!other || !other->CompareTag("Player")) return;
    std::erase_if(_listCollider, [other](const auto& r) { return r.get() == other; });
}

platform::Routine Bullet_Action_Ground::IETickDamage(platform::Ref<platform::Collider> other) {
    platform::Ref<Bullet_Action_Ground> self(this);
    // Starts full so that the first step hits. With a tick of 0.5 s and frames of 0.02 s, the
    // clock reaches 0.52, hits, restarts at 0 and hits again about 0.5 s later.
    float clock = GameDataDefine::_gDoteTime;
    while (true) {
        Bullet_Action_Ground* g = self.get();
        platform::Collider* c = other.get();
        // Both handles are read again at each step, because either object can go away between two
        // steps.
        if (!g || !c || !g->Holds(c)) co_return;
        // A collider switched off while inside loses its entry, so a later entry starts a new
        // routine.
        if (!c->isActiveAndEnabled()) {
            std::erase_if(g->_listCollider, [c](const auto& r) { return r.get() == c; });
            co_return;
        }
        clock += platform::Time::deltaTime();
        if (clock >= GameDataDefine::_gDoteTime) {
            clock = 0;
            if (CollisionManager* rules = Rules()) rules->CollisionTickColToPlayer(g->_enemyBullet.get(), g->_fDotCoe);
        }
        co_yield nullptr;
    }
}

void Bullet_Action_Ground::OnDisable() {
    // A delayed call left pending would open or close the area during its next use.
    CancelInvoke();
    // Entries left from a use cut short would keep the next use's player from ever ticking.
    _listCollider.clear();
    if (auto* c = _colGround.get()) c->SetEnabled(false);
}

}  // namespace qm
