/*
 * Flies three kinds of player shot and decides what ends them. The straight bullet and the sniper
 * shot start a lifetime timer when activated, move in FixedUpdate and react to walls and enemies
 * in their trigger callbacks. The shotgun object does not fly itself: it activates and aims its
 * pellets when it receives its record, then switches itself off once they have ended. Ending a
 * shot means deactivating its object, and OnDisable then stops the timer and leaves the hit group,
 * so the instance can be launched again.
 */
#include "battle/Bullet_Player.hpp"

#include <cmath>

#include "abilities/RelicManager.hpp"
#include "battle/EpicOptionManager.hpp"
#include "enemies/Enemy_TargetColision.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/Transform.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/Collider.hpp"

namespace qm {

namespace {

bool IsWall(platform::Collider* other) {
    return other && other->gameObject()->CompareTag("wall");
}
bool IsEnemy(platform::Collider* other) {
    return other && other->gameObject()->CompareTag("Enemy");
}

}  // namespace

// [SECTION] straight bullet

Bullet_Player::Bullet_Player() {
    // Invoke and CancelInvoke find the method by this string, so the name has to match in each
    // place.
    RegisterMethod("DisableTime", &Bullet_Player::DisableTime);
}

void Bullet_Player::OnEnable() {
    if (_bDeadTime) return;
    _bDeadTime = true;
    Invoke("DisableTime", kLifeTime);
}

void Bullet_Player::OnDisable() {
    // A timer left running from this flight could cut short the next flight of a reused bullet.
    if (_bDeadTime) CancelInvoke("DisableTime");
    _bDeadTime = false;
    DisableObj();
}

void Bullet_Player::DisableTime() {
    gameObject()->SetActive(false);
    _bDeadTime = false;
}

void Bullet_Player::FixedUpdate() {
    if (MoveStep(platform::Time::fixedDeltaTime())) gameObject()->SetActive(false);
}

void Bullet_Player::OnTriggerEnter(platform::Collider* other) {
    // Several contacts can arrive in one physics step; once the first has ended the bullet, the
    // rest must not count.
    if (!gameObject()->activeInHierarchy()) return;
    if (IsEnemy(other)) {
        // HitEnemy returns false for a collider that carries the tag but is no hit collider, and
        // the bullet then flies on.
        if (HitEnemy(other, false)) gameObject()->SetActive(false);
    } else if (IsWall(other)) {
        gameObject()->SetActive(false);
        WallHitEffect();
    }
}

// [SECTION] shotgun group

Bullet_Player_Shotgun::Bullet_Player_Shotgun() {
    RegisterMethod("DisableCheck", &Bullet_Player_Shotgun::DisableCheck);
}

void Bullet_Player_Shotgun::SetPlayerBulletData(const std::shared_ptr<PlayerBulletData>& data) {
    Bullet_Player_Parent::SetPlayerBulletData(data);
    if (!_community) _community = std::make_shared<Community>();
    const float random = RelicManager::_this ? RelicManager::_this->_normalStat._fFireRandomAngle : 0.0f;
    const int n = static_cast<int>(_listProjectile.size());
    for (int i = 0; i < n; ++i) {
        Bullet_Player* pellet = _listProjectile[i].get();
        if (!pellet) continue;
        pellet->gameObject()->SetActive(true);
        pellet->SetPlayerBulletData(_playerBulletData);
        pellet->Init();
        pellet->SetPosition(transform()->position());
        // The group's flag was set for this launch before its record (see Player_Fire), so
        // extra-shot pellets never fill the gauge and main pellets always may.
        pellet->_bAddBullet = _bAddBullet;
        // With the default 10 degrees, indices 0 to 4 give -20, -10, 0, 10 and 20, so the pellet
        // at index 2 flies straight ahead. The fan is centred for five pellets; another count
        // shifts it to one side.
        float angle = _fAngle * static_cast<float>(i) - 2 * _fAngle;
        // Drawn separately for each pellet, so the spacing within the fan varies as well.
        if (random > 0) angle += world().random().Range(-random, random);
        const platform::Vector3 up = transform()->up();
        const platform::Vector3 dir = glm::angleAxis(glm::radians(angle), up) * transform()->forward();
        pellet->SetRotationForDir(dir);
        // A pellet leaves the group when it is disabled and has to join again at each launch. When
        // the last one leaves, the group resets its flags, so the next volley starts with an
        // unused group.
        _community->AddChild(pellet);
        pellet->SetCommunity(_community);
    }
}

void Bullet_Player_Shotgun::Update() {
    for (const auto& p : _listProjectile)
        if (p && p->gameObject()->activeSelf()) return;
    gameObject()->SetActive(false);
}

void Bullet_Player_Shotgun::DisableCheck() {
    for (const auto& p : _listProjectile)
        if (p && p->gameObject()->activeSelf()) {
            Invoke("DisableCheck", 0.01f);
            return;
        }
    gameObject()->SetActive(false);
}

// [SECTION] sniper shot

Bullet_Player_Sniper::Bullet_Player_Sniper() {
    RegisterMethod("DisableTime", &Bullet_Player_Sniper::DisableTime);
}

void Bullet_Player_Sniper::Init() {
    Bullet_Player_Parent::Init();
    if (!_community) _community = std::make_shared<Community>();
}

void Bullet_Player_Sniper::SetPlayerBulletData(const std::shared_ptr<PlayerBulletData>& data) {
    Bullet_Player_Parent::SetPlayerBulletData(data);
    // A reused shot must start at full attack, so the count and the summed loss go back to zero
    // with each new record.
    _iPenetrateCountTmp = 0;
    _fDmgDegreePercentSum = 0;
}

void Bullet_Player_Sniper::OnEnable() {
    if (_bDeadTime) return;
    _bDeadTime = true;
    Invoke("DisableTime", Bullet_Player::kLifeTime);
}

void Bullet_Player_Sniper::OnDisable() {
    if (_bDeadTime) CancelInvoke("DisableTime");
    _bDeadTime = false;
    DisableObj();
}

void Bullet_Player_Sniper::DisableTime() {
    gameObject()->SetActive(false);
    _bDeadTime = false;
}

void Bullet_Player_Sniper::FixedUpdate() {
    if (MoveStep(platform::Time::fixedDeltaTime())) gameObject()->SetActive(false);
}

void Bullet_Player_Sniper::OnTriggerEnter(platform::Collider* other) {
    if (!gameObject()->activeInHierarchy()) return;
    if (IsWall(other)) {
        gameObject()->SetActive(false);
        WallHitEffect();
        return;
    }
    if (!IsEnemy(other) || !other->GetComponent<Enemy_TargetColision>()) return;
    const int n = _iPenetrateCountTmp;
    // The sum is the share of attack lost. At 0.5 the terms are 0, 0.5 and 0.25, so the sums are
    // 0, 0.5 and 0.75, and an attack of 100 hits for 100, 50 and then 25 if the limit allows a
    // third enemy. The first hit needs its own case because a power of zero is 1, which would take
    // away the whole attack.
    const float term = n <= 0 ? 0.0f : std::pow(_fDmgDegreePercent, static_cast<float>(n));
    _fDmgDegreePercentSum += term;
    // Has to come before HitEnemy, which hands this projectile with its current bonus to the
    // damage rules.
    AddPlayerBulletAtkRatio(-_fDmgDegreePercentSum);
    HitEnemy(other, true);
    ++_iPenetrateCountTmp;
    // Compared after the hit is counted, so a limit of 2 lets the second enemy be hit and then
    // ends the shot.
    const int32_t limit = EpicOptionManager::_this ? EpicOptionManager::_this->SniperPenetrateCount() : 2;
    if (_iPenetrateCountTmp == limit) gameObject()->SetActive(false);
}

}  // namespace qm
