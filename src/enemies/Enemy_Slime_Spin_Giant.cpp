/*
 * Runs two kinds of dash, chosen by the current pattern type. DASH goes to the static steps of
 * Enemy_Slime_Spin; DASH_FIRE is handled here and keeps its heading until the probe leaves the
 * mesh. SetPreAttack stores the heading, distance and timer that Attack uses up, so it has to run
 * first.
 */
#include "enemies/Enemy_Slime_Spin_Giant.hpp"

#include "enemies/EnemyKindSupport.hpp"
#include "enemies/Enemy_Slime_Spin.hpp"
#include "platform/nav/NavMeshAgent.hpp"

namespace qm {

namespace pm = platform::math;

namespace {
constexpr float kProbeDepth = 5;
float Value(const EnemyPatternData* e, std::size_t i) {
    return e && i < e->_listValue.size() ? e->_listValue[i] : 0.0f;
}
}  // namespace

void Enemy_Slime_Spin_Giant::Init2() {
    Enemy_Slime_Pattern_Gather::Init2();
    _fTime = 0;
}

void Enemy_Slime_Spin_Giant::SetPreAttack() {
    if (IsDead()) return;
    switch (CurrentType()) {
        case EnemyPatternType::DASH:
            Enemy_Slime_Spin::SteeringDashPreAttack(*this);
            break;
        case EnemyPatternType::DASH_FIRE: {
            platform::Transform* t = transform();
            const platform::Vector3 own = t->position();
            platform::Transform* target = GetTargetTrans();
            _vec3TargetPos = target ? platform::Vector3(target->position().x, own.y, target->position().z)
                                    : own + t->forward();
            if (pm::SqrMagnitude(_vec3TargetPos - own) > 0) t->LookAt(_vec3TargetPos);
            _fMoveDistance = Value(_currentPattern, 2);
            if (auto* navi = _navi.get()) {
                navi->SetIsStopped(false);
                navi->SetSpeed(0);
            }
            // Time left over from an earlier dash would bring the first volley too soon.
            _fTime = 0;
            break;
        }
        default:
            break;
    }
}

void Enemy_Slime_Spin_Giant::Attack() {
    if (IsDead()) return;
    switch (CurrentType()) {
        case EnemyPatternType::DASH:
            Enemy_Slime_Spin::SteeringDashStep(*this);
            break;
        case EnemyPatternType::DASH_FIRE: {
            platform::Transform* t = transform();
            // The turn is applied again on each step the probe is still off: 30 degrees over three
            // such steps adds up to 90.
            if (kinds::ProbeOffMesh(_transCheckNavi, kProbeDepth))
                t->SetForward(kinds::Turned(t->forward(), Value(_currentPattern, 1), pm::kUp));
            const float step = _clCurrentAttackData._fAttackSpeed * kinds::Dt() * _fSpeedCoe;
            t->SetPosition(t->position() + t->forward() * step);
            _fMoveDistance -= step;
            _fTime += kinds::Dt();
            // The excess is dropped at a volley: with an interval of 0.5 and steps of 0.2 it fires
            // at 0.6 and counts from 0 again. A missing interval reads as 0 and fires on every
            // step.
            if (_fTime >= Value(_currentPattern, 3)) {
                _fTime = 0;
                Fire_SelectSound(0, 1);
            }
            if (_fMoveDistance <= 0) IteratorCheck();
            break;
        }
        default:
            break;
    }
}

}  // namespace qm
