/*
 * Borrows the laser slime's static helpers for its fans and adds a single large projectile of its
 * own. Firing that one sets _bFireSkip, which makes the script pass over ATK01 entries until
 * FirePossible clears the flag. The projectile is remembered in _savedLaser so that death can
 * switch it off together with a waiting fan.
 */
#include "enemies/Enemy_Slime_Laser_Giant2.hpp"

#include "battle/BattleSeam.hpp"
#include "battle/Stage.hpp"
#include "battle/StageManager.hpp"
#include "battle/Stage_Centor.hpp"
#include "enemies/Enemy_Slime_Laser.hpp"
#include "enemy_projectiles/Bullet_Enemy_Parent.hpp"
#include "foundation/core/FunctionManager.hpp"
#include "platform/core/GameObject.hpp"

namespace qm {

Enemy_Slime_Laser_Giant2::Enemy_Slime_Laser_Giant2() {
    using G = Enemy_Slime_Laser_Giant2;
    RegisterMethod("SetWarning", &G::SetWarning);
    RegisterMethod("FireLaser", &G::FireLaser);
    RegisterMethod("FirePossible", &G::FirePossible);
}

void Enemy_Slime_Laser_Giant2::SetWarning(int iFire) {
    Enemy_Slime_Laser::LayOutFan(*this, _lasers, iFire, nullptr);
}

void Enemy_Slime_Laser_Giant2::FireLaser() {
    Enemy_Slime_Laser::FireFan(*this, _lasers);
}

void Enemy_Slime_Laser_Giant2::Fire(int iFire) {
    if (IsDead()) return;
    CreateBullet(iFire, 0);
    _bFireSkip = true;
}

void Enemy_Slime_Laser_Giant2::CreateBullet(int iFire, float /*fDegree*/) {
    if (IsDead()) return;
    Bullet_Enemy_Parent* b = FindBullet(iFire);
    if (!b) return;
    platform::Transform* fire = _transBulletFire ? _transBulletFire : transform();
    // The target falls back in steps: marker 3 of the room, else the map centre, else this enemy's
    // own position.
    platform::Vector3 centre = transform()->position();
    if (StageManager* stages = StageManager::_this.get())
        if (Stage* room = stages->_scrCurrentMap.get()) {
            centre = room->GetMapCenterPos();
            if (Stage_Centor* marker = room->GetStageCentor(3)) centre = marker->GetPosition();
        }
    b->Init();
    b->gameObject()->SetActive(true);
    // Only the target point is the centre; the direction is still the muzzle's forward.
    b->SetInfo(fire->position(), fire->forward(), centre, this, GetAtDmg(), 0, 0);
    b->MoveStart();
    _savedLaser = b;
    battle::Trace(world(), gameObject()->name() + " fires its big laser");
}

void Enemy_Slime_Laser_Giant2::FirePossible() {
    _bFireSkip = false;
}

bool Enemy_Slime_Laser_Giant2::IsIterSkip(EnemyPatternData& e) {
    if (e._bRandomPatternPersonal) {
        // Value 0 is the weight for playing the entry: 0.25 gives weights 0.25 and 0.75, and index
        // 1 skips. This test comes first, so such an entry ignores _bFireSkip.
        const float p = e._listValue.empty() ? 0 : e._listValue[0];
        return FunctionManager::Choose({p, 1 - p}) == 1;
    }
    return e._ePattern == EnemyPattern::ATK01 && _bFireSkip;
}

platform::Routine Enemy_Slime_Laser_Giant2::IELook() {
    return Enemy_Slime_Laser::LightLook(this);
}

void Enemy_Slime_Laser_Giant2::Dead() {
    // A repeated call must not run the base death twice.
    if (IsDeathStarted()) return;
    Enemy_Slime_Laser::SwitchOff(_lasers);
    if (Bullet_Enemy_Parent* big = _savedLaser.get()) big->gameObject()->SetActive(false);
    _savedLaser.reset();
    Enemy_Slime_Pattern_Gather::Dead();
}

}  // namespace qm
