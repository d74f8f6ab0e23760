#pragma once
// Bullet_Move: a projectile's movement strategy. The base keeps the launch data and the two
// callbacks; the kinds move their object every physics step and report the end point once.
#include <functional>

#include "enemy_projectiles/EnemyBulletData.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"

namespace qm {

class Bullet_Enemy_Parent;

class Bullet_Move : public platform::Component {
public:
    EnemyProjectileMove _eMoveType = EnemyProjectileMove::STRAIGHT;
    bool _bPlay = false;
    float _fDisableDis = -1;
    float _fTime = 0;
    platform::Transform* _transEnemyFire = nullptr;
    platform::Transform* _transTarget = nullptr;
    platform::Vector3 _vec3Start{0, 0, 0};
    platform::Vector3 _vec3Target{0, 0, 0};
    std::function<void()> _actionColWall;
    std::function<void(const platform::Vector3&)> _actionFinish;
    Bullet_Enemy_Parent* _bulletParent = nullptr;
    platform::Ref<Bullet_Enemy_Parent> _refWiredParent;  // the projectile whose flight the callbacks end
    platform::Transform* _myTransform = nullptr;

    EnemyProjectileMove MoveType() const { return _eMoveType; }
    void SetInfo(Bullet_Enemy_Parent* parent, const platform::Vector3& target, std::function<void()> colWall,
                 std::function<void(const platform::Vector3&)> finish);
    virtual void Setting();
    virtual void PlayMove() { _bPlay = true; }
    virtual void StopMove() { _bPlay = false; }
    virtual void DisableActionMyPos();
    float MoveDistance() const;
    float GetSpeed() const;
    // The motion is over: it stops (so the end is reported once), then the callbacks run.
    void DisableAction(const platform::Vector3& point);

    void FixedUpdate() override;

protected:
    virtual void Step(float /*dt*/) {}
    platform::Transform* Tr() const { return _myTransform ? _myTransform : transform(); }
};

class Bullet_Move_Straight : public Bullet_Move {
public:
    float _fBulletSpeedStart = 0;
    float _fBulletSpeedAccel = 0;
    float _fSpeed = 0;
    void Setting() override;

protected:
    void Step(float dt) override;
};

class Bullet_Move_Guide : public Bullet_Move {
public:
    float _fRotationTime = 1;
    float _fGuideTime = 0;  // 0: homes for ever; < 0: never
    float _fGuideDelayTime = 0;
    platform::Vector3 _vec3Dir{0, 0, 1};
    float _fGuideTimeTmp = 0;
    float _fDisableDisTmp = 0;  // distance flown
    float _fGuideDelayTimeTmp = 0;
    void Setting() override;

protected:
    void Step(float dt) override;
};

class Bullet_Move_HighAngle : public Bullet_Move {
public:
    bool _bLowAngle = false;
    bool _bLookDirection = false;
    platform::Ref<platform::GameObject> _goLookDirection;
    float _fVx = 0, _fVy = 0, _fFlightDuration = 0;
    float _fGravity = 9.8f;
    platform::Vector3 _vec3PrePos{0, 0, 0};
    void Setting() override;

protected:
    void Step(float dt) override;
};

class Bullet_Move_Return : public Bullet_Move {
public:
    bool _bReturnColWall = false;
    bool _bReturnParent = false;
    platform::Ref<platform::Collider> _col;
    float _fBulletSpeedStart = 0;
    float _fBulletSpeedAccel = 0;
    float _fSpeed = 0;
    float _fMoveDis = 0;
    int _iTurn = 1;
    void Setting() override;
    void CollisionToWall();

protected:
    void Step(float dt) override;
    void Turn();
};

// Orbits the owner's fire point whether or not it plays; only the release stops it.
class Bullet_Move_Rotation : public Bullet_Move {
public:
    void FixedUpdate() override;
};

class Bullet_Move_Curve : public Bullet_Move {
public:
    bool _bSCurve = false;
    bool _bLookDirection = false;
    platform::Ref<platform::GameObject> _goShape;
    bool _bStartDirLeft = false;
    platform::Vector2 _vec2TurnRange{1, 1};
    int _iStartDir = 1;
    float _fSin = 0, _fBeforSin = 0, _fSpeedTmp = 0, _fDisableDisTemp = 0, _fSinMinusBeforSin = 0;
    platform::Vector3 _vec3Dir{0, 0, 1}, _vec3PrePos{0, 0, 0};
    void Setting() override;

protected:
    void Step(float dt) override;
};

}  // namespace qm
