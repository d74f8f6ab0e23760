/*
 * Performs a dash in two static steps that work on an enemy passed in, so other classes of the
 * same base can use them. The pre-attack step faces the target, loads _fMoveDistance and holds the
 * agent at speed 0. The dash step then bends the heading, moves the transform directly and counts
 * the distance down until it calls IteratorCheck, so the pre-attack has to come first.
 */
#include "enemies/Enemy_Slime_Spin.hpp"

#include "enemies/EnemyKindSupport.hpp"
#include "platform/nav/NavMeshAgent.hpp"

namespace qm {

namespace pm = platform::math;

namespace {
// A null pattern or a short list reads as 0; a dash without a length therefore ends on its first
// step.
float Value(const EnemyPatternData* e, std::size_t i) {
    return e && i < e->_listValue.size() ? e->_listValue[i] : 0.0f;
}
}  // namespace

void Enemy_Slime_Spin::SteeringDashPreAttack(Enemy_Slime_Pattern_Gather& s) {
    platform::Transform* t = s.transform();
    const platform::Vector3 own = t->position();
    platform::Transform* target = s.GetTargetTrans();
    const platform::Vector3 aim =
        target ? platform::Vector3(target->position().x, own.y, target->position().z) : own + t->forward();
    s._vec3TargetPos = aim;
    s._vec3DestDir = pm::Normalized(aim - own);
    if (pm::SqrMagnitude(aim - own) > 0) t->LookAt(aim);
    s._fMoveDistance = Value(s._currentPattern, 1);
    if (auto* navi = s._navi.get()) {
        navi->SetIsStopped(false);
        navi->SetSpeed(0);
    }
}

void Enemy_Slime_Spin::SteeringDashStep(Enemy_Slime_Pattern_Gather& s) {
    platform::Transform* t = s.transform();
    const float factor = Value(s._currentPattern, 2);
    if (platform::Transform* target = s.GetTargetTrans()) {
        const platform::Vector3 to = pm::Normalized(target->position() - t->position());
        const platform::Vector3 blended = pm::Lerp(t->forward(), to, factor);
        // With the target exactly behind and a factor of 0.5 the blend is the zero vector, which
        // has no direction, so the old heading stays.
        if (pm::SqrMagnitude(blended) > 0) t->SetForward(blended);
    }
    const float step = s._clCurrentAttackData._fAttackSpeed * kinds::Dt() * s._fSpeedCoe;
    t->SetPosition(t->position() + t->forward() * step);
    s._fMoveDistance -= step;
    if (s._fMoveDistance <= 0) s.IteratorCheck();
}

void Enemy_Slime_Spin::SetPreAttack() {
    if (IsDead() || CurrentType() != EnemyPatternType::DASH) return;
    SteeringDashPreAttack(*this);
}

void Enemy_Slime_Spin::Attack() {
    if (IsDead()) return;
    SteeringDashStep(*this);
}

}  // namespace qm
