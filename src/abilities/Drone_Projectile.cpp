/*
 * Drone shots move, time themselves and report what they touch. A drone sets damage, speed or
 * duration first and then calls Fire, which resets what the last use left behind; trigger events,
 * timers or coroutines do the rest until the object is hidden, which frees a pooled shot for
 * reuse. Flame and beam run their loops on the shared CoroutineManager and hold the projectile by
 * reference, so a loop ends when the projectile is gone. The mine passes its damage on to a
 * separate blast object, which does the hitting.
 */
#include "abilities/Drone_Projectile.hpp"

#include <algorithm>

#include "battle/CollisionManager.hpp"
#include "battle/EffectManager.hpp"
#include "enemies/Enemy.hpp"
#include "foundation/audio/AudioManager.hpp"
#include "foundation/core/CoroutineManager.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Transform.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Physics.hpp"

namespace qm {

namespace {

// A collider counts only if it exists, is switched on and its object is active along with its
// parents.
bool Enabled(const platform::Collider* c) {
    return c && c->enabled() && c->gameObject()->activeInHierarchy();
}

}  // namespace

void Drone_Projectile::SetTargetEnemy(Enemy* enemy) {
    _targetEnemy = enemy;
}

void Drone_Projectile::Hit(platform::Collider* col) {
    if (CollisionManager* rules = CollisionManager::_this.get()) rules->CollisionDroneToEnemy(this, col);
}

void Drone_Projectile::Hit(Enemy* enemy) {
    if (CollisionManager* rules = CollisionManager::_this.get()) rules->CollisionDroneToEnemy(this, enemy);
}

void Drone_Projectile::WallEffect() {
    if (EffectManager* effects = EffectManager::_this.get())
        effects->FindUnusedEffect(effects->_goPlayerProjectileColisionWall, transform()->position());
}

// [SECTION] flame

Drone_Projectile_Fire::Drone_Projectile_Fire() {
    // Invoke refers to these methods by string, so the names here must match those in the Invoke
    // calls below.
    RegisterMethod("DisableObj", &Drone_Projectile_Fire::DisableObj);
    RegisterMethod("DisableObj2", &Drone_Projectile_Fire::DisableObj2);
}

void Drone_Projectile_Fire::Fire(const platform::Vector3& pos, const platform::Vector3& target) {
    // DisableObj switched the collider off at the end of the last use.
    if (platform::Collider* col = _col.get()) col->SetEnabled(true);
    // The flame turns level, at the height of pos. The position itself is not changed here; pos
    // supplies just that height.
    const platform::Vector3 look{target.x, pos.y, target.z};
    if (platform::math::Distance(look, transform()->position()) > 0) transform()->LookAt(look);
    Invoke("DisableObj", DurationTime());
}

// Shutdown has two stages. With the collider off, burn routines end at their next tick, at the
// default interval about 0.2 s away and so ahead of the hide 0.5 s later.
void Drone_Projectile_Fire::DisableObj() {
    if (platform::Collider* col = _col.get()) col->SetEnabled(false);
    Invoke("DisableObj2", 0.5f);
}

void Drone_Projectile_Fire::DisableObj2() {
    _listEnemy.clear();
    Hide();
}

bool Drone_Projectile_Fire::Burning(const platform::Collider* col) const {
    return std::any_of(_listEnemy.begin(), _listEnemy.end(), [col](const auto& r) { return r.get() == col; });
}

void Drone_Projectile_Fire::Forget(const platform::Collider* col) {
    // Dead references go too, so a call with null still cleans up after a destroyed enemy.
    std::erase_if(_listEnemy, [col](const auto& r) { return !r || r.get() == col; });
}

void Drone_Projectile_Fire::OnTriggerEnter(platform::Collider* other) {
    // A collider already listed gets no second burn routine, which would double its damage.
    if (!other || !other->CompareTag("Enemy") || Burning(other)) return;
    if (CoroutineManager* scheduler = CoroutineManager::_this.get())
        scheduler->StartUpdateCoroutine(IEBurn(this, platform::Ref<platform::Collider>(other)), gameObject());
}

// Leaving just takes the collider off the list; its routine notices at the next tick and ends.
void Drone_Projectile_Fire::OnTriggerExit(platform::Collider* other) {
    if (other && other->CompareTag("Enemy")) Forget(other);
}

// One routine serves one collider. It is static and takes references, because both the flame and
// the enemy may be destroyed between two frames; self is tested again after each yield.
platform::Routine Drone_Projectile_Fire::IEBurn(platform::Ref<Drone_Projectile_Fire> self,
                                                platform::Ref<platform::Collider> col) {
    if (!self) co_return;
    self->_listEnemy.push_back(col);
    // Starting with a full interval makes the first hit land on the first pass instead of one
    // interval later.
    float timer = self->_fInterval;
    while (self) {
        timer += platform::Time::deltaTime();
        if (timer < self->_fInterval) {
            co_yield nullptr;
            continue;
        }
        // The excess is dropped, not carried over. With interval 0.2 and frames of 0.06 s the
        // timer reads 0.06, 0.12, 0.18, 0.24, so a hit falls on every fourth frame, 0.24 s apart.
        timer = 0;
        platform::Collider* target = col.get();
        if (Enabled(self->_col.get()) && Enabled(target) && self->Burning(target)) {
            self->Hit(target);
            co_yield nullptr;
        } else {
            self->Forget(target);
            co_return;
        }
    }
}

// [SECTION] beam

void Drone_Projectile_Laser::Fire(const platform::Vector3& pos) {
    if (CoroutineManager* scheduler = CoroutineManager::_this.get())
        scheduler->StartUpdateCoroutine(IELaser(this, pos), gameObject());
}

// The origin is copied once at firing, while the direction is read anew each frame, so the beam
// can turn but its start stays put. Hiding the object ends the loop.
platform::Routine Drone_Projectile_Laser::IELaser(platform::Ref<Drone_Projectile_Laser> self,
                                                  platform::Vector3 pos) {
    while (self && self->gameObject()->activeInHierarchy()) {
        const platform::Transform* aim = TransformOf(self->_transLaserRotation);
        const platform::Vector3 dir = aim ? aim->forward() : self->transform()->forward();
        platform::RaycastHit hit;
        // Without a hit within 30 units the stick and end keep their last size and place.
        if (platform::Physics::Raycast(pos, dir, hit, 30, self->_layer)) {
            if (platform::Transform* stick = TransformOf(self->_transLaserStick)) {
                // The hit distance becomes the stick's z scale: a hit at 7.5 gives scale 7.5, and
                // the end piece is set 7.5 units along the stick.
                stick->SetLocalScale({1, 1, hit.distance});
                if (platform::Transform* end = TransformOf(self->_transLaserEnd))
                    end->SetPosition(pos + stick->forward() * hit.distance);
            }
        }
        co_yield nullptr;
    }
}

// Damage comes on entering the beam, not per frame spent inside it.
void Drone_Projectile_Laser::OnTriggerEnter(platform::Collider* other) {
    if (other && other->CompareTag("Enemy")) Hit(other);
}

// [SECTION] mine and blast

Drone_Projectile_Mine::Drone_Projectile_Mine() {
    RegisterMethod("Bomb", &Drone_Projectile_Mine::Bomb);
    RegisterMethod("DisableObj", &Drone_Projectile_Mine::DisableObj);
}

// Undoes what Bomb did in an earlier use: flag, collider, shape and blast. The mine is put at
// height 0 whatever the drone's height, then the fuse starts.
void Drone_Projectile_Mine::Fire(const platform::Vector3& pos) {
    _bBomb = false;
    if (platform::Collider* col = _col.get()) col->SetEnabled(true);
    if (platform::GameObject* shape = _goShape.get()) shape->SetActive(true);
    if (Drone_Projectile* blast = _mineChild.get()) blast->gameObject()->SetActive(false);
    transform()->SetPosition({pos.x, 0, pos.z});
    Invoke("Bomb", _fAutoDisableTime);
}

void Drone_Projectile_Mine::OnTriggerEnter(platform::Collider* other) {
    if (other && other->CompareTag("Enemy")) Bomb();
}

// Both enemy contact and the fuse lead here, and _bBomb lets just the first through. The blast
// gets the damage before it fires, since its own trigger reports the hits.
void Drone_Projectile_Mine::Bomb() {
    if (_bBomb) return;
    if (Drone_Projectile* blast = _mineChild.get()) {
        blast->gameObject()->SetActive(true);
        blast->BulletDmg(BulletDmg());
        blast->Fire(transform()->position());
    }
    if (platform::Collider* col = _col.get()) col->SetEnabled(false);
    if (platform::GameObject* shape = _goShape.get()) shape->SetActive(false);
    _bBomb = true;
    // This drops the fuse still pending after a contact. It must come before the next Invoke, or
    // it would cancel the hide as well. During those 2 s the mine stays active, so the drone's
    // pool does not reuse it.
    CancelInvoke();
    Invoke("DisableObj", 2);
}

void Drone_Projectile_Mine_Child::Fire(const platform::Vector3& pos) {
    StartCoroutine(IEBlast(this));
    if (!_sound.empty())
        if (AudioManager* audio = AudioManager::_this.get()) audio->PlaySFX3D(_sound, pos);
}

// The collider is on for one yield, so an enemy is hit by entering it in that time. The reference
// is tested again afterwards because the blast may be destroyed in between.
platform::Routine Drone_Projectile_Mine_Child::IEBlast(platform::Ref<Drone_Projectile_Mine_Child> self) {
    if (self && self->_col) self->_col->SetEnabled(true);
    co_yield nullptr;
    if (self && self->_col) self->_col->SetEnabled(false);
}

void Drone_Projectile_Mine_Child::OnTriggerEnter(platform::Collider* other) {
    if (other && other->CompareTag("Enemy")) Hit(other);
}

// [SECTION] revolving and sniper shots

void Drone_Projectile_Revolver::Fire(const platform::Vector3& pos, const platform::Vector3& target) {
    // A reused shot still carries the time of its last flight, which would cut this one short.
    _fTime = 0;
    transform()->SetPosition(pos);
    if (platform::math::Distance(pos, target) > 0) transform()->LookAt(target);
}

void Drone_Projectile_Revolver::FixedUpdate() {
    const float step = platform::Time::fixedDeltaTime();
    // With a fixed step of 0.02 s this is about 150 steps, so a shot at speed 10 covers roughly 30
    // units before it hides.
    if (_fTime >= 3) {
        _fTime = 0;
        Hide();
        return;
    }
    _fTime += step;
    transform()->SetPosition(transform()->position() + transform()->forward() * step * BulletSpeed());
}

void Drone_Projectile_Revolver::OnTriggerEnter(platform::Collider* other) {
    // Once hidden, the shot ignores further contacts, so touching two enemies in the same step
    // damages one.
    if (!other || !gameObject()->activeInHierarchy()) return;
    if (other->CompareTag("Enemy")) {
        Hit(other);
        Hide();
    } else {
        Hide();
        WallEffect();
    }
}

void Drone_Projectile_Sniper::Fire(const platform::Vector3& pos, const platform::Vector3& target) {
    transform()->SetPosition(pos);
    if (platform::math::Distance(pos, target) > 0) transform()->LookAt(target);
    // Flight time is distance over speed: 12 units at speed 20 take 0.6 s. The speed must
    // therefore be set before Fire. The zero fallback avoids a division by zero and ends the
    // flight almost at once.
    _fTime = BulletSpeed() > 0 ? platform::math::Distance(pos, target) / BulletSpeed() : 0.0f;
}

void Drone_Projectile_Sniper::FixedUpdate() {
    const float step = platform::Time::fixedDeltaTime();
    // When time is up the stored target takes the hit wherever it now stands, even if it has moved
    // away from the point aimed at.
    if (_fTime < 0) {
        Hit(_targetEnemy.get());
        Hide();
        return;
    }
    _fTime -= step;
    transform()->SetPosition(transform()->position() + transform()->forward() * step * BulletSpeed());
}

void Drone_Projectile_Sniper::OnTriggerEnter(platform::Collider* other) {
    if (!other || !gameObject()->activeInHierarchy()) return;
    if (other->CompareTag("Enemy")) {
        Hit(other);
        // Contacts with other tags are ignored and the shot flies on, unlike the revolving shot,
        // which ends at them.
        Hide();
    } else if (other->CompareTag("wall")) {
        Hide();
        WallEffect();
    }
}

}  // namespace qm
