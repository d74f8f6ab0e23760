/*
 * Turns two hit colliders on and off at the call of animation clips and passes a touch by an
 * object tagged Player to CollisionManager, which gets this component and can ask it for the
 * attack value. The value is read from the parent enemy at that moment, so nothing is cached here.
 */
#include "enemies/EnemyMelee.hpp"

#include "battle/CollisionManager.hpp"
#include "enemies/Enemy.hpp"
#include "platform/physics/SphereCollider.hpp"

namespace qm {

// The attack clips switch the colliders by name.
EnemyMelee::EnemyMelee() {
    // The strings are what the clips call, so they must keep this exact spelling.
    RegisterMethod("EnableColider", &EnemyMelee::EnableColider);
    RegisterMethod("DisableCollider", &EnemyMelee::DisableCollider);
    RegisterMethod("EnableMeleeCol", &EnemyMelee::EnableMeleeCol);
    RegisterMethod("SetColSphere", &EnemyMelee::SetColSphere);
}

void EnemyMelee::EnableColider(int iType) {
    if (iType == 0) {
        if (auto* c = _col.get()) c->SetEnabled(true);
    } else if (iType == 1) {
        if (auto* c = _colSphere.get()) c->SetEnabled(true);
    }
}

void EnemyMelee::DisableCollider(int iType) {
    if (iType == 0) {
        if (auto* c = _col.get()) c->SetEnabled(false);
    } else if (iType == 1) {
        if (auto* c = _colSphere.get()) c->SetEnabled(false);
    }
}

void EnemyMelee::EnableMeleeCol(bool bEnable) {
    if (auto* c = _col.get()) c->SetEnabled(bEnable);
}

void EnemyMelee::SetColSphere(float fRadi) {
    // Looked up on each call, so type 1 switches act on the sphere found here.
    _colSphere = GetComponent<platform::SphereCollider>();
    if (auto* s = _colSphere.get()) s->SetRadius(fRadi);
}

int EnemyMelee::GetAttack() const {
    Enemy* owner = _enemyParent.get();
    return owner ? owner->GetAtDmg() : 0;
}

void EnemyMelee::OnTriggerEnter(platform::Collider* other) {
    if (!other || !other->CompareTag("Player")) return;
    if (CollisionManager* rules = CollisionManager::_this.get()) rules->CollisionEnemyMeleeToPlayer(this);
}

}  // namespace qm
