/*
 * Ties the STONE armour, the navigation agent and the navigation obstacle to the enemy's state.
 * SetState handles IDLE and DEAD itself, passes other states to the base, and then sets the armour
 * from the state requested. At death DeadSpecial turns the agent off and UseObstacle follows after
 * a short delay. InvokeDead and DisableModel take the obstacle away again, and Init2 begins a life
 * without it.
 */
#include "enemies/Enemy_Slime_Stone.hpp"

#include "battle/BattleSeam.hpp"
#include "enemies/EnemyBody.hpp"
#include "enemies/Enemy_TargetColision.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/nav/NavMeshAgent.hpp"
#include "platform/nav/NavMeshObstacle.hpp"

namespace qm {

namespace {
constexpr float kObstacleDelay = 0.01f;
}

Enemy_Slime_Stone::Enemy_Slime_Stone() {
    // The name has to match the string DeadSpecial gives to Invoke.
    RegisterMethod("UseObstacle", &Enemy_Slime_Stone::UseObstacle);
    RegisterMethod("DisableModel", &Enemy_Slime_Stone::DisableModel);
}

void Enemy_Slime_Stone::SetObstacle(bool on) {
    if (auto* obs = _navObs.get()) obs->SetEnabled(on);
}

void Enemy_Slime_Stone::AgentOff() {
    if (auto* navi = _navi.get()) navi->SetEnabled(false);
}

void Enemy_Slime_Stone::Init2() {
    Enemy_Slime_Pattern_Gather::Init2();
    SetObstacle(false);
}

void Enemy_Slime_Stone::SetState(EnemyState s) {
    if (IsDead()) return;
    auto* navi = _navi.get();
    switch (s) {
        case EnemyState::IDLE:
            _fDelayTime = _clEnemyData ? _clEnemyData->Hold_Time : 0;
            if (navi && navi->enabled()) {
                navi->SetIsStopped(true);
                navi->SetSpeed(0);
            }
            SetAnimationNo(ENEMY_ANIM::IDLE);
            if (_bTraceStates && _eEnemyState != s)
                battle::Trace(world(), gameObject()->name() + " IDLE (" + _strCurrentPattern + ")");
            _eEnemyState = EnemyState::IDLE;
            break;
        case EnemyState::DEAD:
            if (_bTraceStates)
                battle::Trace(world(), gameObject()->name() + " DEAD (" + _strCurrentPattern + ")");
            _eEnemyState = EnemyState::DEAD;
            if (navi && navi->gameObject()->activeInHierarchy() && navi->enabled()) {
                navi->SetIsStopped(true);
                navi->SetSpeed(0);
            }
            if (auto* a = _anim.get()) a->SetSpeed(1);
            if (auto* body = _scrEnemyBody.get()) body->DisableCollider();
            // The dead stone still stops the player's projectiles.
            if (auto* hit = _scrEnemyTargetColision.get()) hit->EnableColider();
            SetAnimationNo(ENEMY_ANIM::DEAD);
            KillFSM();
            // InvokeDead also removes the obstacle, so _fObjDisableTime limits how long the corpse
            // blocks paths.
            Invoke("InvokeDead", _fObjDisableTime);
            if (_iLocator == 1) PlaySoundName(SoundNameFX::fx_boss_dead);
            SetSpecialState(EnemySpecialState::STONE, {});
            break;
        default:
            Enemy_Slime_Pattern_Gather::SetState(s);
            break;
    }
    // Armour by the requested script state.
    if (_iLocator == 1) {
        // APPEARANCE leaves a boss's armour as it was. ATK01_END takes it off, and the next state
        // other than these two puts it back, so the opening lasts as long as the boss stays in
        // ATK01_END.
        if (s == EnemyState::APPEARANCE) return;
        if (s == EnemyState::ATK01_END)
            DeleteSpecialState(EnemySpecialState::STONE);
        else
            SetSpecialState(EnemySpecialState::STONE, {});
        return;
    }
    // The DEAD branch above has just set STONE; without this return the else below would delete it
    // again.
    if (s == EnemyState::DEAD) return;
    if (s == EnemyState::ATK01)
        SetSpecialState(EnemySpecialState::STONE, {});
    else
        DeleteSpecialState(EnemySpecialState::STONE);
}

void Enemy_Slime_Stone::DeadSpecial() {
    // Replaces the on-death action; the base still unlinks and cascades after it.
    AgentOff();
    // The agent goes off first and the obstacle waits 0.01 s, so the body is not an agent and an
    // obstacle at the same moment.
    Invoke("UseObstacle", kObstacleDelay);
}

void Enemy_Slime_Stone::UseObstacle() {
    // Repeated here because the agent may have been enabled again during the delay.
    AgentOff();
    SetObstacle(true);
}

void Enemy_Slime_Stone::InvokeDead() {
    Enemy_Slime_Pattern_Gather::InvokeDead();
    SetObstacle(false);
}

// Unlike death, which leaves the hit collider on, this removes everything that can block or be
// hit: agent, obstacle and both colliders.
void Enemy_Slime_Stone::DisableModel() {
    AgentOff();
    SetObstacle(false);
    if (auto* hit = _scrEnemyTargetColision.get()) hit->DisableCollider();
    if (auto* body = _scrEnemyBody.get()) body->DisableCollider();
}

}  // namespace qm
