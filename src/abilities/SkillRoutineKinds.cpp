/*
 * Carries out skills that go on after the cast: a decoy, a volley of waves, a turret and a thrown
 * grenade. FireSkill resets a reused object and stores or passes on the damage; then coroutines,
 * animation callbacks or delayed calls by name lead it through its phases. The last phase
 * deactivates the object, which makes it free for another cast. Anything changed during a run must
 * therefore be reset at the next cast, while original scales and callbacks are captured only once.
 */
#include "abilities/SkillRoutineKinds.hpp"

#include <cmath>

#include "battle/CameraMovement.hpp"
#include "battle/CollisionManager.hpp"
#include "battle/EffectManager.hpp"
#include "battle/GameManager.hpp"
#include "battle/Player.hpp"
#include "battle/PlayerManager.hpp"
#include "enemies/Enemy.hpp"
#include "enemies/EnemyManager.hpp"
#include "enemies/Enemy_TargetColision.hpp"
#include "enemy_projectiles/Bullet_Action_Collision_Disable.hpp"
#include "foundation/core/FunctionManager.hpp"
#include "foundation/ui/AnimationFunction.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/Transform.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Layers.hpp"

namespace qm {

namespace {

// An empty ref is skipped, so a prefab may leave out a visual part.
void Show(const platform::Ref<platform::GameObject>& go, bool show) {
    if (platform::GameObject* g = go.get()) g->SetActive(show);
}

void Shake(float power) {
    if (CameraMovement* camera = CameraMovement::_this.get()) camera->Shake(power);
}

// Without a game manager the point is used unchanged.
platform::Vector3 Navigable(const platform::Vector3& p) {
    GameManager* game = GameManager::_this.get();
    return game ? game->FindEnablePosition(p) : p;
}

// An enemy without a target collider counts as a point of radius 0.
float HitRadius(const Enemy* e) {
    const Enemy_TargetColision* t = e ? e->_scrEnemyTargetColision.get() : nullptr;
    return t ? t->GetTargetColliderRadius() : 0.0f;
}

// Unlike HitRadius, this needs a non-null enemy.
platform::Vector3 HitCentre(const Enemy* e) {
    const Enemy_TargetColision* t = e->_scrEnemyTargetColision.get();
    return t ? t->transform()->position() : e->transform()->position();
}

}  // namespace

// [SECTION] decoy

void Skill_Dummy::FireSkill(const platform::Vector3& pos, int32_t iAt, const SkillActions& /*actions*/) {
    if (!_wait1) _wait1 = platform::WaitForSeconds{_fEffectTime};
    if (_fEffectTime == 0) _fEffectTime = 0.8f;
    _iAt = iAt;
    Show(_goModel, true);
    Show(_goModel2, false);
    Show(_goEffect, false);
    if (platform::GameObject* e = _goEffect.get()) {
        // The zero vector means that the original scale is not yet known. Scaling from the
        // remembered value keeps reuse stable: with an original of 1 and a range of 3, each cast
        // gives 3, where scaling the current value would give 3, then 9.
        if (_vec3OriScale == platform::Vector3(0, 0, 0)) _vec3OriScale = e->transform()->localScale();
        e->transform()->SetLocalScale(_vec3OriScale * _vec2RangeLine.x);
    }
    if (platform::GameObject* e = _goEffect2.get()) {
        if (_vec3OriScale2 == platform::Vector3(0, 0, 0)) _vec3OriScale2 = e->transform()->localScale();
        e->transform()->SetLocalScale(_vec3OriScale2 * _vec2RangeLine.x);
    }
    const platform::Vector3 centre{pos.x, 0, pos.z};
    // The body may be moved to a reachable spot, while the lure circle keeps the chosen centre;
    // the later blast is centred on the body.
    transform()->SetPosition(Navigable(centre));
    // The last argument is the moment of the model change: 5 seconds with an effect time of 0.8
    // changes it after 4.2.
    StartCoroutine(
        IEDummy(centre, _vec2RangeLine.x, _fSkillDurationTime, _fSkillDurationTime - _fEffectTime));
}

void Skill_Dummy::ReleaseEnemies() {
    const EnemyManager* enemies = EnemyManager::_this.get();
    const PlayerManager* players = PlayerManager::_this.get();
    const Player* player = players ? players->GetPlayer() : nullptr;
    platform::Transform* back = player ? player->GetTargetingTrans() : nullptr;
    if (!enemies) return;
    // Only enemies still aimed at this decoy are handed back; one that has changed its target
    // since keeps it. Without a player they are left with no target.
    for (const auto& ref : enemies->GetEnemyList_InUse())
        if (Enemy* e = ref.get(); e && e->GetTargetTrans() == transform()) e->SetTarget(back);
}

platform::Routine Skill_Dummy::IEDummy(platform::Vector3 centre, float fRadius, float fDuration,
                                       float fChangeTime) {
    float left = fDuration;
    float change = fChangeTime;
    while (left > 0) {
        const float dt = platform::Time::deltaTime();
        left -= dt;
        change -= dt;
        // Repeated on each pass, so enemies that come into the circle later are lured too. Leaving
        // the circle does not free them; that is left to ReleaseEnemies.
        if (const EnemyManager* enemies = EnemyManager::_this.get())
            for (Enemy* e : enemies->GetEnemyList_Enable()) {
                const platform::Vector3 c = HitCentre(e);
                if (FunctionManager::ColCheck_Sphere_Sphere(centre, c, fRadius, HitRadius(e)))
                    e->SetTarget(transform());
            }
        // Must follow the lure loop: on the last pass that loop would otherwise catch the released
        // enemies again.
        if (left <= 0) ReleaseEnemies();
        if (change <= 0) {
            // A value far beyond the remaining time, so the change and its sound happen once.
            change = 10000;
            Show(_goModel, false);
            Show(_goModel2, true);
            Show(_goEffect, false);
            PlaySound("fx_skill_minimi_transform");
        }
        co_yield nullptr;
    }
    // The enemies are already released here; the second model stands for this wait before it
    // bursts.
    co_yield *_wait1;
    Show(_goModel, false);
    Show(_goModel2, false);
    Show(_goEffect, true);
    // The blast reaches as far as the lure did, since both use the same x.
    HitArea(transform()->position(), _vec2RangeLine.x);
    Shake(0.21f);
    PlaySound("fx_skill_minimi_boom");
    // Keeps the object active while the burst effect shows.
    co_yield _wait2;
    gameObject()->SetActive(false);
}

// [SECTION] sound waves

void Skill_High_Octave_Child::SetParent(Skill_High_Octave* parent) {
    if (!_skillParent) _skillParent = parent;
}

void Skill_High_Octave_Child::FireSkill(const platform::Vector3& pos, const platform::Vector3& dir,
                                        int32_t iAt, const SkillActions& /*actions*/) {
    transform()->SetPosition(pos);
    // A zero direction cannot set a facing, so the wave keeps the one it had.
    if (platform::math::Magnitude(dir) > 0) transform()->SetForward(dir);
    // IEMove enlarges the wave in flight, so a reused one has to start from its base size.
    transform()->SetLocalScale({1, 1, 1});
    // One roll picks both the shape and its share of the damage; if the list has no entry for it,
    // the wave deals full damage.
    const int k = platform::Random::Range(0, 5);
    for (std::size_t i = 0; i < _arrShape.size(); ++i) Show(_arrShape[i], static_cast<int>(i) == k);
    const float percent =
        static_cast<std::size_t>(k) < _arrDamagePercent.size() ? _arrDamagePercent[k] : 1.0f;
    // The fraction is dropped: 15 at a share of 0.5 gives 7.
    _iAt = static_cast<int32_t>(static_cast<float>(iAt) * percent);
    // The volley's settings win over the wave's own, which serve only when there is no parent.
    const Skill_High_Octave* owner = _skillParent.get();
    const float reach = owner ? owner->_vec2RangeLine.y : _vec2RangeLine.y;
    // Half the width goes to each side, so a width of 2 sways 1 to the left and 1 to the right.
    const float sway = (owner ? owner->_vec2RangeLine.x : _vec2RangeLine.x) * 0.5f;
    const float speed = owner ? owner->_fSkillSpeed : _fSkillSpeed;
    StartOnScheduler(IEMove(this, transform()->forward(), reach, sway, speed));
}

platform::Routine Skill_High_Octave_Child::IEMove(platform::Ref<Skill_High_Octave_Child> self,
                                                  platform::Vector3 forward, float fReach, float fSway,
                                                  float fSpeed) {
    float sPrev = 0;
    float travelled = 0;
    float left = fReach;
    while (self) {
        if (left <= 0) {
            self->gameObject()->SetActive(false);
            co_return;
        }
        const float dt = platform::Time::deltaTime();
        const float d = dt * fSpeed;
        left -= d;
        platform::Transform* t = self->transform();
        // Growth is 0.2 per second on each axis, so a wave that flies for 2 seconds ends at about
        // 1.4.
        t->SetLocalScale(t->localScale() + platform::Vector3(0.2f, 0.2f, 0.2f) * dt);
        travelled += d;
        // The sine follows the distance, not the time, so a faster wave draws the same curve.
        const float s = std::sin(travelled);
        t->SetPosition(t->position() + forward * d);
        if (platform::Time::timeScale() > 0)
            t->SetPosition(t->position() + t->right() * ((s - sPrev) * fSway));
        sPrev = s;
        co_yield nullptr;
    }
}

void Skill_High_Octave_Child::OnTriggerEnter(platform::Collider* other) {
    if (!other) return;
    // Contact with an enemy or a wall ends the wave, but only the enemy takes damage and gets a
    // hit effect; other colliders are passed through.
    if (other->CompareTag("Enemy")) {
        HitCollider(other);
        if (EffectManager* effects = EffectManager::_this.get())
            effects->FindUnusedSkillHitEffect(transform()->position());
        gameObject()->SetActive(false);
    } else if (other->CompareTag("wall")) {
        gameObject()->SetActive(false);
    }
}

void Skill_High_Octave::FireSkill(platform::Transform* trans, const platform::Vector3& dir, int32_t iAt,
                                  const SkillActions& /*actions*/) {
    if (!_wait) _wait = platform::WaitForSeconds{_fCreateDelay};
    // The transform is handed on as a ref, not a position, so each wave leaves from where the
    // player is at that moment.
    StartCoroutine(IECreateSoundWave(RefOf(trans), dir, iAt));
}

Skill_High_Octave_Child* Skill_High_Octave::CreateSkill() {
    // Waves are children of this object, so they are active only while it is; IECreateSoundWave
    // relies on this when it ends.
    platform::GameObject* go = _skillChild.empty() ? nullptr : world().Instantiate(_skillChild, transform());
    Skill_High_Octave_Child* wave = go ? go->GetComponent<Skill_High_Octave_Child>() : nullptr;
    if (!wave) return nullptr;
    go->SetActive(false);
    wave->SetParent(this);
    _listSkillChildClone.emplace_back(wave);
    return wave;
}

Skill_High_Octave_Child* Skill_High_Octave::GetSkill() {
    // Waves from earlier in the volley are reused once they have ended, so the list grows only to
    // the number in flight together.
    for (const auto& ref : _listSkillChildClone)
        if (Skill_High_Octave_Child* w = ref.get(); w && !w->gameObject()->activeInHierarchy()) return w;
    return CreateSkill();
}

platform::Routine Skill_High_Octave::IECreateSoundWave(TransformRef trans, platform::Vector3 dir,
                                                       int32_t iAt) {
    for (int32_t i = 0; i < _iSkillChildCount; ++i) {
        // A wave that could not be built is skipped, but its sound and delay still take place.
        if (Skill_High_Octave_Child* wave = GetSkill()) {
            wave->gameObject()->SetActive(true);
            const platform::Transform* t = TransformOf(trans);
            const platform::Vector3 from = t ? t->position() : transform()->position();
            // The height is fixed, whatever the player's own y.
            wave->FireSkill(platform::Vector3(from.x, 1.201f, from.z), dir, iAt, {});
        }
        PlaySound("fx_skill_soundwave_note");
        co_yield *_wait;
    }
    // Waits for the last wave, because deactivating this parent earlier would stop those still
    // flying.
    for (;;) {
        bool any = false;
        for (const auto& ref : _listSkillChildClone)
            if (const Skill_High_Octave_Child* w = ref.get(); w && w->gameObject()->activeSelf()) any = true;
        if (!any) break;
        co_yield nullptr;
    }
    gameObject()->SetActive(false);
}

// [SECTION] turret

Skill_RailGunTurret::Skill_RailGunTurret() {
    // Invoke finds the method by this string, so it must match the one used in Fire.
    RegisterMethod("DisableCol", &Skill_RailGunTurret::DisableCol);
}

void Skill_RailGunTurret::FireSkill(const platform::Vector3& pos, int32_t iAt,
                                    const SkillActions& /*actions*/) {
    _iAt = iAt;
    // Contacts count only in the short window that Fire opens.
    if (platform::Collider* col = _col.get()) col->SetEnabled(false);
    _fLifeTime = _fSkillDurationTime;
    _fDelayTime = 0;
    _fFindRange = _vec2RangeLine.x;
    // Doubles as the mark of the first cast: the wall mask, callbacks and ring size are set once
    // and kept through reuse.
    if (!_myTransform) {
        _iLayer = platform::LayerMask::GetMask({"Wall"});
        _myTransform = gameObject();
        platform::Ref<Skill_RailGunTurret> self(this);
        if (AnimationFunction* relay = _animFunc.get())
            relay->SetAction({[self] {
                                  if (self) self->AppearFinish();
                              },
                              [self] {
                                  if (self) self->Fire();
                              },
                              [self] {
                                  if (self) self->FireFinish();
                              }});
        if (Bullet_CollisionAction* contacts = _collisionAction.get())
            contacts->SetAction(std::function<void(platform::Collider*)>([self](platform::Collider* c) {
                if (self) self->CollisionAction(c);
            }));
        if (platform::GameObject* ring = _goIndicator.get())
            ring->transform()->SetLocalScale(platform::Vector3(1, 1, 1) * _fFindRange);
    }
    transform()->SetPosition(pos);
    Show(_goIndicator, true);
    Show(_goModel, true);
    // Read after the move, since the height of the previous place would be wrong here. Aim points
    // are flattened to it, which keeps the aim level.
    _fHeadY = _transHead ? TransformOf(_transHead)->position().y : transform()->position().y;
    Show(_goDeadEffect, false);
    // The last run ended in DEAD, so this is a real change and SetAnim does not ignore it.
    SetAnim(TurretState::APPEAR);
    PlaySound("fx_skill_turret");
}

platform::Vector3 Skill_RailGunTurret::AimPoint(const Enemy* e) const {
    const platform::Transform* t = e->GetTargetingTrans();
    const platform::Vector3 p = t ? t->position() : e->transform()->position();
    return {p.x, _fHeadY, p.z};
}

void Skill_RailGunTurret::TurnHead() {
    platform::Transform* head = TransformOf(_transHead);
    if (!head) return;
    platform::Vector3 d = _vec3TargetPos - head->position();
    d.y = 0;
    // Only the horizontal part counts, so the head turns without tilting; a target straight above
    // leaves it as it is.
    if (platform::math::Magnitude(d) > 0) head->SetForward(d);
}

void Skill_RailGunTurret::SetAnim(TurretState state) {
    // Update asks for the same state on many passes; returning here keeps the aim and the
    // animation flags from being set again.
    if (state == _eCurrentState) return;
    _eCurrentState = state;
    platform::Animator* anim = _anim.get();
    switch (state) {
        case TurretState::FIRE:
            // Takes a last aim as the shot begins. Update turns the head only during recharge, so
            // the direction is then fixed until the animation ends.
            if (const Enemy* target = _targetEnemy.get()) _vec3TargetPos = AimPoint(target);
            TurnHead();
            if (anim) {
                anim->SetBool("idle", false);
                anim->SetBool("fire", true);
            }
            break;
        case TurretState::IDLE:
        case TurretState::APPEAR:
            if (anim) {
                anim->SetBool("idle", state == TurretState::IDLE);
                anim->SetBool("fire", false);
            }
            break;
        case TurretState::DEAD:
            break;
    }
}

void Skill_RailGunTurret::Update() {
    // Life does not run down while the turret appears, so _fSkillDurationTime counts from
    // AppearFinish.
    if (_eCurrentState == TurretState::APPEAR || _eCurrentState == TurretState::DEAD) return;
    const float dt = platform::Time::deltaTime();
    _fLifeTime -= dt;
    if (_fLifeTime <= 0) {
        _eCurrentState = TurretState::DEAD;
        Show(_goDeadEffect, true);
        Show(_goModel, false);
        Show(_goIndicator, false);
        // The delay leaves the destruction effect visible before the object is freed.
        Invoke("DisableObj", 2);
        return;
    }
    if (!_targetEnemy) _targetEnemy = FindTarget();
    if (Enemy* target = _targetEnemy.get()) {
        // Recharging is also the time for tracking: the head follows the target, and a lost one is
        // replaced before the next shot.
        if (_fDelayTime > 0) {
            _fDelayTime -= dt;
            _vec3TargetPos = AimPoint(target);
            TurnHead();
            CheckTarget();
        } else {
            SetAnim(TurretState::FIRE);
        }
    } else {
        // Recharge goes on without a target, so an enemy that arrives later can be shot at without
        // the full wait.
        if (_fDelayTime > 0) _fDelayTime -= dt;
        SetAnim(TurretState::IDLE);
    }
}

void Skill_RailGunTurret::AppearFinish() {
    SetAnim(TurretState::IDLE);
}

void Skill_RailGunTurret::Fire() {
    if (platform::Collider* col = _col.get()) col->SetEnabled(true);
    // The collider stays on for about one frame, and hits in that time arrive through
    // CollisionAction.
    Invoke("DisableCol", platform::Time::deltaTime());
    PlaySound("fx_skill_turret_railgun");
}

void Skill_RailGunTurret::FireFinish() {
    // Recharge starts when the animation ends: a 1 second animation and a 2 second recharge put
    // shots about 3 seconds apart.
    _fDelayTime = _fRechargeTime;
    SetAnim(TurretState::IDLE);
}

void Skill_RailGunTurret::DisableObj() {
    Show(_goDeadEffect, false);
    gameObject()->SetActive(false);
}

void Skill_RailGunTurret::DisableCol() {
    if (platform::Collider* col = _col.get()) col->SetEnabled(false);
}

void Skill_RailGunTurret::CollisionAction(platform::Collider* col) {
    if (col && col->CompareTag("Enemy")) HitCollider(col);
}

Enemy* Skill_RailGunTurret::FindTarget() {
    const platform::Vector3 head = _transHead ? TransformOf(_transHead)->position() : transform()->position();
    std::vector<Enemy*> candidates;
    if (const CollisionManager* rules = CollisionManager::_this.get())
        candidates = rules->CollisionCircleToEnemyList(head, _fFindRange);
    _iTargetIndex = -1;
    // Starting at the full range rejects enemies whose near edge lies beyond it.
    _fTargetDist = _fFindRange;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const platform::Vector3 p = AimPoint(candidates[i]);
        const platform::Vector3 u = platform::math::Normalized(p - head);
        // Distance is measured to the enemy's edge, so size matters: a centre 6 away with radius 2
        // counts as 4 and beats one at 5 with radius 0.5, which counts as 4.5.
        _fCurrentDist = platform::math::Distance(head, p - u * HitRadius(candidates[i]));
        // Equal distances go to the later candidate. The ray is cast only for an enemy that would
        // win on distance.
        if (_fCurrentDist <= _fTargetDist &&
            !platform::Physics::Raycast(head, u, hit, _fFindRange, _iLayer)) {
            _fTargetDist = _fCurrentDist;
            _iTargetIndex = static_cast<int32_t>(i);
        }
    }
    return _iTargetIndex >= 0 ? candidates[static_cast<std::size_t>(_iTargetIndex)] : nullptr;
}

