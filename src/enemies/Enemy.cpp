/*
 * Runs the shared life of a pooled enemy from Init to death: hit points, attack damage, special
 * states and their effects, navigation, knockback and links to summoned enemies. Damage enters
 * through UseHp, which calls Dead at zero; CompulsionDead and Dead_NoSpecial end a life directly.
 * _bDeathStarted lets one death through per life, and EndSummonLinks raises _iLife to mark its
 * end. Routines and summon links carry the life number they were made with and are ignored once it
 * differs, so leftovers of one life do not touch the next. Init must come before each new life,
 * since it clears the death flags.
 */
#include "enemies/Enemy.hpp"

#include <algorithm>
#include <cmath>

#include "battle/CameraMovement.hpp"
#include "battle/EffectManager.hpp"
#include "battle/Player.hpp"
#include "battle_ui/CharacterUI.hpp"
#include "battle_ui/UIManager.hpp"
#include "enemies/EnemyBody.hpp"
#include "enemies/Enemy_DeadSpecial.hpp"
#include "enemies/Enemy_TargetColision.hpp"
#include "foundation/audio/AudioManager.hpp"
#include "foundation/core/CoroutineManager.hpp"
#include "foundation/core/Poolable.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/core/Saturate.hpp"
#include "platform/core/World.hpp"
#include "platform/nav/NavMesh.hpp"
#include "platform/nav/NavMeshAgent.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/Screen.hpp"

