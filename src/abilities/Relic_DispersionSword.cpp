/*
 * Swings a sword that stays with the player while its trigger is on for just a moment. FireRelic
 * places and turns it with the trigger off and starts IEFollow; the animation event then calls
 * EnableCol, which books DisableCol one step later. In between, OnTriggerEnter pushes back and
 * hits the enemies it meets. IEFollow switches the object off when its time runs out.
 */
#include "abilities/Relic_DispersionSword.hpp"

#include <fmt/format.h>

#include "abilities/RelicSupport.hpp"
#include "battle/CollisionManager.hpp"
#include "enemies/Enemy.hpp"
#include "enemies/EnemyManager.hpp"
#include "enemies/Enemy_TargetColision.hpp"
#include "foundation/ui/AnimationFunction.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Transform.hpp"
#include "platform/physics/Collider.hpp"

namespace qm {

Relic_DispersionSword::Relic_DispersionSword() {
    RegisterMethod("EnableCol", &Relic_DispersionSword::EnableCol);
    // Invoke finds its method by this name, so the string must match the one in EnableCol.
    RegisterMethod("DisableCol", &Relic_DispersionSword::DisableCol);
}

void Relic_DispersionSword::FireRelic(Player* player, const platform::Vector3& direction) {
    if (!_myTransform) {
        _myTransform = gameObject();
        _transPlayer = relic::AimObject(player);
        // The action holds a Ref, so an event that comes after the sword is gone does nothing.
        platform::Ref<Relic_DispersionSword> self(this);
        if (_animFunc) _animFunc->SetAction({[self] {
            if (self) self->EnableCol();
        }});
    }
    if (_col) _col->SetEnabled(false);
    if (_transPlayer) transform()->SetPosition(_transPlayer->transform()->position());
    transform()->SetForward(direction);
    relic::Trace(*this, fmt::format("relic: sword sweeps for {}", GetAt()));
    relic::Run(IEFollow(++life_), gameObject());
}

platform::Routine Relic_DispersionSword::IEFollow(int life) {
    platform::Ref<Relic_DispersionSword> self(this);
    float remaining = 2.0f;
    while (self && life_ == life) {
        if (remaining <= 0) {
            gameObject()->SetActive(false);
            co_return;
        }
        if (_transPlayer) transform()->SetPosition(_transPlayer->transform()->position());
        remaining -= relic::Dt(*this);
        co_yield nullptr;
    }
}

void Relic_DispersionSword::EnableCol() {
    if (_col) _col->SetEnabled(true);
    Invoke("DisableCol", relic::Dt(*this));
}

void Relic_DispersionSword::DisableCol() {
    if (_col) _col->SetEnabled(false);
}

void Relic_DispersionSword::OnTriggerEnter(platform::Collider* other) {
    if (!other || !other->CompareTag("Enemy")) return;
    EnemyManager* enemies = EnemyManager::_this.get();
    if (!enemies) return;
    // The trigger reports a collider, but KnockBack needs the Enemy, so the enabled enemies are
    // searched for its owner; without a match nothing is hit.
    for (Enemy* e : enemies->GetEnemyList_Enable()) {
        if (!e->_scrEnemyTargetColision || e->_scrEnemyTargetColision->GetCollider() != other) continue;
        e->KnockBack(relic::Flat(e->transform()->position() - transform()->position()), relic::V(*this, 3), true);
        if (CollisionManager* rules = CollisionManager::_this.get()) rules->CollisionRelicToEnemy(this, other, true);
        return;
    }
}

}  // namespace qm
