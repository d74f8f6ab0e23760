/*
 * Launches a projectile's motion and advances it in fixed time steps until it reaches its range,
 * its target or a wall. SetInfo must come first: it copies the launch data, leaves the motion
 * paused and ends with Setting, where a kind prepares its own counters. PlayMove then lets
 * FixedUpdate call Step, and a finished flight goes through DisableAction, which hands the end
 * point to the callbacks. The orbiting kind is the exception: it replaces FixedUpdate and follows
 * the fire point with neither pause nor end.
 */
#include "enemy_projectiles/Bullet_Move.hpp"

#include <cmath>

#include "enemies/Enemy.hpp"
#include "enemy_projectiles/Bullet_Enemy_Parent.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/Collider.hpp"

namespace qm {

namespace pm = platform::math;
using platform::Vector3;

// ---------------------------------------------------------------------------------------------
// [SECTION] base
// ---------------------------------------------------------------------------------------------

void Bullet_Move::SetInfo(Bullet_Enemy_Parent* parent, const Vector3& target, std::function<void()> colWall,
                          std::function<void(const Vector3&)> finish) {
    // Placement and facing both: a strategy on a child object may have turned in an earlier flight.
    transform()->SetPosition(parent->transform()->position());
    transform()->SetRotation(parent->transform()->rotation());
    _bPlay = false;
    _fTime = 0;
    _fDisableDis = parent->_bulletData._fDisableDis;
    _transEnemyFire = parent->GetEnemyFireTrans();
    Enemy* owner = parent->GetEnemyData();
    // Without an owner there is no target, and the homing kind then flies straight on.
    _transTarget = owner ? owner->GetTargetTrans() : nullptr;
    _bulletParent = parent;
    _vec3Start = parent->transform()->position();
    _vec3Target = target;
    _actionColWall = std::move(colWall);
    _actionFinish = std::move(finish);
    // Must stay last: the overrides read the range, target and placement stored above.
    Setting();
}

void Bullet_Move::Setting() { _myTransform = transform(); }

float Bullet_Move::MoveDistance() const { return pm::Distance(_vec3Start, Tr()->position()); }

float Bullet_Move::GetSpeed() const { return _bulletParent ? _bulletParent->GetBulletSpeed() : 0; }

// The wall callback runs before the finish callback, and either may be empty.
void Bullet_Move::DisableAction(const Vector3& point) {
    _bPlay = false;
    if (_actionColWall) _actionColWall();
    if (_actionFinish) _actionFinish(point);
}

void Bullet_Move::DisableActionMyPos() { DisableAction(Tr()->position()); }

void Bullet_Move::FixedUpdate() {
    if (!_bPlay || !_bulletParent) return;
    Step(platform::Time::fixedDeltaTime());
}

// ---------------------------------------------------------------------------------------------
// [SECTION] straight
// ---------------------------------------------------------------------------------------------

void Bullet_Move_Straight::Setting() {
    Bullet_Move::Setting();
    // With acceleration the flight starts at its own start speed and GetSpeed becomes the ceiling;
    // without it GetSpeed applies from the first step.
    _fSpeed = _fBulletSpeedAccel > 0 ? _fBulletSpeedStart : GetSpeed();
}

void Bullet_Move_Straight::Step(float dt) {
    if (_fBulletSpeedAccel > 0) _fSpeed = std::min(_fSpeed + dt * _fBulletSpeedAccel, GetSpeed());
    // A range of -1 means no limit. The test comes before the move, so the flight ends on the step
    // after the one that crossed the range, slightly beyond it.
    if (_fDisableDis != -1 && MoveDistance() >= _fDisableDis) {
        DisableAction(Tr()->position());
        return;
    }
    Tr()->SetPosition(Tr()->position() + Tr()->forward() * (_fSpeed * dt));
}

// ---------------------------------------------------------------------------------------------
// [SECTION] homing
// ---------------------------------------------------------------------------------------------

void Bullet_Move_Guide::Setting() {
    Bullet_Move::Setting();
    _fTime = _fGuideTimeTmp = _fDisableDisTmp = _fGuideDelayTimeTmp = 0;
    const Vector3 f = Tr()->forward();
    const Vector3 flat(f.x, 0, f.z);
    // A projectile facing straight up or down has no horizontal direction to turn to, so it keeps
    // its rotation.
    if (pm::SqrMagnitude(flat) > 0) Tr()->SetRotation(pm::LookRotation(flat));
}

void Bullet_Move_Guide::Step(float dt) {
    const float s = GetSpeed();
    platform::Transform* t = Tr();
    const auto fly = [&](const Vector3& dir) {
        t->SetPosition(t->position() + dir * (s * dt));
        _fDisableDisTmp += s * dt;  // the range counts the distance flown
    };
    // The delay leg adds to the distance flown, but the range is not tested until the delay is
    // over.
    if (_fGuideDelayTimeTmp < _fGuideDelayTime) {
        _fGuideDelayTimeTmp += dt;
        fly(t->forward());
        return;
    }
    if (_fDisableDis >= 0 && _fDisableDisTmp >= _fDisableDis) {
        DisableAction(t->position());
        return;
    }
    if (_fGuideTime < 0 || _fGuideTimeTmp > _fGuideTime || !_transTarget) {
        fly(t->forward());
        return;
    }
    // A guide time of 0 leaves this timer at 0, so the test above never sees it exceed the limit
    // and homing goes on.
    if (_fGuideTime > 0) _fGuideTimeTmp += dt;
    const Vector3 p = t->position();
    // The aim point takes the projectile's own height, which keeps the homing turn horizontal.
    _vec3Target = {_transTarget->position().x, p.y, _transTarget->position().z};
    // This is the blend weight towards the target. With a rotation time of 1 and a step of 0.02 it
    // is 0.02, and the reset at the end of the step keeps it there until the facing matches, so
    // each step closes a small share of the remaining turn.
    _fTime += _fRotationTime > 0 ? dt / _fRotationTime : 1;
    _vec3Dir = pm::Normalized(_vec3Target - p);
    Vector3 facing = pm::Normalized(pm::Lerp(t->forward(), _vec3Dir, _fTime));
    // Opposite directions can cancel out in the blend; the old facing then stands in for a zero
    // vector.
    if (pm::SqrMagnitude(facing) == 0) facing = t->forward();
    t->SetRotation(pm::LookRotation(facing));
    fly(facing);
    if (pm::SqrMagnitude(facing - _vec3Dir) > 1e-10f) _fTime = 0;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] arc
// ---------------------------------------------------------------------------------------------

void Bullet_Move_HighAngle::Setting() {
    Bullet_Move::Setting();
    const float a = (_bLowAngle ? 30.0f : 70.0f) * pm::kDeg2Rad;
    const float d = pm::Distance(Tr()->position(), _vec3Target);
    // Launch speed for level ground, from range = v * v * sin(2a) / g. For a distance of 10 at 70
    // degrees and gravity 9.8, v is about 12.35, _fVx about 4.22, _fVy about 11.6 and the flight
    // lasts about 2.37.
    const float v = std::sqrt(d / (std::sin(2 * a) / _fGravity));
    _fVx = v * std::cos(a);
    _fVy = v * std::sin(a);
    // A target at the launch point gives zero speed and zero duration, so the first step ends the
    // flight there.
    _fFlightDuration = _fVx > 0 ? d / _fVx : 0;
    _vec3PrePos = Tr()->position();
    if (_bLookDirection)
        if (auto* look = _goLookDirection.get()) look->transform()->SetRotation(Tr()->rotation());
}

void Bullet_Move_HighAngle::Step(float dt) {
    const float s = GetSpeed();
    platform::Transform* t = Tr();
    if (_fTime < _fFlightDuration) {
        _vec3PrePos = t->position();
        // Speed scales the flight clock as well as the offset, so speed 2 flies nearly the same
        // arc in half the time. The offset is local: the projectile must already face the target
        // for the arc to lead there.
        const Vector3 local(0, dt * (_fVy - _fGravity * _fTime) * s, _fVx * dt * s);
        t->SetPosition(t->position() + t->rotation() * local);
        _fTime += dt * s;
        if (_bLookDirection)
            if (auto* look = _goLookDirection.get(); look && pm::SqrMagnitude(t->position() - _vec3PrePos) > 0)
                look->transform()->SetRotation(pm::LookRotation(pm::Normalized(t->position() - _vec3PrePos)));
        return;
    }
    // Stepwise motion drifts a little from the exact arc, so the end is snapped to the target.
    t->SetPosition(_vec3Target);
    DisableAction(_vec3Target);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] out and back
// ---------------------------------------------------------------------------------------------

void Bullet_Move_Return::Setting() {
    Bullet_Move::Setting();
    _fMoveDis = _fDisableDis;
    _fSpeed = _fBulletSpeedAccel > 0 ? _fBulletSpeedStart : GetSpeed();
    _iTurn = 1;
    if (auto* c = _col.get()) c->SetEnabled(true);
}

// Reverses the flight at the end of the range and restarts the collider, whereas CollisionToWall
// reverses it without touching the collider.
void Bullet_Move_Return::Turn() {
    if (auto* c = _col.get()) {
        c->SetEnabled(false);
        c->SetEnabled(true);
    }
    _iTurn = -1;
}

void Bullet_Move_Return::Step(float dt) {
    if (_fBulletSpeedAccel > 0) _fSpeed = std::min(_fSpeed + dt * _fBulletSpeedAccel, GetSpeed());
    platform::Transform* t = Tr();
    if (_bReturnParent) {
        if (_iTurn == 1) {
            t->SetPosition(t->position() + t->forward() * (_fSpeed * dt));
            if (MoveDistance() >= _fDisableDis) Turn();
        } else if (_transEnemyFire) {
            // The fire point's current position is read each step, so the way back follows a
            // moving shooter and ends within 0.3 of it.
            const Vector3 to = _transEnemyFire->position() - t->position();
            t->SetPosition(t->position() + pm::Normalized(to) * (_fSpeed * dt));
            if (pm::Distance(_transEnemyFire->position(), t->position()) <= 0.3f) DisableAction(t->position());
        } else {
            DisableAction(t->position());
        }
        return;
    }
    t->SetPosition(t->position() + t->forward() * (_fSpeed * dt * static_cast<float>(_iTurn)));
    // In this mode the range is not used; CollisionToWall does both the turn and the end.
    if (_bReturnColWall) return;
    if (_iTurn == 1) {
        if (MoveDistance() >= _fDisableDis) Turn();
    } else {
        // The way back ends at the launch point: once the inbound leg has covered the range.
        _fMoveDis -= dt * _fSpeed;
        if (_fMoveDis <= 0) DisableAction(t->position());
    }
}

// The first wall sends the projectile back and a wall met on the way back ends the flight.
void Bullet_Move_Return::CollisionToWall() {
    if (_iTurn == -1) DisableAction(Tr()->position());
    else _iTurn = -1;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] orbit
// ---------------------------------------------------------------------------------------------

void Bullet_Move_Rotation::FixedUpdate() {
    if (!_bulletParent || !_transEnemyFire || !_transEnemyFire->gameObject()) return;
    platform::Transform* t = Tr();
    const float dt = platform::Time::fixedDeltaTime();
    // _fDisableDis serves as the orbit radius here, and the bullet speed as the turn rate: 90
    // turns 1.8 degrees in a step of 0.02.
    t->SetPosition(_transEnemyFire->position() + t->forward() * _fDisableDis);
    t->Rotate(pm::kUp, GetSpeed() * dt, false);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] curve
// ---------------------------------------------------------------------------------------------

void Bullet_Move_Curve::Setting() {
    Bullet_Move::Setting();
    if (_bLookDirection)
        if (auto* shape = _goShape.get()) shape->transform()->SetRotation(Tr()->rotation());
    _fDisableDisTemp = _fDisableDis;
    _iStartDir = _bStartDirLeft ? -1 : 1;
    _vec3PrePos = Tr()->position();
    _vec3Dir = Tr()->forward();
    _fTime = _fSin = _fBeforSin = _fSpeedTmp = _fSinMinusBeforSin = 0;
}

void Bullet_Move_Curve::Step(float dt) {
    platform::Transform* t = Tr();
    // Needs a positive range: -1 does not mean unlimited here and ends the flight on its first
    // step.
    if (_fDisableDisTemp <= 0) {
        DisableAction(t->position());
        return;
    }
    const float k = dt * GetSpeed();
    _fSpeedTmp = k;
    // _vec2TurnRange.y is the length of one half wave. With y = 4, the sine rises and falls back
    // to zero over 4 units forward, peaking at 2.
    _fDisableDisTemp -= k * _vec2TurnRange.y;
    float lateral = 0;
    if (_bSCurve) {
        _fTime += k * pm::kPi;
        _fSin = std::sin(_fTime);
        // Only the change in the sine is applied, so the steps add up to a sideways offset of at
        // most _vec2TurnRange.x.
        lateral = _fSin - _fBeforSin;
    } else {
        // A single bend follows the sine for the first half wave, then repeats its last sideways
        // change, so the projectile leaves the bend along a straight slanted line.
        if (_fDisableDis - _fDisableDisTemp < _vec2TurnRange.y) {
            _fTime += k * pm::kPi;
            _fSin = std::sin(_fTime);
            _fSinMinusBeforSin = _fSin - _fBeforSin;
        }
        lateral = _fSinMinusBeforSin;
    }
    if (platform::Time::timeScale() > 0) {
        Vector3 p = t->position() + _vec3Dir * (k * _vec2TurnRange.y);
        p += t->right() * (lateral * _vec2TurnRange.x * static_cast<float>(_iStartDir));
        t->SetPosition(p);
    }
    if (_bLookDirection)
        if (auto* shape = _goShape.get(); shape && pm::SqrMagnitude(t->position() - _vec3PrePos) > 0)
            shape->transform()->SetRotation(pm::LookRotation(pm::Normalized(t->position() - _vec3PrePos)));
    _fBeforSin = _fSin;
    _vec3PrePos = t->position();
}

}  // namespace qm
