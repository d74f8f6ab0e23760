/*
 * Each kind turns one cast into movement, hits and a final switch-off, paced in one of three ways.
 * The dash and the single shot advance in FixedUpdate while their collider or model is on, the
 * blast and the strike rely on methods registered by name, and the self buff and the beam run
 * routines on the scheduler. Kinds that hurt enemies store _iAt in FireSkill before passing a hit
 * to HitCollider. Since objects are reused, a cast also resets what the previous one left behind.
 */
#include "abilities/SkillKinds.hpp"

#include <algorithm>

#include "battle/BattleSeam.hpp"
#include "battle/CameraMovement.hpp"
#include "battle/CollisionManager.hpp"
#include "battle/EffectManager.hpp"
#include "battle/Player.hpp"
#include "enemies/Enemy.hpp"
#include "enemies/EnemyManager.hpp"
#include "enemies/Enemy_TargetColision.hpp"
#include "foundation/core/FunctionManager.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Transform.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/CapsuleCollider.hpp"
#include "platform/render/Renderer.hpp"

namespace qm {

namespace {

void Show(const platform::Ref<platform::GameObject>& go, bool show) {
    if (platform::GameObject* g = go.get()) g->SetActive(show);
}

void SkillHitEffect(const platform::Vector3& pos) {
    if (EffectManager* effects = EffectManager::_this.get()) effects->FindUnusedSkillHitEffect(pos);
}

void Shake(float power) {
    if (CameraMovement* camera = CameraMovement::_this.get()) camera->Shake(power);
}

// Drops the height, so an effect stands at y 0 whatever height the cast point had.
platform::Vector3 Ground(const platform::Vector3& p) {
    return {p.x, 0, p.z};
}

}  // namespace

// [SECTION] dash

void Skill_Charge::FireSkill(platform::Transform* trans, const platform::Vector3& dir, int32_t iAt,
                             const SkillActions& actions) {
    _iAt = iAt;
    if (platform::CapsuleCollider* col = _col.get()) {
        // The template gives a width and the capsule needs a radius: a width of 2 becomes 1.
        col->SetRadius(_vec2RangeLine.x * 0.5f);
        col->SetEnabled(true);
    }
    _fDurationTime = 0;
    _transPlayer = RefOf(trans);
    // Stored as the share of the dash done per second, so the duration must be above zero.
    _fSpeed = 1 / _fSkillDurationTime;
    if (trans && platform::math::Magnitude(dir) > 0) trans->SetForward(dir);
    _vec3Dir = dir;
    if (_actions.empty()) _actions = actions;  // the first cast's actions stay
}

void Skill_Charge::FixedUpdate() {
    platform::CapsuleCollider* col = _col.get();
    // The enabled collider doubles as the sign that a dash is running; before a cast and after the
    // end nothing moves.
    if (!col || !col->enabled()) return;
    const float step = platform::Time::fixedDeltaTime();
    _fDurationTime += step;
    if (platform::Transform* player = TransformOf(_transPlayer)) {
        // Step times _fSpeed is the share of the dash covered in this step, and y is the full
        // length. With a duration of 0.5, a length of 6 and steps of 0.02, each step moves 0.02 *
        // 2 * 6 = 0.24 units, and 25 steps cover the 6.
        player->SetPosition(player->position() + _vec3Dir * step * _fSpeed * _vec2RangeLine.y);
        transform()->SetPosition(player->position());
    }
    if (_fDurationTime >= _fSkillDurationTime) {
        // Switching the collider off makes the next FixedUpdate return early, so the end actions
        // run once per dash. The object itself stays active for one more second.
        col->SetEnabled(false);
        for (const auto& action : _actions)
            if (action) action();
        Invoke("DisableObj", 1);
    }
}

void Skill_Charge::OnTriggerEnter(platform::Collider* other) {
    if (!other || !other->CompareTag("Enemy")) return;
    HitCollider(other);
    SkillHitEffect(transform()->position());
}

// [SECTION] blast

Skill_Grenade::Skill_Grenade() {
    // FireSkill calls neither of these; registering them makes both reachable by name.
    RegisterMethod("Fire", &Skill_Grenade::Fire);
    RegisterMethod("Finish", &Skill_Grenade::Finish);
}

void Skill_Grenade::FireSkill(const platform::Vector3& pos, int32_t iAt, const SkillActions& /*actions*/) {
    _iAt = iAt;
    _vec3Pos = Ground(pos);
    transform()->SetPosition(_vec3Pos);
}

void Skill_Grenade::Fire() {
    // There is no distance test: every enemy the manager lists as enabled is hit, and the cast
    // point only decides where the object stands.
    if (const EnemyManager* enemies = EnemyManager::_this.get())
        for (Enemy* e : enemies->GetEnemyList_Enable()) HitCollider(e->GetTartgetCollider());
    PlaySound("fx_skill_granade_boom");
}

void Skill_Grenade::Finish() {
    gameObject()->SetActive(false);
}

// [SECTION] self buff

Skill_Guardian* Skill_Guardian::RunningSibling() const {
    // Buffs are found through their common parent, so a buff without a parent counts as having no
    // sibling. The search skips this object itself.
    platform::Transform* parent = transform()->parent();
    if (!parent) return nullptr;
    for (Skill_Guardian* g : parent->gameObject()->GetComponentsInChildren<Skill_Guardian>(false))
        if (g != this && g->_bBuffRunning) return g;
    return nullptr;
}

void Skill_Guardian::FireSkill(platform::Transform* trans, int32_t /*iAt*/, const SkillActions& /*actions*/) {
    // A reused object may still show effects from its last cast; the routine turns on the ones it
    // needs.
    Show(_goStartEffect, false);
    Show(_goUsingEffect, false);
    Show(_goEndEffect, false);
    StartOnScheduler(IESkillDuration(this, RefOf(trans)));
}

platform::Routine Skill_Guardian::IESkillDuration(platform::Ref<Skill_Guardian> self, TransformRef trans) {
    if (!self) co_return;
    Player* player = self->_player.get();
    float t = 0;
    // Copied so that the end of the buff takes away exactly what was added here, even if the
    // fields change while it runs.
    const float moveRate = self->_fMoveSpeedRate;
    const float attackRate = self->_fAttackSpeedRate;
    if (player) {
        player->UseAddStat_MoveSpeed(moveRate);
        player->UseAddStat_AttackSpeed(attackRate);
    }
    platform::Renderer* renderer = player ? player->_renderer.get() : nullptr;
    // A cast while another one runs takes over the remembered material: the player already
    // wears gold, which must not become the look to go back to.
    if (Skill_Guardian* other = self->RunningSibling())
        self->_matOriginal = other->_matOriginal;
    else if (renderer && !renderer->materials().empty())
        self->_matOriginal = renderer->materials().front();
    // From here on, a later cast finds this buff through RunningSibling and copies its remembered
    // material.
    self->_bBuffRunning = true;
    if (renderer && self->_matGold) {
        std::vector<std::shared_ptr<platform::Material>> mats = renderer->materials();
        if (!mats.empty()) {
            // Only the first material is swapped; the others are written back unchanged.
            mats.front() = self->_matGold;
            renderer->SetMaterials(std::move(mats));
        }
    }
    Show(self->_goStartEffect, true);
    Show(self->_goUsingEffect, true);
    while (self && t < self->_fDurationTime) {
        t += platform::Time::deltaTime();
        // Inside this statement t names the target's transform and hides the elapsed time, which
        // the line above has already advanced.
        if (platform::Transform* t = TransformOf(trans)) self->transform()->SetPosition(t->position());
        co_yield nullptr;
    }
    if (!self) co_return;
    // Fetched again because the player may have been destroyed during the waits, which would leave
    // the earlier raw pointer dangling.
    player = self->_player.get();
    if (player) {
        player->UseAddStat_MoveSpeed(-moveRate);
        player->UseAddStat_AttackSpeed(-attackRate);
    }
    Show(self->_goStartEffect, false);
    Show(self->_goUsingEffect, false);
    Show(self->_goEndEffect, true);
    // Lowered before the sibling check so that the last of several buffs finds none running. If A
    // starts at 0 and B at 3 seconds, each lasting 5, A ends at 5 and leaves the gold on; B ends
    // at 8 and restores the material it took over from A.
    self->_bBuffRunning = false;
    renderer = player ? player->_renderer.get() : nullptr;
    // The last buff to end puts the player's own look back.
    if (renderer && self->_matOriginal && !self->RunningSibling()) {
        std::vector<std::shared_ptr<platform::Material>> mats = renderer->materials();
        if (!mats.empty()) {
            mats.front() = self->_matOriginal;
            renderer->SetMaterials(std::move(mats));
        }
    }
    // Forgotten so that the next cast cannot bring back an outdated look. A sibling that took the
    // material over holds its own reference.
    self->_matOriginal.reset();
    float after = 0;
    // The end effect goes on following the target for two seconds, after the stats and the look
    // are already back.
    while (self && after < 2) {
        after += platform::Time::deltaTime();
        if (platform::Transform* t = TransformOf(trans)) self->transform()->SetPosition(t->position());
        co_yield nullptr;
    }
    if (self) Show(self->_goEndEffect, false);
}

// [SECTION] beam

void Skill_Hyper_Beam::FireSkill(const platform::Vector3& pos, const platform::Vector3& dir, int32_t iAt,
                                 const SkillActions& /*actions*/) {
    _iAt = iAt;
    // Off while the box is moved and turned, so contacts begin only when the routine enables it in
    // its final place.
    if (platform::BoxCollider* col = _col.get()) col->SetEnabled(false);
    transform()->SetPosition(Ground(pos));
    if (platform::math::Magnitude(dir) > 0) transform()->SetForward(dir);
    Shake(0.21f);
    StartOnScheduler(IEDisableCol(this));
}

// The collider is on from the routine's first step until it is resumed, which keeps the damage to
// a short pulse rather than the beam's whole visible time.
platform::Routine Skill_Hyper_Beam::IEDisableCol(platform::Ref<Skill_Hyper_Beam> self) {
    if (self && self->_col) self->_col->SetEnabled(true);
    co_yield nullptr;
    if (self && self->_col) self->_col->SetEnabled(false);
}

void Skill_Hyper_Beam::OnTriggerEnter(platform::Collider* other) {
    if (!other || !other->CompareTag("Enemy")) return;
    // The collider's object carries a relay that leads to the enemy. One that is not visible on
    // camera takes no hit, even inside the box.
    const Enemy_TargetColision* relay = other->gameObject()->GetComponent<Enemy_TargetColision>();
    const Enemy* enemy = relay ? relay->GetEnemy() : nullptr;
    if (enemy && enemy->_bVisibleOnCamera) HitCollider(other);
}

// [SECTION] strike

Skill_Orbital_Laser::Skill_Orbital_Laser() {
    RegisterMethod("FireSkillFinish", &Skill_Orbital_Laser::FireSkillFinish);
}

void Skill_Orbital_Laser::FireSkill(const platform::Vector3& pos, int32_t iAt,
                                    const SkillActions& /*actions*/) {
    // Stays zero when nobody is inside the circle.
    _iAt = 0;
    std::vector<Enemy*> inside;
    if (const CollisionManager* rules = CollisionManager::_this.get())
        inside = rules->CollisionCircleToEnemyList(pos, _vec2RangeLine.x);
    if (!inside.empty()) {
        const int count = static_cast<int>(inside.size());
        // The attack is shared out by integer division, so the remainder is dropped: 100 among 3
        // enemies is 33 each.
        _iAt = iAt / count;
        // Asks for as many picks as there are enemies, all with equal weight. The picks come back
        // as floats, hence the cast and the bounds check before indexing.
        const std::vector<float> order =
            FunctionManager::NoOverlapChoose(std::vector<float>(inside.size(), 1.0f), count);
        for (float index : order) {
            const auto i = static_cast<std::size_t>(index);
            if (i < inside.size()) HitCollider(inside[i]->GetTartgetCollider());
        }
    }
    // The laser object is created on the first cast that needs it and reused afterwards.
    if (!_goLaser && !_laserPref.empty()) {
        _goLaser = world().Instantiate(_laserPref, transform());
    }
    if (platform::GameObject* laser = _goLaser.get()) {
        laser->transform()->SetPosition(Ground(pos));
        laser->SetActive(true);
    }
    Invoke("FireSkillFinish", 5);
}

void Skill_Orbital_Laser::FireSkillFinish() {
    gameObject()->SetActive(false);
}

// [SECTION] single shot

void Skill_PowerShot::FireSkill(const platform::Vector3& pos, const platform::Vector3& dir, int32_t iAt,
                                const SkillActions& /*actions*/) {
    if (platform::CapsuleCollider* col = _col.get()) {
        col->SetRadius(_vec2RangeLine.x * 0.5f);
        col->SetEnabled(true);
    }
    Show(_goEffect, true);
    Show(_goModel, true);
    _iAt = iAt;
    // The remaining reach is refilled at each cast, since FixedUpdate uses it up.
    _fStopDis = _vec2RangeLine.y;
    _vec3Dir = dir;
    transform()->SetPosition(pos);
    if (platform::math::Magnitude(dir) > 0) transform()->SetForward(dir);
}

void Skill_PowerShot::FixedUpdate() {
    // The visible model marks a shot in flight. EndFlight hides it, which stops the movement while
    // the object stays active for its lingering effect.
    if (!_goModel || !_goModel->activeSelf()) return;
    const float step = platform::Time::fixedDeltaTime();
    if (_vec2RangeLine.y > 0) {
        // Tested before the step is paid for, so the shot can overshoot by less than one step.
        // With a reach of 1 and steps of 0.4, the rest goes 0.6, 0.2, -0.2: three moves cover 1.2
        // units and the fourth call switches the object off. A reach of zero or less skips the
        // limit.
        if (_fStopDis <= 0) {
            gameObject()->SetActive(false);
            return;
        }
        _fStopDis -= _fSkillSpeed * step;
    }
    transform()->SetPosition(transform()->position() + _vec3Dir * _fSkillSpeed * step);
}

void Skill_PowerShot::EndFlight() {
    if (platform::CapsuleCollider* col = _col.get()) col->SetEnabled(false);
    Show(_goModel, false);
    StartOnScheduler(IEDisable(this));
}

void Skill_PowerShot::OnTriggerEnter(platform::Collider* other) {
    // Since EndFlight hides the model, further contacts after the first enemy or wall are ignored,
    // and one shot damages at most one enemy.
    if (!other || !_goModel || !_goModel->activeSelf()) return;
    if (other->CompareTag("Enemy")) {
        HitCollider(other);
        SkillHitEffect(transform()->position());
        EndFlight();
    } else if (other->CompareTag("wall")) {
        EndFlight();
    }
}

// The skill's duration is counted from the impact, not from the cast, and gives the effect time to
// fade before the object is switched off. A duration of zero switches it off at once.
platform::Routine Skill_PowerShot::IEDisable(platform::Ref<Skill_PowerShot> self) {
    float t = 0;
    while (self && t < self->_fSkillDurationTime) {
        t += platform::Time::deltaTime();
        co_yield nullptr;
    }
    if (!self) co_return;
    Show(self->_goEffect, false);
    self->gameObject()->SetActive(false);
}

}  // namespace qm
