/*
 * Runs a small timed state machine: appearance leads to idle chasing, and death leads to
 * deactivation and the return callback. SetState does the one-time work of entering a state, while
 * Update measures time since that entry and decides what follows. Nothing here enters DEAD, so
 * that change must come through SetState from outside.
 */
#include "enemies/Enemy_Dummy.hpp"

#include "enemies/EnemyBody.hpp"
#include "enemies/Enemy_TargetColision.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/core/World.hpp"
#include "platform/nav/NavMeshAgent.hpp"

namespace qm {

void Enemy_Dummy::Init2() {
    _eEnemyState = EnemyState::NONE;
    SetState(EnemyState::APPEARANCE);
}

// The clock restarts on every call, even for the state already running. A state without a case
// keeps the previous animation value.
void Enemy_Dummy::SetState(EnemyState state) {
    _eEnemyState = state;
    _fStateTime = 0;
    switch (state) {
        case EnemyState::APPEARANCE:
            _eAnimState = ENEMY_ANIM::APPEARANCE;
            break;
        case EnemyState::IDLE:
            _eAnimState = ENEMY_ANIM::IDLE;
            if (auto* hit = _scrEnemyTargetColision.get()) hit->EnableColider();
            if (auto* body = _scrEnemyBody.get()) body->EnableColider();
            EnableNavi();
            // A zero countdown makes the first IDLE update pick a destination at once instead of
            // after _fRepathTime.
            _fRepath = 0;
            break;
        case EnemyState::DEAD:
            _eAnimState = ENEMY_ANIM::DEAD;
            if (auto* hit = _scrEnemyTargetColision.get()) hit->DisableCollider();
            if (auto* body = _scrEnemyBody.get()) body->DisableCollider();
            if (auto* navi = _navi.get()) navi->SetEnabled(false);
            break;
        default:
            break;
    }
    if (auto* anim = _anim.get(); anim && anim->HasParameter("iState"))
        anim->SetInteger("iState", static_cast<int>(_eAnimState));
}

void Enemy_Dummy::Update() {
    const float dt = platform::Time::deltaTime();
    _fStateTime += dt;
    switch (_eEnemyState) {
        case EnemyState::APPEARANCE:
            if (_fStateTime >= _fAppearanceTime) SetState(EnemyState::IDLE);
            break;
        case EnemyState::IDLE: {
            auto* navi = _navi.get();
            if (!navi || !navi->enabled()) break;
            _fRepath -= dt;
            if (_fRepath > 0) break;
            // Range and target are tested only at this point, so with 0.25 the chase can start or
            // stop about a quarter second late.
            _fRepath = _fRepathTime;
            platform::Transform* target = GetTargetTrans();
            const bool chase = target && ChaseRangeCheck();
            navi->SetSpeed(chase && _clEnemyData ? _clEnemyData->Move_Speed * _fSpeedCoe : 0);
            navi->SetIsStopped(!chase);
            if (chase) navi->SetDestination(target->position());
            break;
        }
        case EnemyState::DEAD:
            if (_fStateTime >= _fDeadTime) {
                // The object is already inactive when the callback receives it.
                gameObject()->SetActive(false);
                if (_actionReturnPool) _actionReturnPool(this);
            }
            break;
        default:
            break;
    }
}

}  // namespace qm
