/*
 * Keeps the dagger on its target for a limited time while a separate call, FrozenEnemy, deals the
 * hit. Both work on _targetEnemy, which may vanish at any moment and is looked up again at each
 * use. The counter life_ ties a follow routine to the launch that started it.
 */
#include "abilities/Relic_FrozenDagger.hpp"

#include <fmt/format.h>

#include "abilities/RelicSupport.hpp"
#include "battle/CollisionManager.hpp"
#include "enemies/Enemy.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Transform.hpp"

namespace qm {

namespace {
// Prefers the enemy's targeting transform and falls back to its root position when it has none.
platform::Vector3 TargetPoint(const Enemy& e) {
    platform::Transform* t = e.GetTargetingTrans();
    return t ? t->position() : e.transform()->position();
}
}  // namespace

Relic_FrozenDagger::Relic_FrozenDagger() {
    RegisterMethod("FrozenEnemy", &Relic_FrozenDagger::FrozenEnemy);
    RegisterMethod("DisableObj", &Relic_FrozenDagger::DisableObj);
}

void Relic_FrozenDagger::FireRelic(Enemy* enemy) {
    _targetEnemy = enemy;
    if (enemy) transform()->SetPosition(TargetPoint(*enemy));
    relic::Run(IEFollowEnemy(++life_), gameObject());
}

platform::Routine Relic_FrozenDagger::IEFollowEnemy(int life) {
    platform::Ref<Relic_FrozenDagger> self(this);
    float remaining = 2.0f;
    // A new launch raises life_, so the routine of the previous one ends here. If launch 2 comes
    // 1.5 s after launch 1, the first timer would otherwise hide the dagger after only 0.5 s of
    // the second.
    while (self && life_ == life) {
        if (remaining <= 0) {
            gameObject()->SetActive(false);
            co_return;
        }
        remaining -= relic::Dt(*this);
        // A target gone from the scene leaves the dagger where it last stood.
        if (Enemy* e = _targetEnemy.get()) transform()->SetPosition(TargetPoint(*e));
        co_yield nullptr;
    }
}

void Relic_FrozenDagger::FrozenEnemy() {
    Enemy* e = _targetEnemy.get();
    // With the target gone the stab does nothing, though the dagger stays until its time is up.
    if (!e) return;
    relic::Trace(*this, fmt::format("relic: frozen dagger stabs enemy {} for {}", e->_iEnemyNo, GetAt()));
    if (CollisionManager* rules = CollisionManager::_this.get()) rules->DamageToEnemy(this, e, true);
}

void Relic_FrozenDagger::DisableObj() { gameObject()->SetActive(false); }

}  // namespace qm
