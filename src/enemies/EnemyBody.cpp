/*
 * Turns trigger contacts into a player hit or a wall callback. A player hit switches the collider
 * off, sets a flag and schedules the re-arm by name; ResetCol does that re-arm at once, on new
 * owner data or on disable.
 */
#include "enemies/EnemyBody.hpp"

#include "battle/CollisionManager.hpp"
#include "enemies/Enemy.hpp"
#include "foundation/GameDataDefine.hpp"
#include "platform/physics/Collider.hpp"

namespace qm {

EnemyBody::EnemyBody() {
    RegisterMethod("InvokeAction_CollisionDelay", &EnemyBody::InvokeAction_CollisionDelay);
}

void EnemyBody::SetEnemyData(Enemy* enemy, int iAttack, std::function<void()> actionCollisionWall) {
    _enemy = enemy;
    _iAttack = iAttack;
    _actionCollisionWall = std::move(actionCollisionWall);
    ResetCol();
}

void EnemyBody::EnableColider() {
    EnableColider(true);
}

void EnemyBody::EnableColider(bool bEnable) {
    if (auto* c = _col.get()) c->SetEnabled(bEnable);
}

void EnemyBody::DisableCollider() {
    EnableColider(false);
}

void EnemyBody::ResetCol() {
    // Without the cancel, a timer left from an earlier hit could re-arm the body too early after
    // the next one.
    CancelInvoke("InvokeAction_CollisionDelay");
    InvokeAction_CollisionDelay();
}

void EnemyBody::InvokeAction_CollisionDelay() {
    EnableColider(true);
    _bCollision = false;
}

int EnemyBody::GetAttack() const {
    Enemy* owner = _enemy.get();
    // Asks the owner at the time of the call, and gives 0 once the owner is gone.
    return owner ? owner->GetAtDmg() : 0;
}

void EnemyBody::OnDisable() {
    ResetCol();
}

void EnemyBody::OnTriggerEnter(platform::Collider* other) {
    if (!other) return;
    if (other->CompareTag("Player")) {
        if (_bCollision) return;
        DisableCollider();
        // Set before the hit is reported, so a contact arriving meanwhile is dropped.
        _bCollision = true;
        Invoke("InvokeAction_CollisionDelay",
               _fTickDmgTime > 0 ? _fTickDmgTime : GameDataDefine::_gEnemyBodyDamageDelayTime);
        if (CollisionManager* rules = CollisionManager::_this.get()) rules->CollisionEnemyBodyToPlayer(this);
    } else if (other->CompareTag("wall")) {
        if (_actionCollisionWall) _actionCollisionWall();
    }
}

}  // namespace qm
