/*
 * The turret runs as a small state machine. FireRelic enters APPEAR, where Update does nothing
 * until the animation's first action calls AppearFinish, which picks a target and moves on to FIRE
 * or IDLE. From then on Update spends the life time, turns the head and has CheckTarget confirm or
 * replace the target, while the animation's second action triggers the shots. When life runs out
 * the state becomes DEAD and a delayed DisableObj switches the object off.
 */
#include "abilities/Relic_Turret.hpp"

#include "abilities/RelicFieldSupport.hpp"
#include "enemies/Enemy.hpp"
#include "enemies/EnemyManager.hpp"
#include "enemies/Enemy_TargetColision.hpp"
#include "foundation/core/FunctionManager.hpp"
#include "foundation/ui/AnimationFunction.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/core/Transform.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/Physics.hpp"

namespace qm {

using namespace relic_field;
namespace m = platform::math;

namespace {

platform::Vector3 AimPoint(const Enemy* e) {
    platform::Transform* t = e->GetTargetingTrans();
    return t ? t->position() : e->transform()->position();
}

// Without a target collider the radius is 0, and FindTarget then measures to the aim point itself.
float TargetRadius(const Enemy* e) {
    const Enemy_TargetColision* t = e->_scrEnemyTargetColision.get();
    return t ? t->GetTargetColliderRadius() : 0.0f;
}

}  // namespace

// Invoke finds methods by these names, so the strings must match the ones passed in Fire and
// Update.
Relic_Turret::Relic_Turret() {
    RegisterMethod("Fire2", &Relic_Turret::Fire2);
    RegisterMethod("DisableObj", &Relic_Turret::DisableObj);
}

platform::Vector3 Relic_Turret::HeadPosition() const {
    return _transHead ? _transHead->transform()->position() : transform()->position();
}

void Relic_Turret::SetAnim(TurretState eState) {
    if (eState == _eCurrentState) return;
    // The state is stored before the animator is looked at, so the turret's logic also advances
    // when there is no animator.
    _eCurrentState = eState;
    platform::Animator* anim = _anim.get();
    if (!anim) return;
    switch (eState) {
        case TurretState::FIRE:
            anim->SetBool("idle", false);
            anim->SetBool("fire", true);
            break;
        case TurretState::IDLE:
            anim->SetBool("idle", true);
            anim->SetBool("fire", false);
            break;
        case TurretState::APPEAR:
            anim->SetBool("idle", false);
            anim->SetBool("fire", false);
            break;
        case TurretState::DEAD: break;
    }
}

void Relic_Turret::FireRelic(const platform::Vector3& position) {
    _fFindDist = V(*this, 2);
    _fLifeTime = V(*this, 4);
    // Done on the first placement only: the layer mask, the two animation actions and the
    // indicator's scale then serve later placements. The actions hold a Ref and test it, because
    // the animation may call them after the turret is gone.
    if (!_myTransform) {
        _iLayer = platform::LayerMask::GetMask({"Wall", "TransparentWall"});
        _myTransform = true;
        platform::Ref<Relic_Turret> self(this);
        if (_animFunc)
            _animFunc->SetAction({[self] {
                                      if (self) self->AppearFinish();
                                  },
                                  [self] {
                                      if (self) self->Fire();
                                  }});
        if (_goIndicator) _goIndicator->transform()->SetLocalScale({_fFindDist, _fFindDist, _fFindDist});
    }
    _targetEnemy = nullptr;
    Show(_goIndicator, true);
    transform()->SetPosition(position);
    // Read after the move, because this is a world height. Aiming later uses it in place of the
    // enemy's own height.
    _fHeadY = HeadPosition().y;
    Show(_goModel, true);
    Show(_goDeadEffect, false);
    SetAnim(TurretState::APPEAR);
    Sound("fx_relic_turret");
    battle::Trace(world(), "relic: turret placed");
}

void Relic_Turret::AppearFinish() {
    _targetEnemy = FindTarget();
    SetAnim(_targetEnemy ? TurretState::FIRE : TurretState::IDLE);
}

void Relic_Turret::Update() {
    if (_eCurrentState == TurretState::APPEAR || _eCurrentState == TurretState::DEAD) return;
    _fLifeTime -= world().time().deltaTime;
    if (_fLifeTime <= 0) {
        // With this state set, Update returns at its first line, so the break effects and the
        // delayed DisableObj happen once per placement.
        _eCurrentState = TurretState::DEAD;
        Show(_goDeadEffect, true);
        Show(_goModel, false);
        Show(_goIndicator, false);
        Invoke("DisableObj", 2.0f);
        battle::Trace(world(), "relic: turret breaks");
        return;
    }
    if (!_targetEnemy) _targetEnemy = FindTarget();
    Enemy* target = _targetEnemy.get();
    if (!target) {
        SetAnim(TurretState::IDLE);
        return;
    }
    SetAnim(TurretState::FIRE);
    const platform::Vector3 head = HeadPosition();
    const platform::Vector3 aim = AimPoint(target);
    // The enemy's height is replaced by the stored head height, so the head turns level. With the
    // head at (0, 1, 0) and an aim point of (3, 0.5, 4), the direction is (0.6, 0, 0.8).
    const platform::Vector3 dir = m::Normalized(platform::Vector3{aim.x, _fHeadY, aim.z} - head);
    // An enemy straight above or below leaves no level direction, and the head then keeps its last
    // one.
    if (_transHead && m::Magnitude(dir) > 1e-6f) _transHead->transform()->SetForward(dir);
    CheckTarget();
}

void Relic_Turret::CheckTarget() {
    Enemy* target = _targetEnemy.get();
    if (!target) return;
    const platform::Vector3 head = HeadPosition();
    const platform::Vector3 to = target->transform()->position() - head;
    const float d = m::Magnitude(to);
    // A target is kept while it is alive, in range and in view, even if another enemy comes
    // nearer. This ray ends at the target, so a wall behind it does not matter here, unlike in
    // FindTarget.
    if (d <= _fFindDist && !target->IsDead() && !platform::Physics::Raycast(head, to, d, _iLayer)) return;
    _targetEnemy = FindTarget();
}

const std::vector<Enemy*>& Relic_Turret::GetEnableEnemyList() {
    // The result refers to a member that the next call clears, so callers must finish with it
    // before asking again.
    std::vector<Enemy*>& out = _listCandidates;
    out.clear();
    EnemyManager* em = EnemyManager::_this.get();
    if (!em) return out;
    const platform::Vector3 head = HeadPosition();
    // The targetable enemies in list order, as GetEnemyList_Enable gives them.
    for (const auto& ref : em->GetEnemyList_InUse()) {
        Enemy* e = ref.get();
        if (!e || !e->IsTargeting()) continue;
        const Enemy_TargetColision* t = e->_scrEnemyTargetColision.get();
        if (t && FunctionManager::ColCheck_Sphere_Sphere(head, t->transform()->position(), _fFindDist,
                                                         t->GetTargetColliderRadius()))
            out.push_back(e);
    }
    return out;
}

Enemy* Relic_Turret::FindTarget() {
    // Nothing below changes the enemy list (rays only), so the kept list is read in place.
    const std::vector<Enemy*>& candidates = GetEnableEnemyList();
    if (candidates.empty()) return nullptr;
    _iTargetIndex = -1;
    // The limit starts at the find distance and shrinks to the best candidate so far. Since the
    // comparison below accepts equality, the later of two equally near enemies wins.
    _fTargetDist = _fFindDist;
    const platform::Vector3 head = HeadPosition();
    for (size_t i = 0; i < candidates.size(); ++i) {
        const platform::Vector3 aim = AimPoint(candidates[i]);
        const platform::Vector3 p{aim.x, _fHeadY, aim.z};
        const platform::Vector3 dir = m::Normalized(p - head);
        // Distance is measured to the near edge of the enemy: 10 units away with radius 1 counts
        // as 9, so a find distance of 9.5 accepts it.
        const platform::Vector3 near = p - dir * TargetRadius(candidates[i]);
        _fCurrentDist = m::Distance(head, near);
        // The ray is as long as the find distance: a wall behind the candidate also rejects it.
        if (_fCurrentDist <= _fTargetDist && !platform::Physics::Raycast(head, dir, _fFindDist, _iLayer)) {
            _iTargetIndex = static_cast<int32_t>(i);
            _fTargetDist = _fCurrentDist;
        }
    }
    return _iTargetIndex >= 0 ? candidates[static_cast<size_t>(_iTargetIndex)] : nullptr;
}

// The shot is put off by one frame's time, and Fire2 reads the target again when it runs, so it
// uses whatever target is held by then.
void Relic_Turret::Fire() { Invoke("Fire2", world().time().deltaTime); }

void Relic_Turret::Fire2() {
    Enemy* target = _targetEnemy.get();
    if (!target) return;
    if (CollisionManager::_this) CollisionManager::_this->DamageToEnemy(this, target, true);
    Sound("fx_relic_turret_shoot");
}

// Nothing is switched off here. The next Update outside APPEAR sees no life left and takes the
// normal breaking path; a turret still rising first finishes appearing.
void Relic_Turret::Stop() { _fLifeTime = 0; }

void Relic_Turret::DisableObj() {
    Show(_goDeadEffect, false);
    gameObject()->SetActive(false);
}

}  // namespace qm
