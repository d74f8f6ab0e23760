/*
 * Launches the missile, flies it through two phases and takes it down in timed stages. FixedUpdate
 * first flies straight for _fStartTime, then steers at the aim point kept in _vec3TargetPos. The
 * model's visibility marks a missile in flight: DisableAction hides it, which stops both movement
 * and collisions while the effect and trail play out. From the burst to the object turning off
 * takes 0.5 s plus 2 s.
 */
#include "abilities/Relic_Homing_Missile.hpp"

#include "abilities/RelicFieldSupport.hpp"
#include "battle/Player.hpp"
#include "enemies/Enemy.hpp"
#include "enemies/EnemyManager.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/Transform.hpp"
#include "platform/core/World.hpp"

namespace qm {

using namespace relic_field;
namespace m = platform::math;

namespace {

platform::Vector3 AimPoint(const Enemy* e) {
    platform::Transform* t = e->GetTargetingTrans();
    return t ? t->position() : e->transform()->position();
}

bool Alive(const Enemy* e) { return e && !e->IsDead(); }

}  // namespace

Relic_Homing_Missile::Relic_Homing_Missile() {
    // Invoke finds these methods by name, so the strings must match those in DisableAction and
    // DisableObj.
    RegisterMethod("DisableObj", &Relic_Homing_Missile::DisableObj);
    RegisterMethod("DisableObj2", &Relic_Homing_Missile::DisableObj2);
}

Enemy* Relic_Homing_Missile::FindEnemy(platform::Transform* from) {
    EnemyManager* em = EnemyManager::_this.get();
    return em && from ? em->GetEnemy_NearestToTarget(from, 0) : nullptr;
}

void Relic_Homing_Missile::FireRelic(Player* player) {
    if (!player) return;
    _fCurrentSpeed = 0;
    _fTime = 0;
    _bTurn = false;
    _enemy = FindEnemy(player->transform());
    if (!_enemy) return;  // nothing to fly at: the clone stays free

    gameObject()->SetActive(true);
    Show(_goTrail, true);
    Show(_goModel, true);
    Show(_goEffect, false);

    const float yaw = platform::Random::Range(-30.0f, 30.0f);
    const float pitch = platform::Random::Range(-85.0f, -55.0f);
    platform::Transform* aim = player->GetTargetingTrans() ? player->GetTargetingTrans() : player->transform();
    transform()->SetPosition(aim->position());
    transform()->SetForward(-aim->forward());
    // The pitch is applied first and the yaw then swings the tilted vector about the up axis. Both
    // start from the reversed aim direction set just above, so that line has to come first.
    const platform::Vector3 spread = m::AngleAxis(yaw, transform()->up()) *
                                     (m::AngleAxis(pitch, transform()->right()) * transform()->forward());
    transform()->SetForward(spread);

    // A speed already set is kept; only 0 is filled from the relic's values. FixedUpdate uses it
    // as acceleration: 20 adds 0.4 per step of 0.02 s, giving a speed of 20 after one second.
    if (_fOriSpeed == 0) _fOriSpeed = R(*this, 2);
    _vec3TargetPos = AimPoint(_enemy.get());
    battle::Trace(world(), "relic: homing missile launched");
}

void Relic_Homing_Missile::SteerAndMove(float dt) {
    const platform::Vector3 to = m::Normalized(_vec3TargetPos - transform()->position());
    // The blend is per step and not scaled by dt, so the turn rate depends on the step length. At
    // 0.3 the new heading is 70% old direction and 30% target direction.
    const platform::Vector3 f = m::Lerp(transform()->forward(), to, _fCurvePower);
    // A blend of 0.5 with the target straight behind cancels to zero, which gives no direction to
    // face; the old heading then stays.
    if (m::Magnitude(f) > 1e-6f) transform()->SetForward(f);
    transform()->SetPosition(transform()->position() + transform()->forward() * _fCurrentSpeed * dt);
}

void Relic_Homing_Missile::FixedUpdate() {
    if (!Shown(_goModel)) return;
    const float dt = world().time().deltaTime;
    _fCurrentSpeed += _fOriSpeed * dt;
    if (!_bTurn) {
        transform()->SetPosition(transform()->position() + transform()->forward() * _fCurrentSpeed * dt);
        _fTime += dt;
        if (_fTime >= _fStartTime) _bTurn = true;
        // A dead or missing target is replaced only in this straight phase. If no other is found,
        // the last aim point stays in force.
        if (!Alive(_enemy.get())) {
            EnemyManager* em = EnemyManager::_this.get();
            _enemy = em ? em->GetEnemy_NearestToTarget(transform(), 0) : nullptr;
            if (!Alive(_enemy.get())) return;
        }
        _vec3TargetPos = AimPoint(_enemy.get());
        _fDistance = m::Distance(transform()->position(), _vec3TargetPos);
        return;
    }
    if (Alive(_enemy.get())) {
        _vec3TargetPos = AimPoint(_enemy.get());
        _fDistance = m::Distance(transform()->position(), _vec3TargetPos);
        SteerAndMove(dt);
        return;
    }
    // The target is gone: fly on to its last aim point and burst once past it.
    SteerAndMove(dt);
    // _fDistance keeps its value from the last step with a live target. If that was 3, the missile
    // bursts once it is more than 3 away from the aim point.
    if (_fDistance < m::Distance(transform()->position(), _vec3TargetPos)) DisableAction();
}

void Relic_Homing_Missile::OnTriggerEnter(platform::Collider* other) {
    // The missile's volume goes with its model: an exploded missile no longer reacts.
    if (!Shown(_goModel) || !other) return;
    if (HasTag(other, "Enemy")) {
        RelicHit(this, other);
        DisableAction();
    } else if (HasTag(other, "wall")) {
        DisableAction();
    }
}

void Relic_Homing_Missile::DisableAction() {
    Show(_goModel, false);
    Show(_goEffect, true);
    Invoke("DisableObj", 0.5f);
    battle::Trace(world(), "relic: homing missile explodes");
}

void Relic_Homing_Missile::DisableObj() {
    Show(_goTrail, false);
    Invoke("DisableObj2", 2.0f);
}

void Relic_Homing_Missile::DisableObj2() { gameObject()->SetActive(false); }

}  // namespace qm
