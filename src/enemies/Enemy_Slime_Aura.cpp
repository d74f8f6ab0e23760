/*
 * Spreads one special state over the enemies in use by setting it again at a short interval, and
 * withdraws it at death. FSM_Start launches the loop, which calls Buff and through it the static
 * BuffAll, a function that wards share with a ratio of their own.
 */
#include "enemies/Enemy_Slime_Aura.hpp"

#include "enemies/EnemyManager.hpp"

namespace qm {

namespace {
constexpr float kBuffTick = 0.05f;
}

void Enemy_Slime_Aura::BuffAll(EnemySpecialState eState, bool bDelete, float fRatio) {
    EnemyManager* manager = EnemyManager::_this.get();
    if (!manager) return;
    // A buff never changes the list, but a copy keeps the walk safe whatever a state does.
    const std::vector<platform::Ref<Enemy>> inUse = manager->_listInUseEnemy;
    for (const auto& ref : inUse) {
        Enemy* e = ref.get();
        if (!e) continue;
        if (bDelete)
            e->DeleteSpecialState(eState);
        else
            e->SetSpecialState(eState, {fRatio});
    }
}

void Enemy_Slime_Aura::Buff(EnemySpecialState eState, bool bDelete) {
    BuffAll(eState, bDelete, _fAttackRatio);
}

void Enemy_Slime_Aura::FSM_Start() {
    Enemy_Slime_Pattern_Gather::FSM_Start();
    if (IsDead()) return;
    StartCoroutine(IEBuff(EnemySpecialState::ATK_UP, false));
}

platform::Routine Enemy_Slime_Aura::IEBuff(EnemySpecialState eState, bool bDelete) {
    while (!IsDead()) {
        Buff(eState, bDelete);
        co_yield platform::WaitForSeconds{kBuffTick};
    }
}

void Enemy_Slime_Aura::Dead() {
    // A repeated death must not strip the state again, since another source may have restored it
    // by then.
    if (IsDeathStarted()) return;
    Enemy::Dead();
    Buff(EnemySpecialState::ATK_UP, true);
}

}  // namespace qm
