/*
 * Implements a stationary enemy that works through repeated volleys or a repeated buff instead of
 * a state loop. Init resets it for each build, Fire schedules FireStart, and _iType then selects
 * the coroutine. Both loops end once the dead flag is set or the model is hidden. Dead undoes the
 * ward's effects at once but leaves the object active for a delay, after which Destroy deactivates
 * it and it can be built again.
 */
#include "enemies/Enemy_Object_AuraWard.hpp"

#include "battle/BattleSeam.hpp"
#include "battle/BulletManager.hpp"
#include "battle/Player.hpp"
#include "enemies/EnemyBody.hpp"
#include "enemies/EnemyKindSupport.hpp"
#include "enemies/EnemyManager.hpp"
#include "enemies/Enemy_Slime_Aura.hpp"
#include "enemies/Enemy_TargetColision.hpp"
#include "enemy_projectiles/Bullet_Enemy_Parent.hpp"
#include "foundation/core/CoroutineManager.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/Renderer.hpp"

namespace qm {

namespace {
// Seconds between two applications of the buff.
constexpr float kBuffTick = 0.05f;
constexpr float kFirstFireDelay = 1;

// A missing entry reads as 0, so a short list never causes an out-of-range access.
float ValueAt(const std::vector<float>& v, std::size_t i) {
    return i < v.size() ? v[i] : 0.0f;
}
}  // namespace

Enemy_Object_AuraWard::Enemy_Object_AuraWard() {
    using W = Enemy_Object_AuraWard;
    // Fire has two overloads; the cast selects the one without arguments for calls by name.
    RegisterMethod("Fire", static_cast<void (W::*)()>(&W::Fire));
    RegisterMethod("FireStart", &W::FireStart);
    RegisterMethod("Destroy", &W::Destroy);
}

void Enemy_Object_AuraWard::Init(int iSubType, std::shared_ptr<EnemyData> enemyData, Player* player,
                                 EnemyAction kill, EnemyAction /*returnPool*/) {
    if (!_myTransform) _myTransform = transform();
    _clEnemyData = std::move(enemyData);
    _iSubType = iSubType;
    platform::GameObject* aim = player ? player->_transTargeting.get() : nullptr;
    _transTarget = aim ? aim->transform() : nullptr;
    _goTarget = aim;
    // An existing kill callback survives a rebuild; the argument is taken only while none is set.
    if (!_actionKillEnemy) _actionKillEnemy = std::move(kill);

    const int hp = _clEnemyData ? _clEnemyData->HP : 0;
    // Health is a fraction of the health in the data passed in, cut to a whole number: 250 at a
    // ratio of 0.05 gives 12.
    _iHp = _iMaxHp = static_cast<int>(_fHpRatio * static_cast<float>(hp));
    // Without data, three default attacks stand in, because front() below needs a list that is not
    // empty.
    _listEnemyStateData_Attack =
        _clEnemyData ? _clEnemyData->GetEnemyAttackList() : std::vector<EnemyStateData_Attack>(3);
    _clCurrentAttackData = _listEnemyStateData_Attack.front();
    // A reused ward still carries the flags of its last death; unless _bDead is cleared, Fire,
    // both loops and Dead would return immediately.
    _bDeathStarted = false;
    _bKillReported = false;
    _bDead = false;
    _iVolley = 0;

    if (Enemy_TargetColision* hit = _scrEnemyTargetColision.get()) {
        hit->SetEnemy(this);
        hit->EnableColider();
    }
    // A ward hurts only by its volleys.
    if (EnemyBody* body = _scrEnemyBody.get()) {
        body->SetEnemyData(this, 0, {});
        body->DisableCollider();
    }
    _fAddAtkDmgRatio = 0;
    _fSpeedCoe = 1;
    FirstHit = false;
    AllDeleteSpecialState();
    if (auto* anim = _anim.get()) anim->Rebind();
    if (auto* dead = _goDeadEffect.get()) dead->SetActive(false);
    if (auto* model = _goModel.get()) model->SetActive(true);

    StartOnScheduler(IECameraOutCheck(this, _iLife));
    if (auto* r = _renderer.get())
        for (const auto& m : r->materials()) m->SetColor("_EmissionColor", platform::Color(0, 0, 0, 1));
    _eEnemyState = EnemyState::ATK01;
}

int Enemy_Object_AuraWard::GetAtDmg() const {
    const float at = _clEnemyData ? static_cast<float>(_clEnemyData->At) : 0.0f;
    return static_cast<int>((1.0f + _fAddAtkDmgRatio) * at);
}

bool Enemy_Object_AuraWard::IsModelShown() const {
    const platform::GameObject* model = _goModel.get();
    return model ? model->activeInHierarchy() : gameObject()->activeInHierarchy();
}

// The first volley or buff waits kFirstFireDelay, and deactivation in between cancels it through
// OnDisable. FireStart tests the dead flag again because the ward can die during the wait.
void Enemy_Object_AuraWard::Fire() {
    if (_bDead) return;
    Invoke("FireStart", kFirstFireDelay);
}

void Enemy_Object_AuraWard::FireStart() {
    if (_bDead) return;
    if (_iType != 0) {
        StartCoroutine(IEBuff(EnemySpecialState::ATK_UP, false));
        return;
    }
    // The volley loop runs on the shared scheduler rather than on this component, so it is given a
    // Ref and the current life number to recognise a ward that is gone or rebuilt.
    if (CoroutineManager* scheduler = CoroutineManager::_this.get())
        scheduler->StartUpdateCoroutine(IEFire(this, _iLife), gameObject());
}

void Enemy_Object_AuraWard::Buff(EnemySpecialState eState, bool bDelete) {
    Enemy_Slime_Aura::BuffAll(eState, bDelete, ValueAt(_listValue, 0));
}

// The buff is applied anew at each tick, so an enemy that joins the list later receives it at the
// next pass, about 0.05 seconds away at most.
platform::Routine Enemy_Object_AuraWard::IEBuff(EnemySpecialState eState, bool bDelete) {
    while (IsModelShown() && !_bDead) {
        Buff(eState, bDelete);
        co_yield platform::WaitForSeconds{kBuffTick};
    }
}

// The three values are read once at the start, so later edits to _listValue don't affect a running
// loop. With a turn of 15 degrees and 4 shots, the step is 90 and the volley numbered 2 leaves at
// 30, 120, 210 and 300 degrees from forward.
platform::Routine Enemy_Object_AuraWard::IEFire(platform::Ref<Enemy_Object_AuraWard> self, int life) {
    Enemy_Object_AuraWard* w = self.get();
    if (!w) co_return;
    const float interval = ValueAt(w->_listValue, 0);
    const float turn = ValueAt(w->_listValue, 1);
    const int shots = static_cast<int>(ValueAt(w->_listValue, 2));
    const float step = shots > 0 ? 360.0f / static_cast<float>(shots) : 0.0f;
    float timer = interval;  // the first volley leaves at the first step
    w->_iVolley = 0;
    // The stored target moves up to the parent of the aim transform, when it has one.
    if (platform::Transform* aim = w->GetTargetTrans(); aim && aim->parent()) {
        w->_transTarget = aim->parent();
        w->_goTarget = aim->parent()->gameObject();
    }
    while (true) {
        // The pointer is fetched again after each yield, since the ward may have been destroyed
        // meanwhile; the one from the previous step must not be used.
        w = self.get();
        if (!w || w->_iLife != life || w->_bDead || !w->IsModelShown()) co_return;
        // The speed factor scales the firing rate: at 0.5, an interval of 2 seconds takes 4.
        timer += kinds::Dt() * w->_fSpeedCoe;
        if (timer >= interval) {
            // Time beyond the interval is dropped, not carried over, so at most one volley leaves
            // per step.
            timer = 0;
            platform::Transform* fire = w->GetTransFire(0);
            const platform::Vector3 forward = fire ? fire->forward() : w->transform()->forward();
            for (int i = 0; i < shots; ++i)
                w->Fire(kinds::Turned(forward,
                                      turn * static_cast<float>(w->_iVolley) + step * static_cast<float>(i),
                                      platform::math::kUp));
            ++w->_iVolley;
            battle::Trace(w->world(), w->gameObject()->name() + " fires a volley of " + std::to_string(shots));
        }
        co_yield nullptr;
    }
}

// Launches one projectile along dir. An empty template name or a failed creation skips the shot
// and its sound.
void Enemy_Object_AuraWard::Fire(const platform::Vector3& dir) {
    BulletManager* bullets = BulletManager::_this.get();
    Bullet_Enemy_Parent* b = bullets && !_bullet.empty() ? bullets->CreateProjectile_Enemy(_bullet) : nullptr;
    if (!b) return;
    b->Init();
    b->gameObject()->SetActive(true);
    platform::Transform* fire = GetTransFire(0);
    const platform::Vector3 pos = fire ? fire->position() : transform()->position();
    b->SetInfo(pos, dir, {0, 0, 0}, this, GetAtDmg(), 0, 0);
    b->MoveStart();
    if (!_strFireSound.empty()) PlaySoundName_String(_strFireSound);
}

void Enemy_Object_AuraWard::Dead() {
    if (_bDead) return;
    _bDead = true;
    _bDeathStarted = true;
    _iHp = 0;
    HideHpBar();
    // The buff is removed while the ward is still in the in-use list, so the ward itself is
    // covered too. Removal goes by state and not by source; another living source puts the state
    // back at its next tick.
    if (_iType == 1) Buff(EnemySpecialState::ATK_UP, true);
    SpecialStateEffectDelete();
    DeadSpecial();
    EndSummonLinks();
    if (auto* dead = _goDeadEffect.get()) dead->SetActive(true);
    if (auto* model = _goModel.get()) model->SetActive(false);
    if (Enemy_TargetColision* hit = _scrEnemyTargetColision.get()) hit->DisableCollider();
    // The root object stays active for this delay so that the death effect can show, although the
    // model and hit collider are already off.
    Invoke("Destroy", _fDestroyDelayTime);
    ReportKill();
    if (EnemyManager* manager = EnemyManager::_this.get())
        std::erase(manager->_listInUseEnemy, platform::Ref<Enemy>(this));
    PlaySoundName(_deathSound);
    battle::Trace(world(), gameObject()->name() + " ward destroyed");
}

void Enemy_Object_AuraWard::Destroy() {
    // An inactive ward is what the giant's BuildWard looks for when it reuses one.
    gameObject()->SetActive(false);
}

}  // namespace qm
