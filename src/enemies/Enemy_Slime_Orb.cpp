/*
 * Raises a ring of orbs whenever the script starts or starts over, and keeps it in _orb for the
 * attacks to act on. ATK01 works through its steps with _iCount and _fDelayTime, which
 * SetPreAttack prepares, while Fire takes the ring out of _orb and launches it. Between those two
 * the list is what ties the orbs to their owner.
 */
#include "enemies/Enemy_Slime_Orb.hpp"

#include "battle/BattleSeam.hpp"
#include "enemies/EnemyKindSupport.hpp"
#include "enemy_projectiles/Bullet_Slime_Orb.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Log.hpp"

namespace qm {

int Enemy_Slime_Orb::BandCount() const {
    // Each limit belongs to the band below it. With the default fields a ratio of 0.71 gives 4
    // orbs, 0.7 gives 6 and 0.35 gives 8.
    const float ratio = GetHpRatio();
    if (ratio > _fFirstHpPercent) return _iFirstHpOrbCount;
    if (ratio > _fSecondHpPercent) return _iSecondHpOrbCount;
    return _iThirdHpOrbCount;
}

void Enemy_Slime_Orb::SetIter() {
    // The base goes first because it selects the first entry, and FindBullet reads the fire list
    // of the current entry.
    Enemy_Slime_Pattern_Gather::SetIter();
    CreateBullet(0, 0);
}

void Enemy_Slime_Orb::IterReset() {
    Enemy_Slime_Pattern_Gather::IterReset();
    CreateBullet(0, 0);
}

void Enemy_Slime_Orb::CreateBullet(int iFire, float /*fDegree*/) {
    _orb.clear();
    const int count = BandCount();
    if (count <= 0 || IsDead()) return;
    for (int k = 0; k < count; ++k) {
        Bullet_Enemy_Parent* found = FindBullet(iFire);
        // Only this projectile type can widen, narrow and be shot later, so another type ends the
        // ring here.
        auto* orb = dynamic_cast<Bullet_Slime_Orb*>(found);
        if (!orb) {
            if (found)
                platform::LogError("{}: fire entry {} is not an orb projectile", gameObject()->name(), iFire);
            return;
        }
        orb->Init();
        orb->gameObject()->SetActive(true);
        platform::Transform* fire = _transBulletFire ? _transBulletFire : transform();
        // Spreads the orbs evenly over the circle: 6 orbs stand at 0, 60, 120, 180, 240 and 300
        // degrees.
        const platform::Vector3 dir = kinds::Turned(
            fire->forward(), static_cast<float>(k) * 360.0f / static_cast<float>(count), fire->up());
        orb->SetInfo(fire->position(), dir, _vec3TargetPos, this, GetAtDmg(), 0, 0);
        orb->MoveStart();
        _orb.emplace_back(orb);
    }
    battle::Trace(world(),
                  gameObject()->name() + " raises a ring of " + std::to_string(_orb.size()) + " orbs");
}

void Enemy_Slime_Orb::SetPreAttack() {
    Enemy_Slime_Pattern_Gather::SetPreAttack();
    _iCount = 0;
    // Value 0 is how long the ring stays wide before it narrows.
    if (_currentPattern && _currentPattern->_ePattern == EnemyPattern::ATK01)
        _fDelayTime = _currentPattern->_listValue.empty() ? 0 : _currentPattern->_listValue[0];
}

platform::Routine Enemy_Slime_Orb::ATK01() {
    if (!IsDead() && _currentPattern && _currentPattern->GetCurrentEnemyState() == EnemyState::ATK01) {
        // _iCount is the step: 0 widens, 1 waits and narrows, 2 waits and moves the script on, 3
        // is done. Values of 2 and 1 hold the ring wide for 2 seconds and narrow for 1.
        if (_iCount == 0) {
            _iCount = 1;
            for (const auto& ref : _orb)
                if (Bullet_Slime_Orb* o = ref.get()) o->Expand();
        }
        _fDelayTime -= kinds::Dt();
        if (_fDelayTime <= 0) {
            if (_iCount == 1) {
                for (const auto& ref : _orb)
                    if (Bullet_Slime_Orb* o = ref.get()) o->Reduction();
                _fDelayTime = _currentPattern->_listValue.size() > 1 ? _currentPattern->_listValue[1] : 0;
                _iCount = 2;
            } else if (_iCount == 2) {
                // Set before the script moves on, so that a later pass cannot advance it a second
                // time.
                _iCount = 3;
                IteratorCheck();
            }
        }
    }
    co_yield nullptr;
}

void Enemy_Slime_Orb::Fire(int /*iFire*/) {
    if (IsDead() || !_currentPattern || _currentPattern->_ePattern != EnemyPattern::ATK02) return;
    platform::Transform* target = GetTargetTrans();
    const platform::Vector3 at =
        target ? target->position() : transform()->position() + transform()->forward();
    // Taken out of _orb first, so an orb is shot once and the on-death action no longer switches
    // it off.
    const std::vector<platform::Ref<Bullet_Slime_Orb>> ring = std::move(_orb);
    _orb.clear();
    for (const auto& ref : ring)
        if (Bullet_Slime_Orb* o = ref.get()) o->Fire(at);
    if (!_currentPattern->_listSoundName.empty()) PlaySoundName(_currentPattern->_listSoundName[0]);
    battle::Trace(world(), gameObject()->name() + " shoots " + std::to_string(ring.size()) + " orbs");
}

void Enemy_Slime_Orb::FireInOrder() {
    Fire(0);
}

void Enemy_Slime_Orb::DeadSpecial() {
    // Replaces the on-death action; the base still unlinks and cascades after it.
    for (const auto& ref : _orb)
        if (Bullet_Slime_Orb* o = ref.get()) o->gameObject()->SetActive(false);
    _orb.clear();
}

}  // namespace qm