void Skill_RailGunTurret::CheckTarget() {
    Enemy* target = _targetEnemy.get();
    if (!target) return;
    const platform::Vector3 head = _transHead ? TransformOf(_transHead)->position() : transform()->position();
    const platform::Vector3 to = target->transform()->position();
    const float d = platform::math::Distance(head, to);
    if (d > _fFindRange || target->IsDead()) {
        // The result may be null, and Update then falls back to IDLE.
        _targetEnemy = FindTarget();
        return;
    }
    // The ray is only as long as the distance to the target, so walls behind it do not matter.
    if (platform::Physics::Raycast(head, platform::math::Normalized(to - head), hit, d, _iLayer))
        _targetEnemy = FindTarget();
}

// [SECTION] thrown grenade

Skill_ShockHandGrenade::Skill_ShockHandGrenade() {
    // These names must match the strings passed to Invoke below.
    RegisterMethod("FinishAction2", &Skill_ShockHandGrenade::FinishAction2);
    RegisterMethod("FinishAction3", &Skill_ShockHandGrenade::FinishAction3);
}

void Skill_ShockHandGrenade::FireSkill(const platform::Vector3& pos, const platform::Vector3& target,
                                       int32_t iAt, const SkillActions& /*actions*/) {
    if (platform::GameObject* e = _goEffect.get()) {
        if (_vec3OriScale == platform::Vector3(0, 0, 0)) _vec3OriScale = e->transform()->localScale();
    }
    _iAt = iAt;
    Show(_goSpinObj, true);
    Show(_goStopObj, false);
    Show(_goEffect, false);
    if (platform::GameObject* e = _goEffect.get())
        e->transform()->SetLocalScale(_vec3OriScale * _vec2RangeLine.x);
    transform()->SetPosition(pos);
    const platform::Vector3 T{target.x, 0, target.z};
    const float L = platform::math::Distance(T, pos);
    const platform::Vector3 u = platform::math::Normalized(T - pos);
    // The midpoint of the throw; only its x and z are used, with _fSkillHeight as the height. From
    // (0, 1, 0) to (8, 0, 0), the middle control point is (4, _fSkillHeight, 0).
    const platform::Vector3 M = pos + u * L * 0.5f;
    platform::Ref<Skill_ShockHandGrenade> self(this);
    StartOnScheduler(
        IEBezier(this, pos, T, platform::Vector3(M.x, _fSkillHeight, M.z), L, _fFlyingTime, {[self] {
                     if (self) self->FinishAction();
                 }}));
}

void Skill_ShockHandGrenade::FinishAction() {
    Show(_goSpinObj, false);
    Show(_goStopObj, true);
    Show(_goEffect, false);
    // The grenade lies still for _fBoomTime before it bursts, and nothing is hurt on landing.
    Invoke("FinishAction2", _fBoomTime);
}

void Skill_ShockHandGrenade::FinishAction2() {
    Show(_goSpinObj, false);
    Show(_goStopObj, false);
    Show(_goEffect, true);
    // Damage is dealt once, around the landing place; the 2 seconds that follow only let the
    // effect play out before FinishAction3 frees the object.
    HitArea(transform()->position(), _vec2RangeLine.x);
    Shake(0.21f);
    Invoke("FinishAction3", 2);
    PlaySound("fx_skill_taser_boom");
}

void Skill_ShockHandGrenade::FinishAction3() {
    gameObject()->SetActive(false);
}

}  // namespace qm
