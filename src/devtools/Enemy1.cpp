/*
 * Runs a prototype enemy through repeated lives on one object. Init loads the table row, resets
 * HP, speed and special states and starts the on-screen check; UseHp then changes HP, borrows a
 * floating bar from UIManager and ends in Dead when HP runs out. Bar countdown, knockback and
 * screen check are scheduler routines that carry the _iLife value they started with and stop once
 * Init has raised it. Death is read from _eEnemyState, which the base SetState does not write, so
 * a derived class must store it there for the death guards to hold.
 */
#include "devtools/Enemy1.hpp"

#include <algorithm>

#include "battle/CameraMovement.hpp"
#include "battle/EffectManager.hpp"
#include "battle/Player.hpp"
#include "battle_ui/CharacterUI.hpp"
#include "battle_ui/UIManager.hpp"
#include "enemies/Enemy.hpp"
#include "enemies/EnemyBody.hpp"
#include "enemies/Enemy_TargetColision.hpp"
#include "foundation/core/CoroutineManager.hpp"
#include "foundation/core/Poolable.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/core/World.hpp"
#include "platform/nav/NavMeshAgent.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/Screen.hpp"

namespace qm {

namespace {
// Seconds a floating bar stays after the last HP change; each UseHp that does not kill starts the
// count again.
constexpr float kHpBarLifeTime = 2;
constexpr float kHpBarHeight = 4;
// Starting speed of a knockback in units per second; IEKnockback lowers it by 1 for each second
// that passes.
constexpr float kKnockbackPower = 30;
constexpr int kInvincibleEffect = 4;
constexpr int kDeathSound = 1;
}  // namespace

Enemy1::~Enemy1() = default;

// ---------------------------------------------------------------------------------------------
// [SECTION] set-up
// ---------------------------------------------------------------------------------------------

void Enemy1::Init(int iSubType, std::shared_ptr<qm::EnemyData> enemyData, Player* player,
                  EnemyAction actionAcquireReward, EnemyAction actionReturnPool) {
    // Runs once per object, not once per life: the callbacks of the first Init are kept and those
    // passed to a later Init are ignored.
    if (!MyTransform) {
        MyTransform = transform();
        _actionKillEnemy = std::move(actionAcquireReward);
        _actionReturnPool = std::move(actionReturnPool);
    }
    ++_iLife;  // routines of an earlier life end
    EnemyData = std::move(enemyData);
    if (EnemyBody* body = _scrEnemyBody.get()) body->DisableCollider();
    if (Enemy_TargetColision* hit = _scrEnemyTargetColision.get()) hit->DisableCollider();

    SubType = iSubType;
    platform::GameObject* aim = player ? player->_transTargeting.get() : nullptr;
    // The target is written directly, so ChangeTarget is not called as it would be through
    // SetTarget. A player without a targeting object leaves the enemy with no target.
    _transTarget = aim ? aim->transform() : nullptr;
    _goTarget = aim;

    // Without a row three default entries stand in, so attack numbers 0 to 2 remain valid for
    // SetCurrentAttackData.
    _listEnemyStateData_Attack = EnemyData ? EnemyData->GetEnemyAttackList() : std::vector<EnemyStateData_Attack>(3);
    _iHp = EnemyData ? EnemyData->HP : 0;
    if (auto* anim = _anim.get()) anim->SetSpeed(1);
    SpeedCoe = 1;
    _fKnockbackDist = 0;
    _fMoveDistance = 0;
    if (auto* navi = _navi.get()) navi->SetEnabled(false);
    FirstHit = false;

    AllDeleteSpecialState();
    // Set-up hook of the derived class. Init itself leaves _eEnemyState alone, so an object reused
    // after death must be out of DEAD by the end of this call, or the screen check started below
    // ends at its first step.
    Init2();

    if (auto* r = _renderer.get())
        for (const auto& m : r->materials()) m->SetColor("_EmissionColor", platform::Color(0, 0, 0, 1));

    if (Locator != 1 && SubType == 0)
        if (EffectManager* effects = EffectManager::_this.get()) effects->FindUnusedSpawnEffect(transform()->position());

    StartOnScheduler(IECameraOutCheck(this, _iLife));
}

// ---------------------------------------------------------------------------------------------
// [SECTION] HP
// ---------------------------------------------------------------------------------------------

void Enemy1::UseHp(int iHp) {
    if (IsDead()) return;
    // iHp is a signed change: with 30 of 100 HP, -40 gives -10, which is set to 0 and kills, while
    // 90 gives 120, which is cut to 100.
    _iHp += iHp;
    if (_iHp <= 0) {
        _iHp = 0;
        HideHpBar();
        Dead();
    } else {
        if (EnemyData) _iHp = std::min(_iHp, EnemyData->HP);
        _fHPBarLifeTime = kHpBarLifeTime;
        if (CharacterUI* bar = _scrCharacterUI.get()) {
            bar->SetHPGage(GetHpRatio());
        } else if (UIManager* ui = UIManager::_this.get()) {
            // The borrowed bar is filled before it is activated, so it does not appear with an old
            // value. Only this branch starts the countdown, because a bar already held has its
            // routine running and needs just the new lifetime. When no bar is returned, the next
            // HP change asks again.
            if (CharacterUI* fresh = ui->FindUnusedHpBar()) {
                fresh->Init(transform(), kHpBarHeight, true);
                fresh->SetHPGage(GetHpRatio());
                fresh->gameObject()->SetActive(true);
                _scrCharacterUI = fresh;
                StartOnScheduler(IEEnableHPBar(this, _iLife));
            }
        }
    }
    // Placed after both branches so that the boss bar is refreshed by the killing blow too.
    if (Locator == 1)
        if (UIManager* ui = UIManager::_this.get()) ui->SetBossHpBar();
}

float Enemy1::GetHpRatio() const {
    const int max = EnemyData ? EnemyData->HP : 0;
    // The casts avoid integer division: 30 of 120 gives 0.25 instead of 0. A missing row or a
    // maximum of 0 gives 0.
    return max > 0 ? static_cast<float>(_iHp) / static_cast<float>(max) : 0.0f;
}

void Enemy1::HideHpBar() {
    if (CharacterUI* bar = _scrCharacterUI.get()) bar->gameObject()->SetActive(false);
    // Dropping the reference lets the next UseHp borrow a new bar and makes a running
    // IEEnableHPBar end.
    _scrCharacterUI.reset();
}

// ---------------------------------------------------------------------------------------------
// [SECTION] special states
// ---------------------------------------------------------------------------------------------

bool Enemy1::IsSpecialState(EnemySpecialState state) const {
    return std::find(_listSpecialState.begin(), _listSpecialState.end(), state) != _listSpecialState.end();
}

void Enemy1::SetSpecialState(EnemySpecialState state) {
    // STONE is recorded even on a dead enemy; the death test below turns every other state away.
    if (state == EnemySpecialState::STONE && !IsSpecialState(state)) _listSpecialState.push_back(state);
    if (IsDead()) return;
    // INVINCIBLE and STONE share one effect object, so none is fetched while one is held.
    if ((state == EnemySpecialState::INVINCIBLE || state == EnemySpecialState::STONE) && !_effectInvincible) {
        EffectManager* effects = EffectManager::_this.get();
        if (platform::GameObject* go = effects ? effects->FindUnusedStateEffect(kInvincibleEffect) : nullptr) {
            go->SetActive(true);
            go->transform()->SetParent(transform(), false);
            go->transform()->SetLocalPosition({0, 0, 0});
            _effectInvincible = go;
        }
    }
    // Each state is listed once. STONE was already added above and is skipped here.
    if (!IsSpecialState(state)) _listSpecialState.push_back(state);
}

void Enemy1::HideInvincibleEffect() {
    if (platform::GameObject* go = _effectInvincible.get()) {
        go->SetActive(false);
        Poolable::TryPool(go);
    }
    _effectInvincible.reset();
}

void Enemy1::DeleteSpecialState(EnemySpecialState state) {
    if (state == EnemySpecialState::INVINCIBLE || state == EnemySpecialState::STONE) {
        const EnemySpecialState other =
            state == EnemySpecialState::STONE ? EnemySpecialState::INVINCIBLE : EnemySpecialState::STONE;
        // The shared effect goes only when the other state is absent too. With both set, deleting
        // STONE keeps it, and deleting INVINCIBLE afterwards hides it.
        if (!IsSpecialState(other)) HideInvincibleEffect();
    }
    std::erase(_listSpecialState, state);
}

void Enemy1::AllDeleteSpecialState() {
    HideInvincibleEffect();
    _listSpecialState.clear();
}

// ---------------------------------------------------------------------------------------------
// [SECTION] attack data
// ---------------------------------------------------------------------------------------------

void Enemy1::SetCurrentAttackData(int iAttackNum) {
    // Only the row's three entries exist; another number keeps the current entry.
    if (iAttackNum < 0 || iAttackNum >= static_cast<int>(_listEnemyStateData_Attack.size())) return;
    _clCurrentAttackData = _listEnemyStateData_Attack[static_cast<size_t>(iAttackNum)];
}

int Enemy1::GetAtDmg() const {
    const float at = EnemyData ? static_cast<float>(EnemyData->At) : 0.0f;
    // The cast cuts the fraction off: a coefficient of 1.5 with an At of 15 gives 22.5 and returns
    // 22.
    return static_cast<int>(_clCurrentAttackData._fAttackCoe * at);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] movement and animation
// ---------------------------------------------------------------------------------------------

void Enemy1::InitNavi(const platform::Vector3& vec3Pos) {
    auto* navi = _navi.get();
    if (!navi) {
        transform()->SetPosition(vec3Pos);
        return;
    }
    // The agent is enabled before it is given a destination, and stopped again once the enemy
    // stands there, so this call places the enemy without making it walk.
    navi->SetEnabled(true);
    navi->SetIsStopped(false);
    navi->SetSpeed(0);
    // Remembers the agent's own turning speed the first time, with 0 meaning not read yet, so
    // later calls restore it even if it was changed in between.
    if (_fNavAngularSpeed == 0) _fNavAngularSpeed = navi->angularSpeed();
    navi->SetAngularSpeed(_fNavAngularSpeed);
    navi->SetDestination(vec3Pos);
    // The position is read back from the agent, so the enemy stands at the destination the agent
    // holds, which may differ from vec3Pos.
    transform()->SetPosition(navi->destination());
    navi->SetIsStopped(true);
}

void Enemy1::EnableNavi() {
    if (auto* navi = _navi.get()) {
        navi->SetEnabled(true);
        navi->SetIsStopped(true);
        navi->SetSpeed(0);
    }
}

void Enemy1::StopEnemy() {
    if (auto* anim = _anim.get()) {
        // A second stop finds speed 0 and keeps the value saved by the first; saving 0 would leave
        // nothing to return to.
        if (anim->speed() > 0) _fOriAniSpeed = anim->speed();
        anim->SetSpeed(0);
    }
    if (auto* navi = _navi.get(); navi && navi->enabled()) navi->SetIsStopped(true);
}

void Enemy1::ReturnOriAnimationSpeed() {
    // Uses up the speed saved by StopEnemy, so each call needs a StopEnemy before it: with nothing
    // saved the animator is set to 0.
    if (auto* anim = _anim.get()) anim->SetSpeed(_fOriAniSpeed);
    if (auto* navi = _navi.get(); navi && navi->enabled()) navi->SetIsStopped(false);
    _fOriAniSpeed = 0;
}

void Enemy1::SetAnimationSpeed(float fSpeed) {
    if (auto* anim = _anim.get()) anim->SetSpeed(fSpeed);
}

float Enemy1::GetAnimationSpeed() const {
    auto* anim = _anim.get();
    return anim ? anim->speed() : 0.0f;
}

std::vector<std::shared_ptr<platform::Material>> Enemy1::GetMaterial() const {
    if (auto* r = _renderer.get()) return r->materials();
    return {};
}

void Enemy1::LogBookSetting() {
    if (auto* navi = _navi.get()) navi->SetEnabled(false);
    if (auto* anim = _anim.get(); anim && anim->HasParameter("iState")) anim->SetInteger("iState", 0);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] distance checks
// ---------------------------------------------------------------------------------------------

bool Enemy1::MoveDistanceCheck() {
    auto* navi = _navi.get();
    if (!navi || !navi->enabled() || navi->pathPending()) return false;
    // _fMoveDistance is a budget that each call reduces by one frame of travel, so call this once
    // per frame. With 3 left, speed 6, SpeedCoe 1 and frames of 0.25 s, two calls bring it to 0
    // and the third returns true.
    if (_fMoveDistance <= 0) return true;
    _fMoveDistance -= navi->speed() * platform::Time::deltaTime() * SpeedCoe;
    return false;
}

bool Enemy1::NavStopDistanceCheck() {
    auto* navi = _navi.get();
    // While a path is still being computed the remaining distance says nothing about arrival, so
    // the answer is no.
    if (!navi || !navi->enabled() || navi->pathPending()) return false;
    return navi->stoppingDistance() >= navi->remainingDistance();
}

bool Enemy1::ChaseRangeCheck() {
    platform::Transform* target = GetTargetTrans();
    if (!target || !EnemyData) return false;
    return platform::math::Distance(transform()->position(), target->position()) <= EnemyData->Chase_Range;
}

bool Enemy1::AttackRangeCheck() {
    const float range = _clCurrentAttackData._fAttackRange;
    // An attack range of -1 is never in reach, whatever the distance.
    if (range == -1) return false;
    platform::Transform* target = GetTargetTrans();
    if (!target) return false;
    return platform::math::Distance(transform()->position(), target->position()) <= range;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] target and knockback
// ---------------------------------------------------------------------------------------------

void Enemy1::SetTarget(platform::Transform* transTarget) {
    // Compares with the live target, so a target whose owner is gone counts as none. ChangeTarget
    // runs only on a real change and after both fields are updated.
    if (transTarget == GetTargetTrans()) return;
    _transTarget = transTarget;
    _goTarget = transTarget ? transTarget->gameObject() : nullptr;
    ChangeTarget(transTarget);
}

// _transTarget is a raw pointer and may be used only while its owner still exists, so other
// methods should read the target through here.
platform::Transform* Enemy1::GetTargetTrans() const { return _goTarget ? _transTarget : nullptr; }

platform::Collider* Enemy1::GetTartgetCollider() const {
    Enemy_TargetColision* hit = _scrEnemyTargetColision.get();
    return hit ? hit->GetCollider() : nullptr;
}

void Enemy1::KnockBack(const platform::Vector3& vec3Dir, float fReactionDis, bool bUseEnemyReactionRate) {
    if (IsDead() || IsStopBySpecialState()) return;
    float distance = fReactionDis;
    if (bUseEnemyReactionRate) {
        const int anim = static_cast<int>(_eAnimState);
        if (_eAnimState == ENEMY_ANIM::DEAD) return;
        // With the reaction rate in use, an enemy in any animation from PRE_ATK01 to ATK03_END is
        // not pushed. This relies on the order of the ENEMY_ANIM values.
        if (anim >= static_cast<int>(ENEMY_ANIM::PRE_ATK01) && anim <= static_cast<int>(ENEMY_ANIM::ATK03_END)) return;
        // A distance other than 0 marks a knockback in progress, and a new one is refused until
        // IEKnockback sets it back to 0.
        if (_fKnockbackDist != 0) return;
        // A distance of 2 with a rate of 0.5 pushes 1 unit. Without a row the result is 0 and the
        // routine ends without moving the enemy.
        distance = fReactionDis * (EnemyData ? EnemyData->Knock_Back_Rate : 0.0f);
    } else if (_fKnockbackDist != 0) {
        return;
    }
    _fKnockbackDist = distance;
    StartOnScheduler(IEKnockback(this, _iLife, vec3Dir));
}

// ---------------------------------------------------------------------------------------------
// [SECTION] death
// ---------------------------------------------------------------------------------------------

void Enemy1::CompulsionDead() {
    if (IsDead()) return;
    _iHp = 0;
    HideHpBar();
    HideInvincibleEffect();
    Dead();
}

void Enemy1::Dead() {
    if (IsDead()) return;  // one death sound per life
    HideHpBar();
    HideInvincibleEffect();
    // Summons are killed before this enemy's own state changes to DEAD.
    DeadSpecial();
    SetState(EnemyState::DEAD);
    PlaySoundIndex(kDeathSound);
}

void Enemy1::Dead_NoSpecial() {
    // Unlike Dead, this skips DeadSpecial, so the summons live on.
    if (IsDead()) return;
    HideInvincibleEffect();
    SetState(EnemyState::DEAD);
    PlaySoundIndex(kDeathSound);
}

void Enemy1::DeadSpecial() {
    // Over a snapshot: a summon's death must not change the list being walked.
    std::vector<platform::Ref<Enemy>> summons = std::move(_listSummon);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly before the
    // summons are killed.
    _listSummon.clear();
    for (const auto& ref : summons)
        if (Enemy* e = ref.get()) e->CompulsionDead();
}

std::vector<Enemy*> Enemy1::GetSummons() const {
    std::vector<Enemy*> out;
    for (const auto& ref : _listSummon)
        if (Enemy* e = ref.get()) out.push_back(e);
    return out;
}

void Enemy1::SetParentEnemy(Enemy* parent) { _parentEnemy = parent; }

// ---------------------------------------------------------------------------------------------
// [SECTION] sounds
// ---------------------------------------------------------------------------------------------

void Enemy1::PlaySoundName(SoundNameFX sound) {
    if (AudioManager* audio = AudioManager::_this.get())
        audio->PlaySFX3D(std::string(ToString(sound)), transform()->position());
}

void Enemy1::PlaySoundName(const AudioClipPtr& clip) {
    if (!clip) return;
    if (AudioManager* audio = AudioManager::_this.get()) audio->PlaySFX3D(clip, transform()->position());
}

void Enemy1::PlaySoundIndex(int index) {
    // An index without a clip is silent, so an enemy with fewer than two sounds dies without one.
    if (index < 0 || index >= static_cast<int>(_listSound.size())) return;
    PlaySoundName(_listSound[static_cast<size_t>(index)]);
}

platform::Vector3 Enemy1::GetFloatingTextPos() {
    _vec3EffectPos = transform()->position() + platform::Vector3(0, _fTextY, 0);
    return _vec3EffectPos;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] routines
// ---------------------------------------------------------------------------------------------

void Enemy1::StartOnScheduler(platform::Routine routine) {
    // The game object is handed over with the routine. Without a scheduler nothing is started.
    if (CoroutineManager* scheduler = CoroutineManager::_this.get())
        scheduler->StartUpdateCoroutine(std::move(routine), gameObject());
}

platform::Routine Enemy1::IEEnableHPBar(platform::Ref<Enemy1> self, int life) {
    co_yield nullptr;
    while (true) {
        Enemy1* e = self.get();
        // Looked up afresh after every yield, since the enemy may be gone, reused for a new life
        // or without its bar by then.
        if (!e || e->_iLife != life || !e->_scrCharacterUI) co_return;
        e->_fHPBarLifeTime -= platform::Time::deltaTime();
        if (e->_fHPBarLifeTime <= 0) {
            e->HideHpBar();
            co_return;
        }
        co_yield nullptr;
    }
}

platform::Routine Enemy1::IEKnockback(platform::Ref<Enemy1> self, int life, platform::Vector3 vec3Dir) {
    float power = kKnockbackPower;
    bool first = true;
    while (true) {
        Enemy1* e = self.get();
        if (!e || e->_iLife != life) co_return;
        // Resetting the distance on the way out is what allows the next KnockBack.
        if (e->IsDead() || e->_fKnockbackDist <= 0) {
            e->_fKnockbackDist = 0;
            co_return;
        }
        // The first pass only yields, and paused time moves nothing.
        if (!first && platform::Time::timeScale() > 0) {
            const float dt = platform::Time::deltaTime();
            // Speed drops before it is used. At 0.02 s per frame it is 29.98, so the first step
            // covers about 0.6 units and a distance of 1.5 is used up in three steps. vec3Dir
            // should have length 1 for these to be real units.
            power -= dt;
            e->_fKnockbackDist -= dt * power;
            e->transform()->SetPosition(e->transform()->position() + vec3Dir * dt * power);
        }
        first = false;
        co_yield nullptr;
    }
}

platform::Routine Enemy1::IECameraOutCheck(platform::Ref<Enemy1> self, int life) {
    while (true) {
        Enemy1* e = self.get();
        if (!e || e->_iLife != life || e->IsDead()) co_return;
        CameraMovement* movement = CameraMovement::_this.get();
        const platform::Camera* camera = movement ? movement->_mainCamera.get() : nullptr;
        if (camera) {
            const platform::Vector3 p = camera->WorldToScreenPoint(e->transform()->position());
            const auto& screen = e->world().Get<platform::Screen>();
            // The limits are exclusive, so a point exactly on the screen edge counts as off
            // screen, and z must be positive so that a point behind the camera is not taken as
            // visible.
            e->_bVisibleOnCamera = p.x > 0 && p.y > 0 && p.z > 0 && p.x < static_cast<float>(screen.width()) &&
                                   p.y < static_cast<float>(screen.height());
        } else {
            e->_bVisibleOnCamera = false;
        }
        co_yield nullptr;
    }
}

}  // namespace qm
