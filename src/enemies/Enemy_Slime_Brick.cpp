/*
 * Moves an enemy in straight segments and fires along the world axes. SetMove and SetChase choose
 * a heading and load _fDelayTime with a distance; MOVE and CHASE spend it through StraightStep and
 * call IteratorCheck once it is used up. Each step ends in CollisionWall, which can replace the
 * segment with a new random one. At death the agent gives way to an obstacle, which DisableModel
 * or InvokeDead switches off again.
 */
#include "enemies/Enemy_Slime_Brick.hpp"

#include <cmath>

#include "enemies/EnemyKindSupport.hpp"
#include "enemies/Enemy_TargetColision.hpp"
#include "platform/core/Random.hpp"
#include "platform/nav/NavMeshAgent.hpp"
#include "platform/nav/NavMeshObstacle.hpp"

namespace qm {

namespace pm = platform::math;
using platform::Vector3;

namespace {
constexpr float kProbeDepth = 5;
constexpr float kObstacleDelay = 0.01f;
}  // namespace

Enemy_Slime_Brick::Enemy_Slime_Brick() {
    // Invoke in DeadSpecial names UseObstacle by this string, so the two must match.
    RegisterMethod("UseObstacle", &Enemy_Slime_Brick::UseObstacle);
    RegisterMethod("DisableModel", &Enemy_Slime_Brick::DisableModel);
}

// Rounds down, not to the nearest axis: 80 gives 0, 100 gives 90 and -10 gives -90.
float Enemy_Slime_Brick::ChaseHeading(float yaw) {
    return std::floor(yaw / 90.0f) * 90.0f;
}

void Enemy_Slime_Brick::SetObstacle(bool on) {
    if (auto* obs = _navObs.get()) obs->SetEnabled(on);
}

void Enemy_Slime_Brick::AgentOff() {
    if (auto* navi = _navi.get()) navi->SetEnabled(false);
}

void Enemy_Slime_Brick::Init2() {
    Enemy_Slime_Pattern_Gather::Init2();
    SetObstacle(false);
}

void Enemy_Slime_Brick::SetState(EnemyState s) {
    // Read before the base changes the state, so that the collider is enabled only on the step
    // from alive to dead.
    const bool dying = s == EnemyState::DEAD && !IsDead();
    Enemy_Slime_Pattern_Gather::SetState(s);
    if (dying)
        if (auto* hit = _scrEnemyTargetColision.get()) hit->EnableColider();
}

void Enemy_Slime_Brick::SetMove(EnemyPatternType /*type*/) {
    if (IsDead()) return;
    const float heading = _fRandomMove[static_cast<std::size_t>(platform::Random::Range(0, 4))];
    transform()->SetForward(kinds::Heading(heading));
    const EnemyData* d = _clEnemyData.get();
    // The spread is centred on Move_Distance: 5 with a variation of 2 gives 4 to 6. Without data
    // the distance is 0, and the next MOVE goes straight to IteratorCheck.
    _fDelayTime = d ? d->Move_Distance + platform::Random::value() * d->Move_Distance_Vari -
                          0.5f * d->Move_Distance_Vari
                    : 0;
    SetAnimationNo(ENEMY_ANIM::WALK);
}

void Enemy_Slime_Brick::StraightStep(float speed) {
    // The same step is taken off the distance and added to the position, so a slowed enemy still
    // covers its full segment. The last step may run past the end by less than its own length.
    const float step = speed * kinds::Dt() * _fSpeedCoe;
    _fDelayTime -= step;
    platform::Transform* t = transform();
    t->SetPosition(t->position() + t->forward() * step);
    CollisionWall();
}

// One run makes one step and ends, so a segment lasts over many runs and its progress lives in
// _fDelayTime.
platform::Routine Enemy_Slime_Brick::MOVE() {
    if (!IsDead()) {
        if (_fDelayTime > 0)
            StraightStep(_clEnemyData ? _clEnemyData->Move_Speed : 0);
        else
            IteratorCheck();
    }
    co_yield nullptr;
}

void Enemy_Slime_Brick::CollisionWall() {
    if (IsDead()) return;
    if (!kinds::ProbeOffMesh(_transCheckNavi, kProbeDepth)) return;
    // A chase also comes through here, so the pattern name has to change along with the new
    // segment. The draw may repeat the blocked heading; the next step then probes again.
    _strCurrentPattern = "MOVE";
    SetMove(CurrentType());
}

void Enemy_Slime_Brick::SetChase(EnemyPatternType /*type*/) {
    if (IsDead()) return;
    _strCurrentPattern = "CHASE";
    const Vector3 own = transform()->position();
    platform::Transform* target = GetTargetTrans();
    // Without a target the point lies one unit ahead, which leaves a short chase instead of a zero
    // direction.
    const Vector3 t =
        target ? Vector3(target->position().x, own.y, target->position().z) : own + transform()->forward();
    const Vector3 delta = t - own;
    transform()->SetForward(kinds::Heading(ChaseHeading(kinds::YawOf(delta))));
    // The longer of the two axis offsets: a target 3 away in x and 8 in z gives a segment of 8.
    _fDelayTime = std::max(std::fabs(delta.x), std::fabs(delta.z));
    SetAnimationNo(ENEMY_ANIM::WALK);
}

platform::Routine Enemy_Slime_Brick::CHASE() {
    if (!IsDead()) {
        if (_fDelayTime > 0)
            StraightStep(_clEnemyData ? _clEnemyData->Chase_Speed : 0);
        else
            IteratorCheck();
    }
    co_yield nullptr;
}

void Enemy_Slime_Brick::Fire_Content(int iFire) {
    if (IsDead() || !_currentPattern || iFire < 0 ||
        iFire >= static_cast<int>(_currentPattern->_listFireClass.size()))
        return;
    const FireClass& f = _currentPattern->_listFireClass[iFire];
    platform::Transform* point = GetTransFire(f._iFirePosNo);
    const Vector3 pos = point ? point->position() : transform()->position();
    const Vector3 own = transform()->position();
    platform::Transform* target = GetTargetTrans();
    const Vector3 t = target ? target->position() : own;
    // Equal coordinates count as the negative side, and so does a missing target, because t is
    // then the body's own position.
    const Vector3 alongZ = own.z < t.z ? pm::kForward : -pm::kForward;
    const Vector3 alongX = own.x < t.x ? pm::kRight : -pm::kRight;
    switch (_currentPattern->_ePattern) {
        case EnemyPattern::ATK01:
            CreateBullet(iFire, pos, alongZ, 0);
            break;
        case EnemyPattern::ATK02:
            CreateBullet(iFire, pos, alongX, 0);
            break;
        case EnemyPattern::ATK03:
            CreateBullet(iFire, pos, alongZ, 0);
            CreateBullet(iFire, pos, alongX, 0);
            break;
        default:
            break;
    }
}

void Enemy_Slime_Brick::DeadSpecial() {
    // Replaces the on-death action; the base still unlinks and cascades after it.
    AgentOff();
    // The agent goes off first and the obstacle comes a moment later, since the two work against
    // each other on one body.
    Invoke("UseObstacle", kObstacleDelay);
}

void Enemy_Slime_Brick::UseObstacle() {
    AgentOff();
    SetObstacle(true);
}

void Enemy_Slime_Brick::DisableModel() {
    AgentOff();
    SetObstacle(false);
    if (auto* hit = _scrEnemyTargetColision.get()) hit->DisableCollider();
}

void Enemy_Slime_Brick::InvokeDead() {
    Enemy_Slime_Pattern_Gather::InvokeDead();
    // Cleared after the base's work, so that the removed body no longer blocks paths.
    SetObstacle(false);
}

}  // namespace qm
