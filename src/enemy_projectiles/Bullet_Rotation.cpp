/*
 * Advances a turn frame by frame through a start delay and then one of three modes: endless spin,
 * a single limited turn, or a swing that reverses at each limit. Init resets the timers, direction
 * and phase, and Update does nothing until it has run once. Stop and Play only hold and resume the
 * progress, while a finished single turn needs another Init to move again.
 */
#include "enemy_projectiles/Bullet_Rotation.hpp"

#include <algorithm>

#include "platform/core/Random.hpp"
#include "platform/core/World.hpp"

namespace qm {

namespace pm = platform::math;

Bullet_Rotation::Bullet_Rotation() {
    RegisterMethod("Init", &Bullet_Rotation::Init);
    RegisterMethod("Stop", &Bullet_Rotation::Stop);
    RegisterMethod("Play", &Bullet_Rotation::Play);
}

void Bullet_Rotation::Init() {
    // The first call records the facing and later calls restore it, so a reused object does not
    // start from where its last turn ended.
    if (!_bCaptured) {
        _bCaptured = true;
        _myTransform = transform();
        _vec3OriForward = _myTransform->forward();
    } else {
        _myTransform->SetForward(_vec3OriForward);
    }
    _bStart = _bStop = _bFinish = false;
    _iBackState = 0;
    _fRotationDelay = 0;
    // Starts out full, so the first swing begins without a pause.
    _fRotationDelay_Back = _fRotationBackDelay;
    _fRotation = 0;
    _fRotationSpeedCoe = 1;
    // A pooled swing swings again in its next use.
    _iRotationCount = 0;
    RotationDir = _bRotationRight ? 1 : -1;
    if (_bRotationDirectionRandom) RotationDir = platform::Random::Range(0, 2) == 1 ? -1 : 1;
    if (auto* go = _goRightEffect.get()) go->SetActive(RotationDir == 1);
    if (auto* go = _goLeftEffect.get()) go->SetActive(RotationDir == -1);
}

void Bullet_Rotation::Turn(float degrees) {
    if (_myTransform) _myTransform->Rotate(_vec3RotationAxis, degrees, true);
}

void Bullet_Rotation::Update() {
    if (_bStop || _bFinish || !_myTransform) return;
    const float dt = platform::Time::deltaTime();
    if (_fRotationDelay < _fRotationStartDelay) {
        // The timer is still 0 only before the delay has advanced; with no start delay this event
        // is not raised.
        if (_fRotationDelay == 0) Raise(_eventRotationStartBefore);
        _fRotationDelay += dt;
        return;
    }
    if (!_bStart) {
        _bStart = true;
        Raise(_eventRotationStart);
    }
    const float w = _fRotationSpeed * _fRotationSpeedCoe;
    if (!_bRotationBack) {
        if (_fRotationAngle == 0) {
            Turn(w * dt * static_cast<float>(RotationDir));
        } else if (_fRotation >= _fRotationAngle) {
            _bFinish = true;
            Raise(_eventRotationFinish);
        } else {
            // The last step stops at the limit, so the turn ends exactly _fRotationAngle away.
            const float step = std::min(w * dt, _fRotationAngle - _fRotation);
            _fRotation += step;
            Turn(step * static_cast<float>(RotationDir));
        }
        return;
    }
    if (_fRotationDelay_Back < _fRotationBackDelay) {
        _fRotationDelay_Back += dt;
        return;
    }
    // Without looping the swing rests after two legs, one out and one back.
    if (!_bRotationBackLoop && _iRotationCount > 1) return;
    if (_iBackState == 3) {
        _iBackState = 0;
        Raise(_eventRotationStart);
    } else if (_iBackState == 2) {
        _iBackState = 1;
        Raise(_eventRotationBackStart);
    }
    // The step is cut at the limit: at 89 of 90 degrees, a step of 2 becomes 1, so both legs cover
    // the same angle.
    const float step = std::min(w * dt, _fRotationAngle - _fRotation);
    _fRotation += step;
    Turn(step * static_cast<float>(RotationDir));
    if (_fRotation >= _fRotationAngle) {
        _fRotationDelay_Back = 0;
        _fRotation = 0;
        RotationDir = -RotationDir;
        ++_iRotationCount;
        // With a pause the phase runs 0, 2, 1, 3 and back to 0, and the next leg's start event
        // waits until the pause is over. Without one it alternates between 0 and 1, raising that
        // event at once.
        if (_fRotationBackDelay > 0) {
            if (_iBackState == 0) {
                _iBackState = 2;
                Raise(_eventRotationStartEnd);
            } else if (_iBackState == 1) {
                _iBackState = 3;
                Raise(_eventRotationBackStartEnd);
            }
        } else if (_iBackState == 0) {
            _iBackState = 1;
            Raise(_eventRotationBackStart);
        } else if (_iBackState == 1) {
            _iBackState = 0;
            Raise(_eventRotationStart);
        }
    }
}

}  // namespace qm
