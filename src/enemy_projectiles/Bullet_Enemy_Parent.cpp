/*
 * Runs a pooled enemy projectile from reset to shutdown. The order is Init, then SetInfo or
 * SetInfoForParentBullet, then MoveStart: the first clears the last flight, the second places the
 * object and wires its mover, the third launches it. The mover reports back through two callbacks,
 * one that plays the actions at a point and one that ends the flight. Without a mover, or with a
 * TARGETING one, MoveStart plays the actions itself. Ending normally swaps the shape for an effect
 * and switches the object off after a delay.
 */
#include "enemy_projectiles/Bullet_Enemy_Parent.hpp"

#include "abilities/RelicManager.hpp"
#include "battle/CollisionManager.hpp"
#include "battle/GameManager.hpp"
#include "enemies/Enemy.hpp"
#include "enemy_projectiles/Bullet_Action.hpp"
#include "enemy_projectiles/Bullet_Move.hpp"
#include "enemy_projectiles/Bullet_Warning.hpp"
#include "foundation/audio/AudioManager.hpp"
#include "foundation/core/CoroutineManager.hpp"
#include "foundation/core/FunctionManager.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/World.hpp"
#include "progress/SaveLocalData.hpp"
#include "progress/ServerDataManager.hpp"

namespace qm {

namespace pm = platform::math;
using platform::Vector3;
using M = EnemyProjectileMove;

namespace {

void Show(const platform::Ref<platform::GameObject>& go, bool on) {
    if (auto* g = go.get()) g->SetActive(on);
}

// The height is cleared so that scatter stays on the ground plane.
Vector3 GroundOffset(float range) {
    Vector3 v = FunctionManager::RandomRange(0, range, 1);
    v.y = 0;
    return v;
}

// Missing settings count as shadows off.
bool ShadowOption() {
    ServerDataManager* save = ServerDataManager::_this.get();
    return save && save->_saveLocalData_Settings && save->_saveLocalData_Settings->_iOption_Shadow == 1;
}

}  // namespace

Bullet_Enemy_Parent::Bullet_Enemy_Parent() {
    RegisterMethod("DisableObj", &Bullet_Enemy_Parent::DisableObj);
    // The casts pick the overload without parameters, the form a delayed call by name can use.
    RegisterMethod("DisableAction", static_cast<void (Bullet_Enemy_Parent::*)()>(&Bullet_Enemy_Parent::DisableAction));
    RegisterMethod("DisableActionWall", &Bullet_Enemy_Parent::DisableActionWall);
    RegisterMethod("BulletActionPlay", static_cast<void (Bullet_Enemy_Parent::*)()>(&Bullet_Enemy_Parent::BulletActionPlay));
    RegisterMethod("StartScale", &Bullet_Enemy_Parent::StartScale);
}

template <typename F>
void Bullet_Enemy_Parent::ForActions(F f) const {
    // A single action takes precedence: when it is set, the list is ignored.
    if (auto* a = _scrBulletAction.get()) {
        f(*a);
        return;
    }
    for (const auto& ref : _listBulletAction)
        if (auto* a = ref.get()) f(*a);
}

void Bullet_Enemy_Parent::Init() {
    // A DisableObj still pending from the last flight would switch this one off midway.
    CancelInvoke();
    if (!_myTransform) _myTransform = transform();
    Show(_goShape, true);
    Show(_goEffect, false);
    Show(_goFakeShadow, ShadowOption());
    if (auto* m = _scrBulletMove.get()) m->StopMove();
    if (auto* w = _scrWarning.get()) {
        w->DisableWarning();
        w->Init();
    }
    // This ends the action objects; the projectile itself stays active for the coming flight.
    ForActions([](Bullet_Action& a) { a.DisableObj(); });
}

void Bullet_Enemy_Parent::Wire(const Vector3& target) {
    if (auto* m = _scrBulletMove.get()) {
        // The move holds the handle of this flight; its callbacks, which it owns, read it
        // there (a capture of the handle itself would allocate each shot's callbacks).
        m->_refWiredParent = platform::Ref<Bullet_Enemy_Parent>(this);
        // The first callback ends the flight without dealing damage; the second plays the actions
        // at the point the mover passes.
        m->SetInfo(
            this, target,
            [m] {
                if (auto* p = m->_refWiredParent.get()) p->DisableActionWall();
            },
            [m](const Vector3& point) {
                if (auto* p = m->_refWiredParent.get()) p->BulletActionPlay(point);
            });
    }
}

void Bullet_Enemy_Parent::AfterPlacement(int fireIndex) {
    // Comes after placing and wiring, so the actions can read the projectile's final position and
    // heading.
    ForActions([this](Bullet_Action& a) { a.SetInfo(this); });
    Enemy* owner = _enemy.get();
    if (owner && (_bFollowParentEnemy || _bFollowParentEnemy_Pos)) {
        platform::Transform* fire = owner->GetTransFire(fireIndex);
        // An owner without that fire point is followed at its root instead.
        if (!fire) fire = owner->transform();
        CoroutineManager* scheduler = CoroutineManager::_this.get();
        // Parenting wins when both flags are set: the projectile then moves and turns with the
        // fire point and ends with its owner. The other mode copies only the position.
        if (_bFollowParentEnemy) {
            SetParent(fire);
            if (scheduler) scheduler->StartUpdateCoroutine(IEEnemyDeadCheck(), gameObject());
        } else if (scheduler) {
            scheduler->StartUpdateCoroutine(IEFollowEnemy(fire), gameObject());
        }
    }
    if (_soundFX != SoundNameFX::fx_no_sound)
        if (AudioManager* audio = AudioManager::_this.get())
            audio->PlaySFX3D(std::string(ToString(_soundFX)), transform()->position());
}

// How the arguments are read depends on the mover: most types start at pos and face dir, while
// TARGETING appears at the target. _fTargetRandomRange is a distance for arcs, targeting and
// projectiles without a mover, but an angle in degrees for the default types.
void Bullet_Enemy_Parent::SetInfo(const Vector3& pos, const Vector3& dir, const Vector3& targetIn, Enemy* owner,
                                  int power, float rotation, int fireIndex) {
    _enemy = owner;
    _iPower = power;
    _iFirePosIndex = fireIndex;
    platform::Transform* t = transform();
    Vector3 target = targetIn;
    const auto face = [t](const Vector3& d) {
        // A zero direction has no heading, so the current rotation is kept.
        if (pm::SqrMagnitude(d) > 0) t->SetRotation(pm::LookRotation(d));
    };
    if (auto* m = _scrBulletMove.get()) {
        switch (m->MoveType()) {
            case M::LOW_ANGLE:
            case M::HIGH_ANGLE:
                t->SetPosition(pos);
                face(dir);
                // Arcs land on the ground, so the target's height is dropped.
                target.y = 0;
                if (_fTargetRandomRange > 0) {
                    target += GroundOffset(_fTargetRandomRange);
                    // Turns toward the scattered target, measured from the start point at ground
                    // level to keep the heading flat.
                    face(target - Vector3(pos.x, 0, pos.z));
                }
                // Replaces the target with one straight ahead, using the heading just set: (3, 6)
                // lands 3 to 6 units in front. Only the direction of an earlier scatter survives.
                if (_vec2TargetRandomDis.y > 0) {
                    const float d = platform::Random::Range(_vec2TargetRandomDis.x, _vec2TargetRandomDis.y);
                    target = t->position() + t->forward() * d;
                    target.y = 0;
                }
                break;
            case M::ROTATION:
                t->SetPosition(pos);
                face(dir);
                break;
            case M::TARGETING:
                if (_fTargetRandomRange > 0) {
                    target += GroundOffset(_fTargetRandomRange);
                    if (GameManager* gm = GameManager::_this.get()) target = gm->FindEnablePosition(target);
                }
                // Starts on the ground at the target; pos and dir are not used.
                t->SetPosition({target.x, 0, target.z});
                target.y = 0;
                break;
            default:
                t->SetPosition(pos);
                face(dir);
                // The fixed turn comes first and the random one adds to it: a rotation of 30 with
                // a range of 5 ends between 25 and 35 degrees off dir.
                if (rotation != 0) t->Rotate(pm::kUp, rotation, true);
                if (_fTargetRandomRange > 0)
                    t->Rotate(pm::kUp, platform::Random::Range(-_fTargetRandomRange, _fTargetRandomRange), true);
                break;
        }
        Wire(target);
    } else {
        t->SetPosition(pos + GroundOffset(_fTargetRandomRange));
        face(dir);
    }
    AfterPlacement(fireIndex);
}

// Places the projectile exactly as told: unlike SetInfo, it adds no random scatter and does not
// flatten the target's height.
void Bullet_Enemy_Parent::SetInfoForParentBullet(const Vector3& pos, const Vector3& dir, const Vector3& target,
                                                 Enemy* owner, int power, float rotation, int fireIndex) {
    _enemy = owner;
    _iPower = power;
    platform::Transform* t = transform();
    const auto face = [t](const Vector3& d) {
        if (pm::SqrMagnitude(d) > 0) t->SetRotation(pm::LookRotation(d));
    };
    if (auto* m = _scrBulletMove.get()) {
        if (m->MoveType() == M::TARGETING) {
            t->SetPosition(target);
        } else {
            t->SetPosition(pos);
            face(dir);
            const M type = m->MoveType();
            // Arcs and ROTATION movers ignore the extra turn, as they do in SetInfo.
            if (type != M::LOW_ANGLE && type != M::HIGH_ANGLE && type != M::ROTATION && rotation != 0)
                t->Rotate(pm::kUp, rotation, true);
        }
        Wire(target);
    } else {
        t->SetPosition(pos);
        face(dir);
    }
    AfterPlacement(fireIndex);
}

void Bullet_Enemy_Parent::SetWarning() {
    if (auto* w = _scrWarning.get()) SetWarning(w->transform()->position());
}

void Bullet_Enemy_Parent::SetWarning(const Vector3& point) {
    auto* w = _scrWarning.get();
    if (!w) return;
    platform::Ref<Bullet_Enemy_Parent> self(this);
    // The warning may finish after the projectile is gone or switched off, so the callback holds a
    // handle and checks that the object is active before playing the actions.
    w->SetWarning(point, [self](const Vector3& p) {
        if (auto* b = self.get(); b && b->gameObject()->activeInHierarchy()) b->BulletActionPlay(p);
    });
}

void Bullet_Enemy_Parent::MoveStart() {
    if (_bulletData._fScale_Accel > 0) StartScale();
    auto* m = _scrBulletMove.get();
    // A mover that travels takes over here, and the rest of the flight comes back through the
    // callbacks set in Wire.
    if (m && m->MoveType() != M::TARGETING) {
        m->PlayMove();
        return;
    }
    // With no action to play, the projectile is left up and nothing is scheduled to end it here.
    if (!_scrBulletAction && _listBulletAction.empty()) return;
    // Read once, so the actions share the same point even if one of them moves the projectile.
    const Vector3 here = transform()->position();
    ForActions([&](Bullet_Action& a) { a.PlayAction(here); });
    DisableActionWall();
}

void Bullet_Enemy_Parent::BulletActionPlay(const Vector3& point) {
    ForActions([&](Bullet_Action& a) { a.PlayAction(point); });
}

void Bullet_Enemy_Parent::BulletActionPlay() { BulletActionPlay(transform()->position()); }

void Bullet_Enemy_Parent::PauseAction() {
    ForActions([](Bullet_Action& a) { a.PauseAction(); });
}

void Bullet_Enemy_Parent::ReplayAction() {
    ForActions([](Bullet_Action& a) { a.ReplayAction(); });
}

float Bullet_Enemy_Parent::GetBulletSpeed() const {
    // The slow factor is shared by all enemy projectiles: a speed of 10 with a factor of 0.8 gives
    // 8.
    return _bulletData._fBulletSpeed * RelicManager::_gEnemyProjectileSlowCoe;
}

platform::Transform* Bullet_Enemy_Parent::GetEnemyFireTrans() const {
    Enemy* owner = _enemy.get();
    // Can be null, either because the owner is gone or because GetTransFire returns nothing.
    return owner ? owner->GetTransFire(_iFirePosIndex) : nullptr;
}

void Bullet_Enemy_Parent::DamageToPlayer() {
    if (CollisionManager* rules = CollisionManager::_this.get()) rules->CollisionEnemyBulletToPlayer(this);
}

void Bullet_Enemy_Parent::DisableAction() {
    // The flight ends before the damage is dealt, so with a disable time of 0 the object is
    // already inactive when the rules receive it.
    DisableActionWall();
    DamageToPlayer();
}

void Bullet_Enemy_Parent::DisableActionWall() {
    // A time of -1 lets the projectile survive contacts. DisableAction still deals its damage
    // then, so it can pierce.
    if (_fObjDisableTime != -1) DisableObj2();
}

void Bullet_Enemy_Parent::DisableObj2() {
    Show(_goShape, false);
    Show(_goEffect, true);
    if (auto* m = _scrBulletMove.get()) m->StopMove();
    // A positive time keeps the object active so that the effect can be seen; otherwise it goes at
    // once.
    if (_fObjDisableTime > 0) Invoke("DisableObj", _fObjDisableTime);
    else DisableObj();
}

void Bullet_Enemy_Parent::DisableObj() {
    gameObject()->SetActive(false);
    SoundStopCheck();
}

void Bullet_Enemy_Parent::DisableWarning() {
    if (auto* w = _scrWarning.get()) w->DisableWarning();
}

// Ends everything immediately: no closing effect, no delay, and a disable time of -1 is not
// respected.
void Bullet_Enemy_Parent::CoerDisableObj() {
    Show(_goShape, false);
    Show(_goFakeShadow, false);
    Show(_goEffect, false);
    if (auto* m = _scrBulletMove.get()) m->StopMove();
    DisableWarning();
    ForActions([](Bullet_Action& a) { a.DisableObj(); });
    DisableObj();
}

void Bullet_Enemy_Parent::SoundStopCheck() {
    // Unless _bSoundWithDestroy is set, the sound is left to play out.
    if (_soundFX == SoundNameFX::fx_no_sound || !_bSoundWithDestroy) return;
    if (auto* a = _audioSource.get(); a && a->isPlaying()) a->Stop();
}

void Bullet_Enemy_Parent::SetParent(platform::Transform* parent) { transform()->SetParent(parent, true); }

void Bullet_Enemy_Parent::StartScale() { StartCoroutine(IEScale()); }

void Bullet_Enemy_Parent::OnDestroy() {
    SoundStopCheck();
    CancelInvoke();
}

platform::Routine Bullet_Enemy_Parent::IEEnemyDeadCheck() {
    platform::Ref<Bullet_Enemy_Parent> self(this);
    while (true) {
        Bullet_Enemy_Parent* b = self.get();
        if (!b) co_return;
        Enemy* owner = b->_enemy.get();
        // A destroyed owner counts as dead. The projectile goes straight to DisableObj, skipping
        // the closing effect.
        if (!owner || owner->IsDead()) {
            b->DisableObj();
            co_return;
        }
        co_yield nullptr;
    }
}

platform::Routine Bullet_Enemy_Parent::IEFollowEnemy(platform::Transform* fire) {
    platform::Ref<Bullet_Enemy_Parent> self(this);
    // fire is a plain pointer, so this handle to its object is checked before each use to learn
    // whether the fire point still exists.
    platform::Ref<platform::GameObject> fireGo(fire->gameObject());
    while (true) {
        Bullet_Enemy_Parent* b = self.get();
        Enemy* owner = b ? b->_enemy.get() : nullptr;
        // When the owner dies, only the following stops; the projectile stays where it is, unlike
        // in IEEnemyDeadCheck.
        if (!b || !owner || owner->IsDead() || !fireGo) co_return;
        b->transform()->SetPosition(fire->position());
        co_yield nullptr;
    }
}

// Grows the projectile evenly from _fScale_Start to _fScale_End, with _fScale_Accel as units per
// second. MoveStart starts it only for a positive rate, without which a smaller start would not
// reach the end.
platform::Routine Bullet_Enemy_Parent::IEScale() {
    float s = _bulletData._fScale_Start;
    while (true) {
        transform()->SetLocalScale(Vector3(s));
        if (transform()->localScale().x >= _bulletData._fScale_End) break;
        co_yield nullptr;
        s += platform::Time::deltaTime() * _bulletData._fScale_Accel;
    }
    // Removes the overshoot of the last step: from 0.5 to 1 at rate 2 with 0.1 s frames, the scale
    // goes 0.5, 0.7, 0.9, 1.1 and is then set to 1.
    transform()->SetLocalScale(Vector3(_bulletData._fScale_End));
}

}  // namespace qm
