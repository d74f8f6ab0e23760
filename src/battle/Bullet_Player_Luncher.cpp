/*
 * Runs the launcher's shot in two stages that share one record and one hit group. The shell flies
 * until a contact calls Burst, which hides its shape and closes its collider but leaves its object
 * active while the blast plays. The blast then closes its own collider after about a frame and,
 * when its effect time is over, switches off itself and its parent object. Init on the shell
 * undoes what a burst changed, so it has to run before each reuse.
 */
#include "battle/Bullet_Player_Luncher.hpp"

#include "battle/EpicOptionManager.hpp"
#include "enemies/Enemy_TargetColision.hpp"
#include "foundation/audio/AudioManager.hpp"
#include "foundation/core/CoroutineManager.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Transform.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/SphereCollider.hpp"

namespace qm {

namespace {

constexpr float kShellLife = 10.0f;

bool IsEnemyHit(platform::Collider* other) {
    return other && other->gameObject()->CompareTag("Enemy") && other->GetComponent<Enemy_TargetColision>();
}

// Adds up frame time and ends quietly if the shell is destroyed first. The reference is tested
// again after each yield because the object may be gone by then.
platform::Routine IEShellLife(platform::Ref<Bullet_Player_Luncher> shell) {
    float t = 0;
    while (shell) {
        t += platform::Time::deltaTime();
        if (t >= kShellLife) {
            shell->gameObject()->SetActive(false);
            co_return;
        }
        co_yield nullptr;
    }
}

}  // namespace

// [SECTION] shell

void Bullet_Player_Luncher::Init() {
    Bullet_Player_Parent::Init();
    // A shell that burst comes back with its collider closed, its shape hidden and possibly its
    // blast still on.
    if (auto* c = _col.get()) c->SetEnabled(true);
    if (auto* s = _goShape.get()) s->SetActive(true);
    if (auto* b = _cannon.get()) b->gameObject()->SetActive(false);
    if (!_community) _community = std::make_shared<Community>();
}

void Bullet_Player_Luncher::OnEnable() {
    if (CoroutineManager* co = CoroutineManager::_this.get()) co->StartUpdateCoroutine(IEShellLife(this), gameObject());
}

void Bullet_Player_Luncher::FixedUpdate() {
    platform::GameObject* shape = _goShape.get();
    // A hidden shape marks a shell that has burst; it must stay where it hit while the blast
    // plays.
    if (!shape || !shape->activeSelf()) return;
    if (MoveStep(platform::Time::fixedDeltaTime())) gameObject()->SetActive(false);
}

void Bullet_Player_Luncher::OnTriggerEnter(platform::Collider* other) {
    platform::Collider* own = _col.get();
    // Burst closes this collider, so a further contact in the same physics step cannot set off a
    // second burst.
    if (!own || !own->enabled() || !other) return;
    if (IsEnemyHit(other)) {
        HitEnemy(other, false);
        Burst(other);
    } else if (other->gameObject()->CompareTag("wall")) {
        Burst(nullptr);
        WallHitEffect();
    }
}

void Bullet_Player_Luncher::Burst(platform::Collider* col) {
    if (auto* c = _col.get()) c->SetEnabled(false);
    if (auto* s = _goShape.get()) s->SetActive(false);
    Bullet_Cannon* blast = _cannon.get();
    if (!blast) return;
    blast->gameObject()->SetActive(true);
    // The record must be in place before Init, which works out the blast's attack bonus from it.
    // Sharing the shell's group makes the direct hit and the blast count as one volley.
    blast->SetPlayerBulletData(_playerBulletData);
    blast->SetCommunity(_community);
    blast->Init();
    blast->_bAddBullet = _bAddBullet;
    // A wall burst spares nobody: the pooled blast must not remember the last direct hit.
    blast->SetHittedEnemy(col);
}

// [SECTION] blast

Bullet_Cannon::Bullet_Cannon() {
    RegisterMethod("InvokeAction", &Bullet_Cannon::InvokeAction);
    RegisterMethod("InvokeAction2", &Bullet_Cannon::InvokeAction2);
}

void Bullet_Cannon::Init() {
    Bullet_Player_Parent::Init();
    // A ratio of 0.5 on an attack of 100 adds 50. The bonus belongs to the blast alone, so the
    // shell's direct hit keeps its own value although both read the same record.
    AddPlayerBulletAtkRatio(EpicOptionManager::_this ? EpicOptionManager::_this->LauncherBoomDmgUp() : 0.0f);
    if (auto* c = _col.get()) c->SetEnabled(true);
    Invoke("InvokeAction", platform::Time::deltaTime());
    // The growth multiplies the current scale, so it may be applied only once per instance. At 0.2
    // a second pass would give 1.44 times the size instead of 1.2.
    if (!_bInit) {
        _bInit = true;
        const float grow = 1 + (EpicOptionManager::_this ? EpicOptionManager::_this->BombRange() : 0.0f);
        transform()->SetLocalScale(transform()->localScale() * grow);
    }
    if (AudioManager* audio = AudioManager::_this.get(); audio && !_sound.empty()) audio->PlaySFX(_sound);
}

void Bullet_Cannon::InvokeAction() {
    if (auto* c = _col.get()) c->SetEnabled(false);
    // Only the damage area closes here; the object stays active for the effect time so that the
    // visual can finish.
    Invoke("InvokeAction2", _fEffectLoopTime);
}

void Bullet_Cannon::InvokeAction2() {
    gameObject()->SetActive(false);
    if (platform::Transform* parent = transform()->parent()) parent->gameObject()->SetActive(false);
}

void Bullet_Cannon::OnTriggerEnter(platform::Collider* other) {
    platform::Collider* own = _col.get();
    if (!own || !own->enabled() || !IsEnemyHit(other)) return;
    // This enemy has already taken the shell's direct hit.
    if (_hittedEnemy && _hittedEnemy.get() == other) return;
    HitEnemy(other, false);
}

}  // namespace qm
