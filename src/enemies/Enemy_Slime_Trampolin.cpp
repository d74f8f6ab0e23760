/*
 * Works out a jump's speed, landing and length once, from the enemy's position and _vec3TargetPos.
 * The agent settles the landing point and is then disabled; EndAttackEnd enables it again before
 * the script moves on.
 */
#include "enemies/Enemy_Slime_Trampolin.hpp"

#include <algorithm>

#include "enemies/EnemyBody.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/nav/NavMeshAgent.hpp"

namespace qm {

namespace pm = platform::math;
using platform::Vector3;

void Enemy_Slime_Trampolin::Init2() {
    Enemy_Slime_Pattern_Gather::Init2();
    _fAddDistanceDashOrDashJump = _fAddDistanceDashOrDashJump2;
}

void Enemy_Slime_Trampolin::AttackDashJump_Content() {
    if (IsDead()) return;
    if (EnemyBody* body = _scrEnemyBody.get()) body->ResetCol();
    auto* navi = _navi.get();
    if (navi) navi->SetIsStopped(false);
    const Vector3 own = transform()->position();
    const float toTarget = pm::Distance(own, _vec3TargetPos);
    // An attack speed of 5 over 10 units gives 0.5; at 0.2 units the divisor is held at 0.5,
    // giving 10 rather than 25.
    _fJumpSpeed = _clCurrentAttackData._fAttackSpeed / std::max(toTarget, kMinJumpDistance);
    if (auto* a = _anim.get(); a && a->HasParameter("fAttackSpeed03")) a->SetFloat("fAttackSpeed03", _fJumpSpeed);
    // The landing lies past the target point, which itself stays where it was.
    const Vector3 wanted = _vec3TargetPos + pm::Normalized(_vec3TargetPos - own) * _fAddDistanceDashOrDashJump;
    Vector3 landing = wanted;
    if (navi) {
        navi->SetSpeed(_fJumpSpeed);
        navi->SetDestination(wanted);
        // Read back while the agent is still enabled, because it may settle on another point than
        // the one asked for.
        landing = navi->destination();
    }
    _fMoveDistance = _fDelayTime = pm::Distance(landing, own);
    if (navi) {
        navi->SetIsStopped(true);
        navi->SetSpeed(0);
        navi->SetEnabled(false);
    }
}

void Enemy_Slime_Trampolin::EndAttackEnd() {
    if (IsDead()) return;
    if (auto* navi = _navi.get()) {
        navi->SetEnabled(true);
        navi->SetIsStopped(false);
        navi->SetSpeed(0);
    }
    IteratorCheck();
}

}  // namespace qm
