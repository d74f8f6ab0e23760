/*
 * Times the turning fire frame by frame and handles the return from hiding. Init2 turns the shot
 * count into an interval, IterReset loads the timer and lines the muzzle up with the body, and
 * Attack turns the muzzle and fires when the interval has passed. EndHide leaves the return to the
 * warning's callback, or returns at once when it gets no marker.
 */
#include "enemies/Enemy_Slime_Turret.hpp"

#include <limits>

#include "battle/EffectManager.hpp"
#include "enemies/EnemyKindSupport.hpp"
#include "enemy_projectiles/WarningRange.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Random.hpp"
#include "platform/nav/NavMeshAgent.hpp"

namespace qm {

namespace pm = platform::math;

void Enemy_Slime_Turret::Init2() {
    Enemy_Slime_Pattern_Gather::Init2();
    // N = 0: an unbounded interval, the turning fire never shoots.
    _fTiming = _iPreAtk01FireCount != 0 ? 1.0f / static_cast<float>(_iPreAtk01FireCount)
                                        : std::numeric_limits<float>::infinity();
}

void Enemy_Slime_Turret::IterReset() {
    Enemy_Slime_Pattern_Gather::IterReset();
    // A full timer lets the first turning shot go out on the first Attack call that passes the
    // checks.
    _fTime = _fTiming;
    if (platform::Transform* muzzle = GetTransFire(0)) muzzle->SetForward(transform()->forward());
}

void Enemy_Slime_Turret::AttackFire_Content() {
    const platform::Vector3 r = platform::Random::insideUnitSphere();
    const platform::Vector3 facing(r.x, 0, r.z);
    // Dropping y keeps the heading level; a zero vector has no direction, so the old heading
    // stays.
    if (pm::SqrMagnitude(facing) > 0) transform()->SetForward(facing);
    if (auto* navi = _navi.get()) {
        navi->SetIsStopped(false);
        navi->SetSpeed(0);
    }
}

void Enemy_Slime_Turret::Attack() {
    if (IsDead() || _fSpeedCoe <= 0 || CurrentType() != EnemyPatternType::FIRE_ROTATION) return;
    _fTime += kinds::Dt();
    if (_fTime < _fTiming) return;
    _fTime = 0;
    // With 8 shots the muzzle turns -45 degrees before each shot, one every 0.125 seconds.
    if (platform::Transform* muzzle = GetTransFire(0))
        muzzle->Rotate(pm::kUp, -360.0f / static_cast<float>(_iPreAtk01FireCount), false);
    Fire(0);
}

void Enemy_Slime_Turret::EndHide() {
    if (IsDead()) return;
    EffectManager* effects = EffectManager::_this.get();
    WarningRange* marker = effects ? effects->FindUnusedWarningMonsterEffect() : nullptr;
    auto* navi = _navi.get();
    if (!marker) {
        transform()->SetPosition(_vec3MovePos);
        StartReturn();
        return;
    }
    _warning = marker;
    marker->gameObject()->SetActive(true);
    platform::Ref<Enemy_Slime_Turret> self(this);
    // The callback may come after this enemy is gone or its _iLife has changed; it then does
    // nothing.
    const int life = _iLife;
    const float time =
        _currentPattern && _currentPattern->_listValue.size() > 1 ? _currentPattern->_listValue[1] : 1.0f;
    marker->SetWarningRange_Char(
        _vec3MovePos,
        [self, life] {
            if (auto* e = self.get(); e && e->_iLife == life) e->StartReturn();
        },
        navi ? navi->radius() : 0.5f, time);
    // Taken from the marker, so the enemy stands where the warning is.
    transform()->SetPosition(marker->transform()->position());
    if (navi) navi->SetEnabled(false);
}

}  // namespace qm
