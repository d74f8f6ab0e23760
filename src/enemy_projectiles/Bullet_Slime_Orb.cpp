/*
 * Moves an orb through two phases told apart by _transTarget: while it is set the orb circles that
 * fire point, and once it is null the orb flies straight. SetInfo starts the circling, Expand and
 * Reduction swap in another data set to change the radius, and Fire drops the centre to begin the
 * flight. FixedUpdate reads whichever set is current, so _fDisableDis is the radius goal in the
 * first phase and the flight range in the second.
 */
#include "enemy_projectiles/Bullet_Slime_Orb.hpp"

#include "abilities/RelicManager.hpp"
#include "battle/BattleSeam.hpp"
#include "enemies/Enemy.hpp"
#include "enemy_projectiles/Bullet_Action.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"

namespace qm {

namespace pm = platform::math;
using platform::Vector3;

namespace {

// Radius change per second: a start of 2, an end of 6 and an _fScale_Accel of 4 give 1. A zero
// _fScale_Accel gives 0 and leaves the radius as it is. Narrowing needs a negative result, so
// _bulletData must have its end below its start.
float RadiusAccel(const EnemyBulletData& d) {
    return d._fScale_Accel != 0 ? (d._fScale_End - d._fScale_Start) / d._fScale_Accel : 0;
}

}  // namespace

void Bullet_Slime_Orb::SetInfo(const Vector3& pos, const Vector3& dir, const Vector3& /*target*/, Enemy* owner,
                               int power, float /*rotation*/, int fireIndex) {
    _enemy = owner;
    _iPower = power;
    _iFirePosIndex = fireIndex;
    _transTarget = owner ? owner->GetTransFire(fireIndex) : nullptr;
    _goCentre = _transTarget ? _transTarget->gameObject() : nullptr;
    platform::Transform* t = transform();
    t->SetPosition(pos);
    if (pm::SqrMagnitude(dir) > 0) t->SetRotation(pm::LookRotation(dir));
    if (Bullet_Action* a = _scrBulletAction.get()) a->SetInfo(this);
    else
        for (const auto& ref : _listBulletAction)
            if (Bullet_Action* each = ref.get()) each->SetInfo(this);
    _currentBulletData = _bulletData;
    _iRangeControl = 0;
    _fCurrentDis = _bulletData._fDisableDis;
    if (auto* fx = _goEffectFire.get()) fx->SetActive(false);
}

float Bullet_Slime_Orb::GetBulletSpeed() const {
    return _currentBulletData._fBulletSpeed * RelicManager::_gEnemyProjectileSlowCoe;
}

void Bullet_Slime_Orb::Expand() {
    _currentBulletData = _bulletData2;
    _iRangeControl = 1;
    _fAccel = RadiusAccel(_bulletData2);
}

void Bullet_Slime_Orb::Reduction() {
    _currentBulletData = _bulletData;
    _iRangeControl = 2;
    _fAccel = RadiusAccel(_bulletData);
}

void Bullet_Slime_Orb::Fire(const Vector3& target) {
    _currentBulletData = _bulletData3;
    _transTarget = nullptr;
    _goCentre = nullptr;
    platform::Transform* t = transform();
    _vec3Start = t->position();
    // The target is taken at the orb's own height, so the flight stays level.
    const Vector3 d = Vector3{target.x, _vec3Start.y, target.z} - _vec3Start;
    if (pm::SqrMagnitude(d) > 0) t->SetRotation(pm::LookRotation(pm::Normalized(d)));
    if (auto* fx = _goEffectFire.get()) fx->SetActive(true);
    battle::Trace(world(), gameObject()->name() + " released");
}

void Bullet_Slime_Orb::FixedUpdate() {
    platform::GameObject* shape = _goShape.get();
    if (!shape || !shape->activeSelf()) return;
    const float dt = platform::Time::fixedDeltaTime();
    platform::Transform* t = transform();
    if (_transTarget && !_goCentre) _transTarget = nullptr;  // the centre's object is gone
    if (_transTarget) {
        const float goal = _currentBulletData._fDisableDis;
        if (_iRangeControl == 1 && _fCurrentDis < goal) {
            _fCurrentDis += dt * _fAccel;
            if (_fCurrentDis >= goal) _fCurrentDis = goal;
        } else if (_iRangeControl == 2 && _fCurrentDis > goal) {
            _fCurrentDis += dt * _fAccel;
            if (_fCurrentDis <= goal) _fCurrentDis = goal;
        }
        // The orb's forward serves as the spoke from the centre, and the turn after it moves the
        // spoke for the next step. GetBulletSpeed is thus a turn rate here and a travel speed in
        // the flight below.
        t->SetPosition(_transTarget->position() + t->forward() * _fCurrentDis);
        t->Rotate(pm::kUp, GetBulletSpeed() * dt, false);
        return;
    }
    if (_currentBulletData._fDisableDis > pm::Distance(_vec3Start, t->position()))
        t->SetPosition(t->position() + t->forward() * GetBulletSpeed() * dt);
    else
        DisableActionWall();
}

void Bullet_Slime_Orb::DisableAction() {
    // A circling orb hurts without ending; a released one is ended before the damage is dealt.
    if (!IsCircling()) DisableActionWall();
    DamageToPlayer();
}

void Bullet_Slime_Orb::DisableActionWall() {
    if (IsCircling() || _fObjDisableTime == -1) return;
    DisableObj2();
}

}  // namespace qm
