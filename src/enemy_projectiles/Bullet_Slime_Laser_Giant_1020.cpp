/*
 * BulletActionPlay calls SetWarning, which builds the ring, and from there the steps schedule one
 * another by name: Fire, DisableRandomLaser, EnableAllLaser, Fire2, and back to
 * DisableRandomLaser. With _fDelay at 1, a round takes 2 s dark, 1 s warned and 2 s lit, 5 s in
 * all. _listLaser holds the whole ring and _listSave the lasers of the current dark phase.
 * DisableAllLaser breaks the chain, and RestartAllLaser begins it again with a new ring.
 */
#include "enemy_projectiles/Bullet_Slime_Laser_Giant_1020.hpp"

#include "battle/BattleSeam.hpp"
#include "battle/BulletManager.hpp"
#include "enemies/Enemy.hpp"
#include "enemy_projectiles/Bullet_Move.hpp"
#include "enemy_projectiles/Bullet_Rotation.hpp"
#include "foundation/core/CoroutineManager.hpp"
#include "foundation/core/FunctionManager.hpp"
#include "platform/core/GameObject.hpp"

namespace qm {

namespace pm = platform::math;
using platform::Vector3;

Bullet_Slime_Laser_Giant_1020::Bullet_Slime_Laser_Giant_1020() {
    RegisterMethod("Fire", &Bullet_Slime_Laser_Giant_1020::Fire);
    RegisterMethod("DisableRandomLaser", &Bullet_Slime_Laser_Giant_1020::DisableRandomLaser);
    RegisterMethod("EnableAllLaser", &Bullet_Slime_Laser_Giant_1020::EnableAllLaser);
    RegisterMethod("Fire2", &Bullet_Slime_Laser_Giant_1020::Fire2);
    RegisterMethod("DisableAllLaser", &Bullet_Slime_Laser_Giant_1020::DisableAllLaser);
    RegisterMethod("RestartAllLaser", &Bullet_Slime_Laser_Giant_1020::RestartAllLaser);
}

void Bullet_Slime_Laser_Giant_1020::Init() {
    Bullet_Enemy_Parent::Init();
    // A laser freed earlier may have been taken over by another ring since: leave that one be.
    for (const auto& ref : _listLaser)
        if (Bullet_Enemy_Parent* laser = ref.get(); laser && laser->transform()->parent() == transform())
            laser->DisableObj2();
    _listLaser.clear();
    _listSave.clear();
    // The rotation is reset but held still; Fire sets it going, so the ring does not turn during
    // its first warning.
    if (Bullet_Rotation* r = _rotation.get()) {
        r->Init();
        r->Stop();
    }
}

void Bullet_Slime_Laser_Giant_1020::SetInfo(const Vector3& pos, const Vector3& dir, const Vector3& target,
                                            Enemy* owner, int power, float rotation, int fireIndex) {
    Bullet_Enemy_Parent::SetInfo(pos, dir, target, owner, power, rotation, fireIndex);
    // Watched where it stands (a ring hung on the muzzle already is).
    if (owner && !_bFollowParentEnemy)
        if (CoroutineManager* scheduler = CoroutineManager::_this.get())
            scheduler->StartUpdateCoroutine(IEEnemyDeadCheck(), gameObject());
}

void Bullet_Slime_Laser_Giant_1020::BulletActionPlay(const Vector3& /*point*/) { SetWarning(); }

// Stopping the movement is all that happens here; the carrier has to stay active, since the lasers
// hang on it and its delayed calls drive them.
void Bullet_Slime_Laser_Giant_1020::DisableActionWall() {
    if (Bullet_Move* m = _scrBulletMove.get()) m->StopMove();
}

void Bullet_Slime_Laser_Giant_1020::SetWarning() {
    _listLaser.clear();
    for (int i = 0; i < _iFireCount; ++i) {
        // With 8 lasers they stand 45 degrees apart, counted from world forward and not from the
        // carrier's facing.
        const float degrees = static_cast<float>(i) * 360.0f / static_cast<float>(_iFireCount);
        CreateBullet(pm::AngleAxis(degrees, pm::kUp) * pm::kForward);
    }
    battle::Trace(world(), gameObject()->name() + " raises a ring of " + std::to_string(_listLaser.size()) + " lasers");
    Invoke("Fire", _fDelay);
}

void Bullet_Slime_Laser_Giant_1020::CreateBullet(const Vector3& direction) {
    BulletManager* bullets = BulletManager::_this.get();
    Bullet_Enemy_Parent* laser = bullets ? bullets->CreateProjectile_Enemy(_bulletPref, transform()) : nullptr;
    // Without a manager, or a laser from it, the ring is built with a gap, so _listLaser can be
    // shorter than _iFireCount.
    if (!laser) return;
    // A free laser of another ring is taken over: it turns with this one.
    if (laser->transform()->parent() != transform()) laser->transform()->SetParent(transform(), true);
    laser->Init();
    laser->gameObject()->SetActive(true);
    Enemy* owner = _enemy.get();
    laser->SetInfo(transform()->position(), direction, Vector3{0, 0, 0}, owner, owner ? owner->GetAtDmg() : _iPower, 0,
                   0);
    laser->SetWarning();
    _listLaser.emplace_back(laser);
}

void Bullet_Slime_Laser_Giant_1020::Fire() {
    if (Bullet_Rotation* r = _rotation.get()) r->Play();
    for (const auto& ref : _listLaser)
        if (Bullet_Enemy_Parent* laser = ref.get()) laser->MoveStart();
    Invoke("DisableRandomLaser", kLitTime);
}

void Bullet_Slime_Laser_Giant_1020::DisableRandomLaser() {
    _listSave.clear();
    std::vector<float> weights;
    // The draw works on floats, so the list positions go in as floats and are range-checked before
    // they serve as indices again.
    for (size_t k = 0; k < _listLaser.size(); ++k) weights.push_back(static_cast<float>(k));
    for (float drawn : FunctionManager::NoOverlapChoose(weights, 3)) {
        if (drawn < 0 || drawn >= static_cast<float>(_listLaser.size())) continue;
        Bullet_Enemy_Parent* laser = _listLaser[static_cast<size_t>(drawn)].get();
        if (!laser) continue;
        // Plain deactivation leaves the parent and _listLaser as they are, so the laser keeps its
        // place in the ring for EnableAllLaser.
        laser->gameObject()->SetActive(false);
        _listSave.emplace_back(laser);
    }
    battle::Trace(world(), gameObject()->name() + " darkens " + std::to_string(_listSave.size()) + " lasers");
    Invoke("EnableAllLaser", kDarkTime);
}

// Despite the wide name, only the lasers in _listSave are relit. SetInfo is not called again, so
// they get no new direction or owner from here.
void Bullet_Slime_Laser_Giant_1020::EnableAllLaser() {
    for (const auto& ref : _listSave)
        if (Bullet_Enemy_Parent* laser = ref.get()) {
            laser->Init();
            laser->gameObject()->SetActive(true);
            laser->SetWarning();
        }
    Invoke("Fire2", _fDelay);
}

void Bullet_Slime_Laser_Giant_1020::Fire2() {
    for (const auto& ref : _listSave)
        if (Bullet_Enemy_Parent* laser = ref.get()) laser->MoveStart();
    Invoke("DisableRandomLaser", kLitTime);
}

void Bullet_Slime_Laser_Giant_1020::DisableAllLaser() {
    for (const auto& ref : _listLaser)
        if (Bullet_Enemy_Parent* laser = ref.get()) laser->DisableObj2();
    if (Bullet_Rotation* r = _rotation.get()) r->Stop();
    // CancelInvoke has to stand before the Invoke, or it would drop the restart too. It removes
    // the pending step of the cycle, which would otherwise act on lasers just disabled.
    CancelInvoke();
    Invoke("RestartAllLaser", _fDelay);
}

void Bullet_Slime_Laser_Giant_1020::RestartAllLaser() {
    if (Bullet_Rotation* r = _rotation.get()) {
        // The turning direction is carried across Init, so the new ring turns the way the old one
        // did, whatever Init sets.
        const int dir = r->RotationDir;
        r->Init();
        r->RotationDir = dir;
        r->Stop();
    }
    SetWarning();
}

}  // namespace qm
