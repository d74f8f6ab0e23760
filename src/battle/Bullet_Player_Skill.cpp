/*
 * Prepares four kinds of skill projectile and runs the timed ones as routines. Each
 * SetPlayerBulletData override sets up one shot. Play, or for the soldier Disable, then starts the
 * timed part through Run. The routines are static and hold a Ref to their projectile, which they
 * test again after each yield because the object can go away in between. For the soldier,
 * DisableObj must come before Disable, since it sets the delay that Disable uses.
 */
#include "battle/Bullet_Player_Skill.hpp"

#include <cmath>

#include "battle/CameraMovement.hpp"
#include "foundation/core/CoroutineManager.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Transform.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/SphereCollider.hpp"
#include "platform/render/Renderer.hpp"

namespace qm {

namespace {

// Without a CoroutineManager the routine is dropped and nothing after the call happens.
void Run(platform::Routine r, platform::GameObject* owner) {
    if (CoroutineManager* co = CoroutineManager::_this.get()) co->StartUpdateCoroutine(std::move(r), owner);
}

}  // namespace

// [SECTION] fighter

void Bullet_Player_Skill_Fighter::SetPlayerBulletData(const std::shared_ptr<PlayerBulletData>& data) {
    // The parent's setup is not called here, unlike for the musician and the soldier.
    _playerBulletData = data;
    transform()->SetLocalScale(platform::Vector3(_fDummyRange));
}

void Bullet_Player_Skill_Fighter::Play() {
    Run(IEOpen(this), gameObject());
}

platform::Routine Bullet_Player_Skill_Fighter::IEOpen(platform::Ref<Bullet_Player_Skill_Fighter> self) {
    if (self && self->_col) self->_col->SetEnabled(true);
    // The collider stays on across this yield, so the physics step gets a chance to see it before
    // it goes off again.
    co_yield nullptr;
    if (self && self->_col) self->_col->SetEnabled(false);
}

// [SECTION] musician

void Bullet_Player_Skill_Musician::SetPlayerBulletData(const std::shared_ptr<PlayerBulletData>& data) {
    Bullet_Player_Parent::SetPlayerBulletData(data);
    // The index has to stay within 0 to 4, because it also selects from the five entries of
    // _arrDamagePercent.
    _iShape = world().random().Range(0, 5);
    for (size_t i = 0; i < _arrShape.size(); ++i)
        if (platform::GameObject* s = _arrShape[i].get()) s->SetActive(static_cast<int32_t>(i) == _iShape);
    // The attack is rewritten in place, so this must run once per shot's data. The cast cuts the
    // fraction: attack 25 with shape 2 gives 25 * 0.5 = 12.5, stored as 12.
    if (_playerBulletData)
        _playerBulletData->_iAttack = static_cast<int32_t>(static_cast<float>(_playerBulletData->_iAttack) *
                                                           _arrDamagePercent[static_cast<size_t>(_iShape)]);
}

void Bullet_Player_Skill_Musician::Play() {
    // IEMove leaves the object enlarged, so a replay has to start from size 1 again.
    transform()->SetLocalScale({1, 1, 1});
    Run(IEMove(this), gameObject());
}

// Contact with any collider ends the wave; there is no tag test as in the police bullet.
void Bullet_Player_Skill_Musician::OnTriggerEnter(platform::Collider* /*other*/) {
    gameObject()->SetActive(false);
}

platform::Routine Bullet_Player_Skill_Musician::IEMove(platform::Ref<Bullet_Player_Skill_Musician> self) {
    float t = 0;
    float remaining = self ? self->_fDistance : 0.0f;
    bool first = true;
    while (self) {
        // The first pass moves nothing, so the wave is seen for one frame at its starting place.
        if (!first) {
            const float dt = platform::Time::deltaTime();
            platform::Transform* tr = self->transform();
            tr->SetLocalScale(tr->localScale() + platform::Vector3(0.2f * dt));
            const float step = dt * self->_fBulletSpeed;
            // t adds up distance, not time, so one full swing takes about 6.28 units of travel
            // whatever the speed.
            t += step;
            tr->SetPosition(tr->position() + tr->forward() * step);
            remaining -= step;
            // The sideways step is not multiplied by dt, so without this test the wave would keep
            // drifting at time scale 0.
            const float s = platform::Time::timeScale() > 0 ? std::sin(t) : 0.0f;
            tr->SetPosition(tr->position() + tr->right() * s * self->_fBulletLength);
        }
        first = false;
        // Only forward travel counts. With speed 5 and distance 8 the wave lives 1.6 seconds and
        // grows to about 1.32.
        if (remaining <= 0) {
            self->gameObject()->SetActive(false);
            co_return;
        }
        co_yield nullptr;
    }
}

// [SECTION] police

void Bullet_Player_Skill_Police::SetPlayerBulletData(const std::shared_ptr<PlayerBulletData>& data) {
    _playerBulletData = data;
    _fTotalMoveDistance = _fDistance;
}

void Bullet_Player_Skill_Police::OnTriggerEnter(platform::Collider* other) {
    if (!other) return;
    if (other->gameObject()->CompareTag("Enemy")) {
        // A penetrating bullet passes through enemies but still ends at a wall; other tags are
        // ignored.
        if (!_bPenetration) gameObject()->SetActive(false);
    } else if (other->gameObject()->CompareTag("wall")) {
        gameObject()->SetActive(false);
    }
}

bool Bullet_Player_Skill_Police::DistanceCheck(const platform::Vector3& pos, const platform::Vector3& target,
                                               float fStopDistance) {
    // The comparison is strict: at exactly the stop distance the result is false.
    return glm::length(pos - target) < fStopDistance;
}

// [SECTION] soldier

Bullet_Player_Skill_Soldier::Bullet_Player_Skill_Soldier() {
    // Disable finds the method by this name, so both strings must match.
    RegisterMethod("InvokeAction", &Bullet_Player_Skill_Soldier::InvokeAction);
}

void Bullet_Player_Skill_Soldier::SetPlayerBulletData(const std::shared_ptr<PlayerBulletData>& data) {
    Bullet_Player_Parent::SetPlayerBulletData(data);
    if (auto* c = _col.get()) c->SetRadius(_fRange);
    if (auto* fx = _goEffect.get()) fx->transform()->SetLocalScale(platform::Vector3(_fRange));
}

// Sets the waiting phase: marker mesh visible, blast effect and collider off. InvokeAction
// reverses all three.
void Bullet_Player_Skill_Soldier::DisableObj() {
    if (auto* c = _col.get()) c->SetEnabled(false);
    if (auto* m = _mesh.get()) m->SetEnabled(true);
    if (auto* fx = _goEffect.get()) fx->SetActive(false);
    _fDisableTime = _fTime;
}

void Bullet_Player_Skill_Soldier::Disable() {
    Invoke("InvokeAction", _fDisableTime);
}

void Bullet_Player_Skill_Soldier::InvokeAction() {
    if (auto* c = _col.get()) c->SetEnabled(true);
    if (auto* m = _mesh.get()) m->SetEnabled(false);
    if (auto* fx = _goEffect.get()) fx->SetActive(true);
    if (CameraMovement* cam = CameraMovement::_this.get()) cam->Shake(0.21f);
    Run(IEBlast(this), gameObject());
}

platform::Routine Bullet_Player_Skill_Soldier::IEBlast(platform::Ref<Bullet_Player_Skill_Soldier> self) {
    float timer = 2;
    bool first = true;
    while (self) {
        if (!first) {
            timer -= platform::Time::deltaTime();
            // InvokeAction switched the collider on; it goes off at the first resume, so the blast
            // hits only briefly while the effect plays on.
            if (auto* c = self->_col.get()) c->SetEnabled(false);
        }
        first = false;
        platform::GameObject* fx = self->_goEffect.get();
        // Both conditions must hold: an effect that ends after 1 second still waits for the 2
        // seconds, and one that lasts 3 seconds keeps the object until then.
        if ((!fx || !fx->activeSelf()) && timer <= 0) {
            self->gameObject()->SetActive(false);
            co_return;
        }
        co_yield nullptr;
    }
}

}  // namespace qm