namespace qm {

namespace {
// Seconds the bar stays up after the last change of hit points; each further change starts the
// count again.
constexpr float kHpBarLifeTime = 2;
constexpr float kHpBarHeight = 4;
// Starting speed of a push in units per second, when the direction has length 1.
constexpr float kKnockbackPower = 30;

// On the navigation mesh (an enemy off it, or a room without one, is pushed freely).
bool OverWalkableArea(const platform::Vector3& at) {
    platform::NavMeshHit hit;
    if (!platform::NavMesh::SamplePosition(at, hit, 1.0f)) return false;
    const float dx = hit.position.x - at.x, dz = hit.position.z - at.z;
    // Compares the squared horizontal distance, so the nearest mesh point must lie within 0.1
    // units: an offset of 0.08 gives 0.0064 and passes, 0.12 gives 0.0144 and fails. Height is
    // left out here and is bounded only by the search radius of 1.
    return dx * dx + dz * dz < 0.01f;
}

// Back to its pool (or destroyed when it came from none).
void ReleaseEffect(platform::Ref<platform::GameObject>& slot) {
    if (platform::GameObject* go = slot.get()) {
        go->SetActive(false);
        Poolable::TryPool(go);
    }
    // An emptied slot is what lets ShowShield and ATK_UP attach a new effect later.
    slot.reset();
}
}  // namespace

Enemy::~Enemy() = default;

// ---------------------------------------------------------------------------------------------
// [SECTION] set-up and placement
// ---------------------------------------------------------------------------------------------

void Enemy::Init(int iSubType, std::shared_ptr<EnemyData> enemyData, Player* player, EnemyAction kill,
                 EnemyAction returnPool) {
    if (!_myTransform) _myTransform = transform();
    // The callbacks of the first Init are kept; those passed on later calls are ignored while the
    // stored ones are set.
    if (!_actionKillEnemy) _actionKillEnemy = std::move(kill);
    if (!_actionReturnPool) _actionReturnPool = std::move(returnPool);

    _clEnemyData = std::move(enemyData);
    _iSubType = iSubType;
    platform::GameObject* aim = player ? player->_transTargeting.get() : nullptr;
    _transTarget = aim ? aim->transform() : nullptr;
    _goTarget = aim;
    _iHp = _iMaxHp = _clEnemyData ? _clEnemyData->HP : 0;
    // Without enemy data the list gets three default attacks, so front() below still has an entry
    // to copy. A list taken from the data must not be empty for the same reason.
    _listEnemyStateData_Attack = _clEnemyData ? _clEnemyData->GetEnemyAttackList()
                                              : std::vector<EnemyStateData_Attack>(3);
    // -1 matches no attack, so the first SetCurrentAttackData of this life copies its entry even
    // when it asks for attack 0.
    _iCurrentAttackNum = -1;
    _clCurrentAttackData = _listEnemyStateData_Attack.front();
    _bDeathStarted = false;
    _bKillReported = false;

    if (EnemyBody* body = _scrEnemyBody.get()) {
        body->SetEnemyData(this, _clEnemyData ? _clEnemyData->At : 0, {});
        body->DisableCollider();
    }
    if (Enemy_DeadSpecial* special = _scrDeadSpecial.get()) special->SetEnemy(this);
    if (Enemy_TargetColision* hit = _scrEnemyTargetColision.get()) {
        hit->SetEnemy(this);
        hit->DisableCollider();
    }

    if (auto* anim = _anim.get()) anim->SetSpeed(1);
    _fSpeedCoe = 1;
    _fMoveDistance = 0;
    _fAddAtkDmgRatio = 0;
    // A push cut short by death leaves its remainder here, because its routine exits on the
    // changed life number without clearing it. KnockBack refuses to start while this is not 0, so
    // the reset is needed for the next life.
    _fKnockbackDist = 0;
    if (auto* navi = _navi.get()) navi->SetEnabled(false);
    FirstHit = false;
    // Clears held states as well as ordinary ones. It has to stay ahead of Init2, or states set
    // there would be wiped again.
    AllDeleteSpecialState();

    Init2();

    StartOnScheduler(IECameraOutCheck(this, _iLife));

    // Puts the emission colour back to black, whatever tint the materials carried from earlier
    // use.
    if (auto* r = _renderer.get())
        for (const auto& m : r->materials()) m->SetColor("_EmissionColor", platform::Color(0, 0, 0, 1));

    if (!IsBoss() && iSubType == 0)
        if (EffectManager* effects = EffectManager::_this.get())
            effects->FindUnusedEffect(effects->_goSpawn, transform()->position());
}

void Enemy::InitNavi(const platform::Vector3& pos) {
    auto* navi = _navi.get();
    if (!navi) {
        transform()->SetPosition(pos);
        return;
    }
    navi->SetEnabled(true);
    navi->SetIsStopped(false);
    navi->SetSpeed(0);
    // The agent's own turning speed is remembered the first time and written back on each later
    // placement, so a change made during one life does not carry over.
    if (_fNavAngularSpeed == 0) _fNavAngularSpeed = navi->angularSpeed();
    navi->SetAngularSpeed(_fNavAngularSpeed);
    // A pooled agent may stand on another room's mesh, from which the spawn point is unreachable.
    navi->Warp(pos);
    navi->SetDestination(pos);
    // Stands the enemy on the destination the agent accepted, which may differ from pos. The agent
    // is then left enabled but stopped, with speed 0.
    transform()->SetPosition(navi->destination());
    navi->SetIsStopped(true);
}

void Enemy::EnableNavi() {
    if (auto* navi = _navi.get()) {
        navi->SetEnabled(true);
        navi->SetIsStopped(true);
        navi->SetSpeed(0);
    }
}

void Enemy::LogBookSetting() {
    if (auto* navi = _navi.get()) navi->SetEnabled(false);
    if (auto* anim = _anim.get()) anim->SetInteger("iState", 0);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] stats
// ---------------------------------------------------------------------------------------------

void Enemy::UseHp(int iHp) {
    if (IsDead() || _bDeathStarted) return;
    // The amount is signed: negative hurts, positive heals. With 30 of 100 left, -50 gives -20,
    // which becomes 0 and starts the death; +90 gives 120, which is cut to 100. The saturating sum
    // keeps extreme amounts from wrapping round to the other sign.
    _iHp = platform::SaturatingAdd(_iHp, iHp);
    if (_iHp <= 0) {
        _iHp = 0;
        HideHpBar();
        Dead();
    } else {
        _iHp = std::min(_iHp, _iMaxHp);
        _fHPBarLifeTime = kHpBarLifeTime;
        // A bar already on show needs just the new fill, since its running routine reads the
        // refreshed timer. A new bar and routine are taken only when there is none; if no bar is
        // free, the hit still counts but shows nothing.
        if (CharacterUI* bar = _scrCharacterUI.get()) {
            if (GageUI* gage = bar->_scrHPGage.get()) gage->SetGageForFill(GetHpRatio());
        } else if (UIManager* ui = UIManager::_this.get()) {
            if (CharacterUI* fresh = ui->FindUnusedHpBar()) {
                fresh->Init(transform(), kHpBarHeight, false);
                if (GageUI* gage = fresh->_scrHPGage.get()) gage->SetGageForFill(GetHpRatio());
                fresh->gameObject()->SetActive(true);
                _scrCharacterUI = fresh;
                // The bar must be stored before this start, because the routine ends at once when
                // it finds none.
                StartOnScheduler(IEEnableHPBar(this, _iLife));
            }
        }
    }
    // Placed after both branches so that a boss's bar is also updated by the blow that kills it.
    if (IsBoss())
        if (UIManager* ui = UIManager::_this.get()) ui->SetBossHpBar();
}

float Enemy::GetHpRatio() const {
    return _iMaxHp > 0 ? static_cast<float>(_iHp) / static_cast<float>(_iMaxHp) : 0.0f;
}

int Enemy::GetAtDmg() const {
    const float at = _clEnemyData ? static_cast<float>(_clEnemyData->At) : 0.0f;
    // The cast drops the fraction. A coefficient of 1.5, an At of 15 and an added ratio of 0.5
    // give 33.75, so 33 damage; with no enemy data the result is 0.
    return static_cast<int>(_clCurrentAttackData._fAttackCoe * at * (1.0f + _fAddAtkDmgRatio));
}

void Enemy::SetCurrentAttackData(int iAttackNum) {
    if (iAttackNum < 0 || iAttackNum >= static_cast<int>(_listEnemyStateData_Attack.size())) return;
    if (iAttackNum == _iCurrentAttackNum) return;
    _iCurrentAttackNum = iAttackNum;
    _clCurrentAttackData = _listEnemyStateData_Attack[static_cast<std::size_t>(iAttackNum)];
}

// ---------------------------------------------------------------------------------------------
// [SECTION] queries
// ---------------------------------------------------------------------------------------------

bool Enemy::IsTargeting() const {
    return _eEnemyState != EnemyState::APPEARANCE && _eEnemyState != EnemyState::DEAD && !IsHide();
}

bool Enemy::IsSpecialState(EnemySpecialState s) const {
    return std::find(_listSpecialState.begin(), _listSpecialState.end(), s) != _listSpecialState.end();
}

platform::Transform* Enemy::GetTargetTrans() const {
    // The stored transform is handed out only while _goTarget still refers to an object, so
    // callers must expect null.
    return _goTarget ? _transTarget : nullptr;
}

platform::Collider* Enemy::GetTartgetCollider() const {
    Enemy_TargetColision* hit = _scrEnemyTargetColision.get();
    return hit ? hit->GetCollider() : nullptr;
}

std::vector<std::shared_ptr<platform::Material>> Enemy::GetMaterial() const {
    if (auto* r = _renderer.get()) return r->materials();
    return {};
}

platform::Transform* Enemy::GetTransFire(int i) const {
    if (i < 0 || i >= static_cast<int>(_arrBulletFire.size())) return nullptr;
    return _arrBulletFire[static_cast<std::size_t>(i)];
}

platform::Vector3 Enemy::GetFloatingTextPos() const {
    return transform()->position() + platform::Vector3(0, _fTextY, 0);
}

std::vector<Enemy*> Enemy::GetSummons() const {
    std::vector<Enemy*> out;
    for (const auto& link : _listSummon)
        if (Enemy* e = link.enemy.get(); e && e->_iLife == link.life) out.push_back(e);
    return out;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] special states
// ---------------------------------------------------------------------------------------------

void Enemy::ShowShield() {
    // STONE and INVINCIBLE share slot 0, so a second shield state adds no second effect. When no
    // effect can be had the slot stays empty and a later call tries again.
    if (_listEffects[0]) return;
    EffectManager* effects = EffectManager::_this.get();
    platform::GameObject* go = effects ? effects->FindUnusedStateEffect(4) : nullptr;
    if (!go) return;
    go->transform()->SetParent(transform(), false);
    go->transform()->SetLocalPosition({0, 0, 0});
    go->SetActive(true);
    _listEffects[0] = go;
}

void Enemy::SetSpecialState(EnemySpecialState state, const std::vector<float>& values) {
    auto addIfAbsent = [&] {
        if (!IsSpecialState(state)) _listSpecialState.push_back(state);
    };
    switch (state) {
        case EnemySpecialState::NONE:
            return;
        case EnemySpecialState::ATK_UP: {
            if (IsDead()) return;
            const float ratio = values.empty() ? 0.0f : values[0];
            // A new ratio replaces the old one and is not added to it: 0.3 followed by 0.5 gives
            // 0.5. The effect in slot 1 is kept through such a change, and the ratio applies even
            // when no effect is available.
            if (ratio != _fAddAtkDmgRatio) {
                _fAddAtkDmgRatio = ratio;
                if (!_listEffects[1]) {
                    EffectManager* effects = EffectManager::_this.get();
                    if (platform::GameObject* go = effects ? effects->FindUnusedStateEffect(5) : nullptr) {
                        go->transform()->SetParent(transform(), false);
                        go->transform()->SetLocalPosition({0, 0, 0});
                        go->SetActive(true);
                        _listEffects[1] = go;
                    }
                }
            }
            addIfAbsent();
            return;
        }
        case EnemySpecialState::STONE:
            // Unlike the other states, STONE is recorded even on a dead enemy; only its shield
            // effect is withheld.
            addIfAbsent();
            if (!IsDead()) ShowShield();
            return;
        case EnemySpecialState::INVINCIBLE:
            if (IsDead()) return;
            ShowShield();
            addIfAbsent();
            return;
        default:
            if (IsDead()) return;
            addIfAbsent();
            return;
    }
}

void Enemy::HoldSpecialState(EnemySpecialState state, const std::vector<float>& values) {
    SetSpecialState(state, values);
    // SetSpecialState may refuse, for NONE or for most states on a dead enemy, so the state is
    // marked as held only if it was really added. A held state then stays until
    // AllDeleteSpecialState.
    if (IsSpecialState(state) && !IsHeldSpecialState(state)) _listHeldSpecialState.push_back(state);
}

bool Enemy::IsHeldSpecialState(EnemySpecialState s) const {
    return std::find(_listHeldSpecialState.begin(), _listHeldSpecialState.end(), s) != _listHeldSpecialState.end();
}

void Enemy::DeleteSpecialState(EnemySpecialState state) {
    // Another source taking its shield back must not strip what the kind itself holds.
    if (IsHeldSpecialState(state)) return;
    if (state == EnemySpecialState::ATK_UP) {
        _fAddAtkDmgRatio = 0;
        ReleaseEffect(_listEffects[1]);
    } else if (state == EnemySpecialState::INVINCIBLE || state == EnemySpecialState::STONE) {
        const EnemySpecialState other =
            state == EnemySpecialState::STONE ? EnemySpecialState::INVINCIBLE : EnemySpecialState::STONE;
        // The shield effect goes only when the other shield state is absent too. With STONE and
        // INVINCIBLE both set, removing one leaves the effect in place for the other.
        if (!IsSpecialState(other)) ReleaseEffect(_listEffects[0]);
    }
    std::erase(_listSpecialState, state);
}

void Enemy::SpecialStateEffectDelete() {
    for (auto& slot : _listEffects) ReleaseEffect(slot);
}

void Enemy::AllDeleteSpecialState() {
    SpecialStateEffectDelete();
    _listSpecialState.clear();
    _listHeldSpecialState.clear();
}

void Enemy::StopEnemy() {
    auto* anim = _anim.get();
    auto* navi = _navi.get();
    if (!anim || !navi) return;
    // Saves the speed only while the animation runs, so a second stop in a row does not overwrite
    // the saved value with 0.
    if (anim->speed() > 0) _fOriAniSpeed = anim->speed();
    anim->SetSpeed(0);
    if (navi->enabled()) navi->SetIsStopped(true);
}

void Enemy::ReturnOriAnimationSpeed() {
    auto* anim = _anim.get();
    auto* navi = _navi.get();
    if (!anim || !navi) return;
    // Relies on an earlier StopEnemy having saved a speed; the saved value is cleared afterwards,
    // so each return needs its own stop before it.
    anim->SetSpeed(_fOriAniSpeed);
    if (navi->enabled()) navi->SetIsStopped(false);
    _fOriAniSpeed = 0;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] movement tests
// ---------------------------------------------------------------------------------------------

bool Enemy::MoveDistanceCheck() {
    auto* navi = _navi.get();
    if (!navi || !navi->enabled() || navi->pathPending()) return false;
    if (_fMoveDistance <= 0) return true;
    // Each call takes off one frame's travel, so it belongs in a once-per-frame update. With 1
    // unit left, speed 5, a frame of 0.1 s and a coefficient of 1, two calls use up the distance
    // and the third returns true.
    _fMoveDistance -= navi->speed() * platform::Time::deltaTime() * _fSpeedCoe;
    return false;
}

bool Enemy::NavStopDistanceCheck() const {
    auto* navi = _navi.get();
    // While a path is still being computed the remaining distance says nothing about arrival, so
    // the answer is false until it is ready.
    if (!navi || !navi->enabled() || navi->pathPending()) return false;
    return navi->stoppingDistance() >= navi->remainingDistance();
}

bool Enemy::ChaseRangeCheck() const {
    platform::Transform* target = GetTargetTrans();
    if (!target || !_clEnemyData) return false;
    // Straight-line distance in three dimensions, not the length of the path; AttackRangeCheck
    // measures the same way.
    return platform::math::Distance(transform()->position(), target->position()) <= _clEnemyData->Chase_Range;
}

bool Enemy::AttackRangeCheck() const {
    const float range = _clCurrentAttackData._fAttackRange;
    if (range == -1) return false;
    platform::Transform* target = GetTargetTrans();
    if (!target) return false;
    return platform::math::Distance(transform()->position(), target->position()) <= range;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] targets and knockback
// ---------------------------------------------------------------------------------------------

void Enemy::SetTarget(platform::Transform* target) {
    if (target == GetTargetTrans()) return;
    _transTarget = target;
    _goTarget = target ? target->gameObject() : nullptr;
    // Called after both target fields are set, so ChangeTarget already sees the new target.
    // Setting the same target again does not reach it.
    ChangeTarget(target);
}

void Enemy::KnockBack(const platform::Vector3& dir, float fReactionDis, bool bUseEnemyReactionRate) {
    if (IsDead() || _bDeathStarted || IsStop()) return;
    float distance = fReactionDis;
    if (bUseEnemyReactionRate) {
        const int anim = static_cast<int>(_eAnimState);
        if (_eAnimState == ENEMY_ANIM::DEAD) return;
        // Compares positions in ENEMY_ANIM, so the values from PRE_ATK01 to ATK03_END must stay
        // one unbroken run of attack animations. Pushes that ignore the reaction rate skip this
        // test and can interrupt an attack.
        if (anim >= static_cast<int>(ENEMY_ANIM::PRE_ATK01) && anim <= static_cast<int>(ENEMY_ANIM::ATK03_END)) return;
        if (_fKnockbackDist != 0) return;
        // A reaction of 2 with a rate of 0.5 gives a push of 1; a rate of 0 gives none, as the
        // routine ends on its first pass.
        distance = fReactionDis * (_clEnemyData ? _clEnemyData->Knock_Back_Rate : 0.0f);
    } else if (_fKnockbackDist != 0) {
        return;
    }
    _fKnockbackDist = distance;
    StartOnScheduler(IEKnockback(this, _iLife, dir));
}

// ---------------------------------------------------------------------------------------------
// [SECTION] death
// ---------------------------------------------------------------------------------------------

void Enemy::HideHpBar() {
    if (CharacterUI* bar = _scrCharacterUI.get()) bar->gameObject()->SetActive(false);
    _scrCharacterUI.reset();
}

void Enemy::Dead() {
    if (_bDeathStarted) return;
    // Set before anything else, because the steps below run other code that may hurt or kill this
    // enemy again; UseHp and the other death methods then return at once.
    _bDeathStarted = true;
    HideHpBar();
    SpecialStateEffectDelete();
    DeadSpecial();
    // Raises _iLife, so this life's routines stop at their next step. The special death action
    // above therefore still runs under the old life number.
    EndSummonLinks();
    SetState(EnemyState::DEAD);
    ReportKill();
    PlaySoundName(_deathSound);
}

void Enemy::Dead_NoSpecial() {
    if (_bDeathStarted) return;
    _bDeathStarted = true;
    // A bar left shown would outlive its routine, which ends with the object.
    HideHpBar();
    SpecialStateEffectDelete();
    EndSummonLinks();
    SetState(EnemyState::DEAD);
    ReportKill();
    PlaySoundName(_deathSound);
}

void Enemy::CompulsionDead() {
    if (_bDeathStarted) return;
    // Sets the points directly without UseHp, and leaves _bDeathStarted for Dead to set, since
    // Dead would return early if it were already true.
    _iHp = 0;
    HideHpBar();
    SpecialStateEffectDelete();
    Dead();
}

void Enemy::DeadSpecial() {
    if (Enemy_DeadSpecial* special = _scrDeadSpecial.get()) special->PlayDeadSpecialAction();
}

void Enemy::EndSummonLinks() {
    // The parent's life is compared first, so a parent object reused for a new life keeps its new
    // list untouched.
    if (Enemy* parent = _parentEnemy.get(); parent && parent->_iLife == _iParentLife)
        std::erase_if(parent->_listSummon, [this](const SummonLink& l) { return l.enemy.get() == this; });
    _parentEnemy.reset();

    // Later links and this life's own belong to the next life no more.
    std::vector<SummonLink> snapshot = std::move(_listSummon);
    _listSummon.clear();
    ++_iLife;
    for (const SummonLink& link : snapshot) {
        Enemy* summon = link.enemy.get();
        // Skips summons that are gone, reused or already dying. The last test also stops a chain
        // of links that leads back to an enemy in the middle of its own death.
        if (!summon || summon->_iLife != link.life || summon->IsDead() || summon->_bDeathStarted) continue;
        summon->CompulsionDead();
    }
}

void Enemy::ReportKill() {
    if (_bKillReported) return;
    // Set before the callback, so a repeated report from inside it does nothing; Init clears it
    // for the next life.
    _bKillReported = true;
    if (_actionKillEnemy) _actionKillEnemy(this);
}

void Enemy::SetParentEnemy(Enemy* parent) {
    if (!parent || parent == this) return;
    _parentEnemy = parent;
    // Both sides store the other's life number, so either end of the link can tell when the other
    // has died and been reused.
    _iParentLife = parent->_iLife;
    parent->_listSummon.push_back({this, _iLife});
}

// ---------------------------------------------------------------------------------------------
// [SECTION] sounds and camera
// ---------------------------------------------------------------------------------------------

void Enemy::PlaySoundName(SoundNameFX name) const {
    PlaySoundName_String(std::string(ToString(name)));
}

void Enemy::PlaySoundName_String(const std::string& name) const {
    if (AudioManager* audio = AudioManager::_this.get()) audio->PlaySFX3D(name, transform()->position());
}

void Enemy::CameraShake() {
    if (CameraMovement* camera = CameraMovement::_this.get()) camera->Shake(0.05f);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] routines
// ---------------------------------------------------------------------------------------------

void Enemy::StartOnScheduler(platform::Routine routine) {
    // The routine is tied to this game object; without a scheduler it is dropped and never runs.
    if (CoroutineManager* scheduler = CoroutineManager::_this.get())
        scheduler->StartUpdateCoroutine(std::move(routine), gameObject());
}

platform::Routine Enemy::IEEnableHPBar(platform::Ref<Enemy> self, int life) {
    while (true) {
        Enemy* e = self.get();
        if (!e || e->_iLife != life || !e->_scrCharacterUI) co_return;
        // UseHp may set the timer back to 2 between frames, which extends this same routine
        // instead of needing another.
        if (e->_fHPBarLifeTime > 0) e->_fHPBarLifeTime -= platform::Time::deltaTime();
        if (e->_fHPBarLifeTime <= 0) {
            e->HideHpBar();
            co_return;
        }
        co_yield nullptr;
    }
}

platform::Routine Enemy::IEKnockback(platform::Ref<Enemy> self, int life, platform::Vector3 dir) {
    float power = kKnockbackPower;
    bool first = true;
    while (true) {
        Enemy* e = self.get();
        if (!e || e->_iLife != life) co_return;
        if (e->IsDead() || e->_bDeathStarted || e->_fKnockbackDist <= 0) {
            e->_fKnockbackDist = 0;
            co_return;
        }
        // The first pass moves nothing, and a paused game holds the push without ending it.
        if (!first && platform::Time::timeScale() > 0) {
            const float dt = platform::Time::deltaTime();
            power -= dt;
            // The power falls by 1 per second, so short pushes run at nearly 30. With a distance
            // of 1 and frames of 0.02 s, the steps are about 0.60 and 0.60: the last step is not
            // shortened, and the enemy moves about 1.2 for a direction of length 1.
            e->_fKnockbackDist -= dt * power;
            const platform::Vector3 from = e->transform()->position();
            const platform::Vector3 to = from + dir * dt * power;
            // A push ends at the edge of the walkable area: an enemy pushed into a wall (its agent
            // off, nothing pulls it back) stands where the player's shots meet the wall first.
            platform::NavMeshHit edge;
            if (OverWalkableArea(from) && platform::NavMesh::Raycast(from, to, edge)) {
                // Takes the edge point sideways but keeps the old height, so the enemy does not
                // jump to the height of the mesh.
                e->transform()->SetPosition({edge.position.x, from.y, edge.position.z});
                e->_fKnockbackDist = 0;
                co_return;
            }
            e->transform()->SetPosition(to);
        }
        first = false;
        co_yield nullptr;
    }
}

platform::Routine Enemy::IECameraOutCheck(platform::Ref<Enemy> self, int life) {
    while (true) {
        Enemy* e = self.get();
        // On death the routine ends and _bVisibleOnCamera keeps its last value.
        if (!e || e->_iLife != life || e->IsDead()) co_return;
        CameraMovement* movement = CameraMovement::_this.get();
        const platform::Camera* camera = movement ? movement->_mainCamera.get() : nullptr;
        if (camera) {
            const platform::Vector3 p = camera->WorldToScreenPoint(e->transform()->position());
            const auto& screen = e->world().Get<platform::Screen>();
            // Tests the enemy's position alone, not its size, so one whose position is just
            // outside the screen counts as unseen. A positive z means the point lies in front of
            // the camera; without that test, points behind it could pass.
            e->_bVisibleOnCamera = p.x > 0 && p.y > 0 && p.z > 0 && p.x < static_cast<float>(screen.width()) &&
                                   p.y < static_cast<float>(screen.height());
        } else {
            e->_bVisibleOnCamera = false;
        }
        co_yield nullptr;
    }
}

}  // namespace qm
