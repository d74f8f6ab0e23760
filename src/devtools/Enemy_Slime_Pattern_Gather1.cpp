/*
 * Runs an enemy from a script of steps, each with a state entry that may hold several phases.
 * TakeCurrentStep loads a step and names its routine, EnterCurrentState applies the phase through
 * SetState, and IEStartFSM keeps starting the named routine, which does one frame's work and calls
 * IteratorCheck when the phase is over. The registered End methods advance the script too, so
 * control is shared between routines and outside calls. The aim point, move distance and delay are
 * shared fields set on entering a phase and used up afterwards. Work that runs outside this
 * component checks the life number before acting.
 */
#include "devtools/Enemy_Slime_Pattern_Gather1.hpp"

#include "battle/BattleSeam.hpp"
#include "battle/BulletManager.hpp"
#include "battle/EffectManager.hpp"
#include "battle/StageManager.hpp"
#include "battle_ui/CharacterUI.hpp"
#include "enemies/EnemyBody.hpp"
#include "enemies/Enemy_TargetColision.hpp"
#include "enemy_projectiles/Bullet_Enemy_Parent.hpp"
#include "enemy_projectiles/WarningRange.hpp"
#include "foundation/core/CoroutineManager.hpp"
#include "foundation/core/FunctionManager.hpp"
#include "foundation/core/TimeManager.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/World.hpp"
#include "platform/nav/NavMeshAgent.hpp"
#include "platform/render/Renderer.hpp"

namespace qm {

namespace pm = platform::math;
using platform::Vector3;
using T = EnemyPatternType;

namespace {

// Time since the last frame; callers multiply it by SpeedCoe where the enemy's own slowdown must
// count.
float Dt() { return platform::Time::deltaTime(); }

void StopAgent(platform::NavMeshAgent* navi) {
    if (!navi) return;
    navi->SetIsStopped(true);
    navi->SetSpeed(0);
}

// Speed 0 is a valid argument: the agent is then released but stays where it is, as after a jump.
void GoAgent(platform::NavMeshAgent* navi, float speed) {
    if (!navi) return;
    navi->SetIsStopped(false);
    navi->SetSpeed(speed);
}

void SetAttackSpeedParameter(platform::Animator* a, float value) {
    // The parameter is tested first, so animators without it are left alone.
    if (a && a->HasParameter("fAttackSpeed03")) a->SetFloat("fAttackSpeed03", value);
}

}  // namespace

Enemy_Slime_Pattern_Gather1::Enemy_Slime_Pattern_Gather1() {
    using E = Enemy_Slime_Pattern_Gather1;
    // The driver starts routines by name, so these names must equal what ToName gives for a step's
    // pattern, plus the "CHASE" and "WAITING" that SetChase and ChaseStop write directly. A name
    // that does not match makes the enemy stand idle.
    RegisterRoutine("NONE", &E::NONE);
    RegisterRoutine("WAITING", &E::WAITING);
    RegisterRoutine("IDLE", &E::IDLE);
    RegisterRoutine("PATROL", &E::PATROL);
    RegisterRoutine("CHASE", &E::CHASE);
    RegisterRoutine("MOVE", &E::MOVE);
    RegisterRoutine("ATK01", &E::ATK01);
    RegisterRoutine("ATK02", &E::ATK02);
    RegisterRoutine("ATK03", &E::ATK03);
    // These can be called by name; Invoke("InvokeDead") depends on it, so renaming a method means
    // changing its string as well.
    RegisterMethod("FSM_Start", &E::FSM_Start);
    RegisterMethod("AppearanceCheck", &E::AppearanceCheck);
    RegisterMethod("End_Hit", &E::End_Hit);
    RegisterMethod("EndHide", &E::EndHide);
    RegisterMethod("EndReturn", &E::EndReturn);
    RegisterMethod("InvokeDead", &E::InvokeDead);
    RegisterMethod("EndPreAttack", &E::EndPreAttack);
    RegisterMethod("EndAttack", &E::EndAttack);
    RegisterMethod("EndAttackEnd", &E::EndAttackEnd);
    RegisterMethod("LookTargetOnce", &E::LookTargetOnce);
    RegisterMethod("LookTarget", &E::LookTarget);
    RegisterMethod("LookStop", &E::LookStop);
    RegisterMethod("Fire_Pos_1", &E::Fire_Pos_1);
    RegisterMethod("Fire_Pos_2", &E::Fire_Pos_2);
    RegisterMethod("Fire_Pos_3", &E::Fire_Pos_3);
    RegisterMethod("FireIndex_Pos_1", &E::FireIndex_Pos_1);
    RegisterMethod("FireIndex_Pos_2", &E::FireIndex_Pos_2);
    RegisterMethod("FireIndex_Pos_3", &E::FireIndex_Pos_3);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] start-up and driver
// ---------------------------------------------------------------------------------------------

void Enemy_Slime_Pattern_Gather1::Init2() {
    if (auto* anim = _anim.get()) anim->Rebind();
    // Assigned directly because SetState does nothing while IsDead() holds.
    _eEnemyState = EnemyState::NONE;
    SetCurrentAttackData(0);
    SetState(EnemyState::APPEARANCE);
    _bLook = false;
    if (auto* navi = _navi.get()) {
        const float sx = transform()->localScale().x;
        // The radius is divided by the scale so that radius times scale comes to 0.75: a scale of
        // 1.5 gives 0.5. A scale of 0 is treated as 1 to avoid dividing by zero.
        navi->SetRadius(0.75f / (sx != 0 ? sx : 1));
    }
    _currentPattern = nullptr;
    _currentStateData = nullptr;
    _iRandomMoveCount = 0;
    if (EnemyPatternTest* pattern = _enemyPattern.get()) {
        pattern->Init();
        // Taken after Init, so the walk uses the iterator as the pattern holds it after that call.
        _iterPattern = pattern->IterPattern;
    }
}

// Shows the idle clip and leaves the real start to IEFSM_Start. That routine is run by
// CoroutineManager and not by this component, so it carries a Ref and the current life number to
// notice when it is out of date.
void Enemy_Slime_Pattern_Gather1::FSM_Start() {
    SetState(EnemyState::APPEARANCE_IDLE);
    if (CoroutineManager* scheduler = CoroutineManager::_this.get())
        scheduler->StartUpdateCoroutine(IEFSM_Start(this, _iLife), gameObject());
}

platform::Routine Enemy_Slime_Pattern_Gather1::IEFSM_Start(platform::Ref<Enemy_Slime_Pattern_Gather1> self, int life) {
    while (true) {
        Enemy_Slime_Pattern_Gather1* e = self.get();
        // Stops waiting when the object is gone, has died, or has begun another life, so that an
        // old wait cannot start the script a second time.
        if (!e || e->_iLife != life || e->IsDead()) co_return;
        StageManager* stages = StageManager::_this.get();
        // Without a stage manager there is nothing to wait for, and the enemy starts at once.
        if (!stages || stages->_bStageStart) break;
        co_yield nullptr;
    }
    // Needs no null test, because the loop checked the same reference on this pass and has not
    // yielded since.
    Enemy_Slime_Pattern_Gather1* e = self.get();
    if (auto* body = e->_scrEnemyBody.get()) body->EnableColider();
    if (auto* hit = e->_scrEnemyTargetColision.get()) hit->EnableColider();
    if (EnemyPatternTest* pattern = e->_enemyPattern.get()) pattern->StartPattern();
    // This sets the routine name that StartFSM reads, so it must come before it, and after
    // StartPattern.
    e->TakeCurrentStep();
    // Attack entry 0 before the first state, so that a script opening with its second or third
    // attack winds up with that attack's own entry.
    e->SetCurrentAttackData(0);
    e->EnterCurrentState();
    e->StartFSM();
}

void Enemy_Slime_Pattern_Gather1::StartFSM() { _coFCM = StartCoroutine(IEStartFSM()); }

void Enemy_Slime_Pattern_Gather1::KillFSM() {
    StopAllCoroutines();
    _coFCM = {};
}

platform::Routine Enemy_Slime_Pattern_Gather1::IEStartFSM() {
    while (true) {
        // The name is read afresh on each pass, so writing _strCurrentPattern switches behaviour
        // once the running routine ends, which is one frame at most for the routines here.
        platform::Coroutine step = StartCoroutine(_strCurrentPattern);
        // A name without a routine (ATK04..ATK06) holds for a frame instead of spinning the loop.
        if (step.done()) co_yield nullptr;
        else co_yield step;
    }
}

void Enemy_Slime_Pattern_Gather1::SetAnimationNo(ENEMY_ANIM eAnimState) {
    if (auto* a = _anim.get(); a && a->HasParameter("iState")) a->SetInteger("iState", static_cast<int>(eAnimState));
    // HIT and DEAD are not remembered, so _eAnimState still names the clip that End_Hit must go
    // back to.
    if (eAnimState != ENEMY_ANIM::DEAD && eAnimState != ENEMY_ANIM::HIT) _eAnimState = eAnimState;
}

void Enemy_Slime_Pattern_Gather1::SetAnimation(ENEMY_ANIM eAnim) {
    auto* a = _anim.get();
    if (!a) return;
    if (eAnim == ENEMY_ANIM::HIT) {
        // Starts the hit clip from its beginning, so a second hit during the first restarts it.
        // The remembered clip is left alone.
        a->Play("HIT", -1, 0);
        return;
    }
    const std::string previous(ToName(_eAnimState));
    // The old trigger is cleared first, or one not yet consumed could fire after the new one.
    if (a->HasParameter(previous)) a->ResetTrigger(previous);
    _eAnimState = eAnim;
    const std::string next(ToName(eAnim));
    if (a->HasParameter(next)) a->SetTrigger(next);
}

// Sends the remembered clip number again, which ends the hit reaction without touching the state
// or the script.
void Enemy_Slime_Pattern_Gather1::End_Hit() { SetAnimationNo(_eAnimState); }

void Enemy_Slime_Pattern_Gather1::AppearanceCheck() {
    if (SubType == 2) SetState(EnemyState::APPEARANCE_IMME);
}

void Enemy_Slime_Pattern_Gather1::InvokeDead() {
    gameObject()->SetActive(false);
    // Leaves the renderer on, so an enemy that was hidden when it died is visible if the object is
    // activated again.
    if (auto* r = _renderer.get()) r->SetEnabled(true);
}

// Drops a pending InvokeDead, which would otherwise switch the object off during a later life.
void Enemy_Slime_Pattern_Gather1::OnDisable() { CancelInvoke(); }
void Enemy_Slime_Pattern_Gather1::OnDestroy() { CancelInvoke(); }

// ---------------------------------------------------------------------------------------------
// [SECTION] state table
// ---------------------------------------------------------------------------------------------

void Enemy_Slime_Pattern_Gather1::Store(EnemyState stored, EnemyState requested) {
    // Traces only a real change of the stored state, under the requested name, so a second attack
    // is logged as itself although it is stored as attack 1. Appearance states are left out.
    if (_bTraceStates && _eEnemyState != stored && stored != EnemyState::APPEARANCE)
        battle::Trace(world(), gameObject()->name() + " " + std::string(ToName(requested)) + " (" + _strCurrentPattern + ")");
    _eEnemyState = stored;
}

// Stores a state, picks its clip and prepares the fields its routine will use. Entering MOVE can
// call IteratorCheck and so come back here for a later step, which means the state after the call
// need not be the one asked for.
void Enemy_Slime_Pattern_Gather1::SetState(EnemyState eState) {
    if (IsDead()) return;
    auto* navi = _navi.get();
    const int si = static_cast<int>(eState);
    // Relies on both enums listing wind-up, attack and end in turn for attacks 1 to 3. A state
    // four places after PRE_ATK01 gives n = 4 / 3 = 1 and phase = 4 % 3 = 1, the attack phase of
    // the second attack, and its clip is four places after the first wind-up clip.
    if (si >= static_cast<int>(EnemyState::PRE_ATK01) && si <= static_cast<int>(EnemyState::ATK03_END)) {
        // Every attack number is stored as attack 1's three states, shown with its own clips.
        const int n = (si - static_cast<int>(EnemyState::PRE_ATK01)) / 3;
        const int phase = (si - static_cast<int>(EnemyState::PRE_ATK01)) % 3;
        const auto anim = static_cast<ENEMY_ANIM>(static_cast<int>(ENEMY_ANIM::PRE_ATK01) + 3 * n + phase);
        if (phase == 0) {
            // The attack entry is chosen only in the wind-up; the attack and end phases go on
            // using it.
            SetCurrentAttackData(n);
            Store(EnemyState::PRE_ATK01, eState);
            SetAnimationNo(anim);
            SetPreAttack();
        } else if (phase == 1) {
            SetAttack();
            Store(EnemyState::ATK01, eState);
            SetAnimationNo(anim);
        } else {
            SetAttackEnd();
            Store(EnemyState::ATK01_END, eState);
            SetAnimationNo(anim);
        }
        return;
    }
    switch (eState) {
        case EnemyState::IDLE:
            // Counted down by the IDLE routine. Without enemy data it is 0, so the script moves on
            // at the first idle frame.
            _fDelayTime = EnemyData ? EnemyData->Hold_Time : 0;
            if (navi) {
                // Enabled before it is stopped, because a jump attack or EndHide may have switched
                // the agent off.
                navi->SetEnabled(true);
                StopAgent(navi);
            }
            Store(EnemyState::IDLE, eState);
            SetAnimationNo(ENEMY_ANIM::IDLE);
            break;
        case EnemyState::PATROL:
            if (navi) navi->SetSpeed(0);
            Store(EnemyState::PATROL, eState);
            SetAnimationNo(ENEMY_ANIM::IDLE);
            break;
        case EnemyState::MOVE: {
            const float chance = EnemyData ? EnemyData->Move_Chance : 0;
            // With a Move_Chance of 0.3 the second weight is 0.7, and drawing it skips the move. A
            // chance of 0 makes no draw at all, so the move goes ahead.
            if (chance != 0 && CurrentType() == T::RANDOM_MOVE && FunctionManager::Choose({chance, 1 - chance}) == 1) {
                IteratorCheck();
                // Returns at once because IteratorCheck has already entered another state; storing
                // MOVE now would overwrite it.
                return;
            }
            Store(EnemyState::MOVE, eState);
            SetMove(CurrentType());
            break;
        }
        case EnemyState::HIT:
            // A hit only shows a clip and notes the agent's speed. Neither the stored state nor
            // the routine changes, so the script carries on underneath.
            if (navi) _fCurrentMoveSpeed = navi->speed();
            SetAnimationNo(ENEMY_ANIM::HIT);
            break;
        case EnemyState::DEAD:
            Store(EnemyState::DEAD, eState);
            // The agent is touched only while active and enabled, since death can come during a
            // jump or while buried, when it is switched off.
            if (navi && navi->gameObject()->activeInHierarchy() && navi->enabled()) StopAgent(navi);
            // Puts the clip speed back to normal, so a slowed enemy does not die in slow motion.
            SetAnimationSpeed(1);
            if (auto* body = _scrEnemyBody.get()) body->DisableCollider();
            if (auto* hit = _scrEnemyTargetColision.get()) hit->DisableCollider();
            SetAnimationNo(ENEMY_ANIM::DEAD);
            // Stops the driver first, so no routine moves the body while the death clip plays;
            // InvokeDead then switches the object off after _fObjDisableTime.
            KillFSM();
            Invoke("InvokeDead", _fObjDisableTime);
            if (Locator == 1) {
                PlaySoundName(SoundNameFX::fx_boss_dead);
                if (TimeManager* time = TimeManager::_this.get()) time->Slow(2.5f, 0.5f);
            }
            break;
        case EnemyState::RETURN:
            Store(EnemyState::RETURN, eState);
            SetAnimationNo(ENEMY_ANIM::RETURN);
            break;
        // The three appearance variants are stored as the same APPEARANCE state and differ only in
        // their clip.
        case EnemyState::APPEARANCE:
            Store(EnemyState::APPEARANCE, eState);
            SetAnimationNo(ENEMY_ANIM::APPEARANCE);
            break;
        case EnemyState::APPEARANCE_IDLE:
            Store(EnemyState::APPEARANCE, eState);
            SetAnimationNo(ENEMY_ANIM::IDLE);
            break;
        case EnemyState::APPEARANCE_IMME:
            Store(EnemyState::APPEARANCE, eState);
            SetAnimationNo(ENEMY_ANIM::APPEARANCE_IMME);
            break;
        default:
            break;
    }
}

// The new target is not read here. A coerced, idle or random move ends early, a patrol repeats its
// range checks at once, and other steps carry on as they are.
void Enemy_Slime_Pattern_Gather1::ChangeTarget(platform::Transform* /*trans*/) {
    if (IsDead() || !StateEntry()) return;
    const T type = CurrentType();
    if (StateEntry()->_enemyPattern == EnemyPattern::MOVE) {
        if (type == T::COER_MOVE || type == T::IDLE_MOVE) {
            IteratorCheck();
        } else if (type == T::RANDOM_MOVE) {
            // Cleared so that the remaining legs are dropped and the next random move draws a new
            // count.
            _iRandomMoveCount = 0;
            IteratorCheck();
        }
    } else if (StateEntry()->_enemyPattern == EnemyPattern::PATROL) {
        if (AttackRangeCheck()) IteratorCheck();
        else if (ChaseRangeCheck()) SetChase(type);
        else ChaseStop();
    }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] script walk
// ---------------------------------------------------------------------------------------------

void Enemy_Slime_Pattern_Gather1::TakeCurrentStep() {
    // With no iterator or pattern both pointers become null and the routine name falls back to
    // "NONE", so the driver idles and does not start a stale step.
    _currentPattern = _iterPattern && _enemyPattern ? _iterPattern->Current() : nullptr;
    _currentStateData = _currentPattern ? _currentPattern->EnemyStateData : nullptr;
    _strCurrentPattern = StateEntry() ? std::string(ToName(StateEntry()->_enemyPattern)) : "NONE";
}

void Enemy_Slime_Pattern_Gather1::EnterCurrentState() {
    if (StateEntry()) SetState(StateEntry()->GetCurrentEnemyState());
}

void Enemy_Slime_Pattern_Gather1::IteratorCheck() { IteratorCheck_Content(); }

// Advances on two levels: first through the phases of the current entry, then, after the last one,
// to the next script step. An attack step therefore needs three calls, one each for the wind-up,
// the attack and its end. Running off the end of the script restarts it.
void Enemy_Slime_Pattern_Gather1::IteratorCheck_Content() {
    if (IsDead() || !_iterPattern || !_enemyPattern) return;
    // A step without a state entry (its kind has none) ends at once.
    if (!StateEntry() || StateEntry()->IsEnemyStateEnd()) {
        if (!_iterPattern->MoveNext()) {
            IterReset();
            return;
        }
        TakeCurrentStep();
        EnemyPatternTest* pattern = _enemyPattern.get();
        // Despite its name, a true result from IsIterSkip means the step is to be played; false,
        // or a step without an entry, sends the walk on to IterSkip.
        if (!pattern || !pattern->IsIterSkip(_currentPattern) || !StateEntry()) {
            IterSkip();
            return;
        }
    } else {
        StateEntry()->NextEnemyState();
    }
    EnterCurrentState();
}

void Enemy_Slime_Pattern_Gather1::IterReset() {
    _iRandNo = -1;
    if (!_iterPattern || !_enemyPattern) return;
    _iterPattern->Reset();
    // After Reset the iterator stands before the first step, so one MoveNext is needed before a
    // step can be taken.
    _iterPattern->MoveNext();
    TakeCurrentStep();
    SetCurrentAttackData(0);  // before the state: see IEFSM_Start
    EnterCurrentState();
}

void Enemy_Slime_Pattern_Gather1::IterSkip() {
    if (!_iterPattern) return;
    EnemyPatternTest* pattern = _enemyPattern.get();
    // A loop rather than recursion; one pass over the script at most, so a script whose every
    // step is skipped (or unlinked) restarts instead of looping for ever.
    const size_t limit = pattern ? pattern->_listEnemyPatternData.size() : 0;
    // With three steps in the script at most three are tried. A limit of 0, from a missing pattern
    // or an empty script, goes straight to the restart below.
    for (size_t tries = 0; tries < limit; ++tries) {
        if (!_iterPattern->MoveNext()) {
            IterReset();
            return;
        }
        TakeCurrentStep();
        if (pattern->IsIterSkip(_currentPattern) && StateEntry()) {
            EnterCurrentState();
            return;
        }
    }
    IterReset();
}

// ---------------------------------------------------------------------------------------------
// [SECTION] idle, patrol, chase, wait
// ---------------------------------------------------------------------------------------------

platform::Routine Enemy_Slime_Pattern_Gather1::NONE() { co_yield nullptr; }

platform::Routine Enemy_Slime_Pattern_Gather1::IDLE() {
    // SpeedCoe stretches the wait: a hold of 1 second at 0.5 lasts 2 seconds, and at 0 the
    // countdown stands still.
    _fDelayTime -= Dt() * SpeedCoe;
    if (_fDelayTime <= 0) IteratorCheck();
    co_yield nullptr;
}

platform::Routine Enemy_Slime_Pattern_Gather1::PATROL() {
    if (SpeedCoe > 0) {
        // Attack range is tested before chase range, because an enemy close enough to attack
        // should go on to its next step and not start running.
        if (AttackRangeCheck()) IteratorCheck();
        else if (ChaseRangeCheck()) SetChase(CurrentType());
        else ChaseStop();
    }
    co_yield nullptr;
}

platform::Routine Enemy_Slime_Pattern_Gather1::CHASE() {
    if (SpeedCoe > 0) {
        auto* navi = _navi.get();
        platform::Transform* target = GetTargetTrans();
        switch (CurrentType()) {
            case T::ALWAYS:
                // The step is still the patrol that led here, so IteratorCheck leaves it for the
                // next step. Until then the destination is renewed each frame, and the enemy
                // follows a moving target.
                if (AttackRangeCheck()) IteratorCheck();
                else if (navi && target) navi->SetDestination(target->position());
                break;
            case T::STRAIGHT:
                if (AttackRangeCheck()) IteratorCheck();
                else if (MoveDistanceCheck()) {
                    if (ChaseRangeCheck()) SetChase(T::STRAIGHT);
                    else ChaseStop();
                }
                break;
            // A HIDE chase does nothing per frame; EndHide and EndReturn carry it forward.
            default:
                break;
        }
    }
    co_yield nullptr;
}

platform::Routine Enemy_Slime_Pattern_Gather1::WAITING() {
    const T type = CurrentType();
    // Only these three types look for the target again. When neither range check passes, the name
    // stays "WAITING" and the same checks run next frame.
    if (SpeedCoe > 0 && (type == T::STRAIGHT || type == T::ALWAYS || type == T::HIDE)) {
        if (AttackRangeCheck()) IteratorCheck();
        else if (ChaseRangeCheck()) SetChase(type);
    }
    co_yield nullptr;
}

float Enemy_Slime_Pattern_Gather1::StepValue(size_t i) const {
    // A value missing from the step's list reads as 0, so short lists are allowed.
    return _enemyPattern && _currentPattern && _currentPattern->_listValue.size() > i ? _currentPattern->_listValue[i] : 0.0f;
}

// Picks a point in a square around the target, not a circle. With a first step value of 3, x and z
// each shift by up to 3, so a corner lies about 4.24 away. The target's height is kept, and
// without a target the enemy's own position is the centre.
Vector3 Enemy_Slime_Pattern_Gather1::RandomOffsetAroundTarget() const {
    const float r = StepValue(0);
    platform::Transform* target = GetTargetTrans();
    const Vector3 base = target ? target->position() : transform()->position();
    const float x = platform::Random::Range(-r, r);
    const float z = platform::Random::Range(-r, r);
    return base + Vector3(x, 0, z);
}

void Enemy_Slime_Pattern_Gather1::SetChase(T eChaseType) {
    if (IsDead()) return;
    // Only the routine name changes: the script step stays current, so CurrentType still describes
    // it while CHASE runs.
    _strCurrentPattern = "CHASE";
    auto* navi = _navi.get();
    platform::Transform* target = GetTargetTrans();
    const qm::EnemyData* d = EnemyData.get();
    switch (eChaseType) {
        case T::HIDE:
            Hide(0);
            // Drawn now and kept, as EndHide later uses this point for both the warning marker and
            // the place to come up.
            _vec3MovePos = RandomOffsetAroundTarget();
            break;
        case T::ALWAYS:
            if (navi && d) {
                GoAgent(navi, d->Chase_Speed);
                if (target) navi->SetDestination(target->position());
            }
            break;
        case T::STRAIGHT:
            if (navi && d) {
                navi->SetIsStopped(false);
                // Spreads the length evenly around Chase_Distance: 6 with a variation of 2 gives
                // between 5 and 7.
                _fMoveDistance = d->Chase_Distance + platform::Random::value() * d->Chase_Distance_Vari -
                                 0.5f * d->Chase_Distance_Vari;
                navi->SetSpeed(d->Chase_Speed);
                if (target) navi->SetDestination(target->position());
            }
            break;
        default:
            break;
    }
    SetAnimationNo(ENEMY_ANIM::WALK);
}

void Enemy_Slime_Pattern_Gather1::ChaseStop() {
    if (IsDead()) return;
    _strCurrentPattern = "WAITING";
}

// ---------------------------------------------------------------------------------------------
// [SECTION] hiding and return
// ---------------------------------------------------------------------------------------------

void Enemy_Slime_Pattern_Gather1::PlayEntrySound(int k) {
    // The number picks a slot in the entry's sound list, and the slot holds the index to play. A
    // slot the list lacks is silently ignored, so entries may leave sounds out.
    if (!StateEntry() || k < 0 || k >= static_cast<int>(StateEntry()->_listFxSoundIndex.size())) return;
    PlaySoundIndex(StateEntry()->_listFxSoundIndex[static_cast<size_t>(k)]);
}

// 0 buries the enemy and 1 brings it back; other values do nothing. The special state, both
// colliders and the UI must change together, or a buried enemy could still be touched or show its
// UI.
void Enemy_Slime_Pattern_Gather1::Hide(int iHide) {
    if (IsDead()) return;
    if (iHide == 0) {
        SetSpecialState(EnemySpecialState::HIDE);
        if (auto* body = _scrEnemyBody.get()) body->DisableCollider();
        if (auto* hit = _scrEnemyTargetColision.get()) hit->DisableCollider();
        if (auto* ui = _scrCharacterUI.get()) ui->DisableUI();
        PlayEntrySound(0);
    } else if (iHide == 1) {
        DeleteSpecialState(EnemySpecialState::HIDE);
        if (auto* body = _scrEnemyBody.get()) body->EnableColider();
        if (auto* hit = _scrEnemyTargetColision.get()) hit->EnableColider();
        if (auto* ui = _scrCharacterUI.get()) ui->EnableUI();
        PlayEntrySound(1);
    }
}

// Puts a warning marker at the drawn point and moves the buried enemy under it. The marker's
// callback then brings it up through StartReturn.
void Enemy_Slime_Pattern_Gather1::EndHide() {
    if (IsDead()) return;
    EffectManager* effects = EffectManager::_this.get();
    WarningRange* marker = effects ? effects->FindUnusedWarningMonsterEffect() : nullptr;
    auto* navi = _navi.get();
    if (!marker) {
        // No warning to show: come up at the drawn point at once rather than stay buried.
        transform()->SetPosition(_vec3MovePos);
        StartReturn();
        return;
    }
    _warning = marker;
    marker->gameObject()->SetActive(true);
    platform::Ref<Enemy_Slime_Pattern_Gather1> self(this);
    const int life = _iLife;
    marker->SetWarningRange_Char(
        _vec3MovePos,
        [self, life] {
            // The marker can finish after this enemy has died and been reused, so the life number
            // is compared before anything is brought up.
            if (auto* e = self.get(); e && e->_iLife == life) e->StartReturn();
        },
        navi ? navi->radius() : 0.5f, 1.0f);
    // The position is read back from the marker, so the enemy comes up where the warning is shown.
    transform()->SetPosition(marker->transform()->position());
    // Switched off only after its radius was read above. StartReturn switches it on again.
    if (navi) navi->SetEnabled(false);
}

void Enemy_Slime_Pattern_Gather1::StartReturn() {
    if (IsDead()) return;
    // Colliders, UI and agent come back before the RETURN clip starts; EndReturn then gives
    // control back to the script.
    Hide(1);
    if (auto* navi = _navi.get()) navi->SetEnabled(true);
    SetState(EnemyState::RETURN);
}

void Enemy_Slime_Pattern_Gather1::EndReturn() {
    if (IsDead()) return;
    EndReturn_Content();
}

void Enemy_Slime_Pattern_Gather1::EndReturn_Content() {
    if (!StateEntry()) return;
    // COER_HIDE is a script step of its own, so the script advances. A HIDE chase was only a
    // detour within a step, so that step's own routine takes over again.
    if (CurrentType() == T::COER_HIDE) IteratorCheck();
    else _strCurrentPattern = std::string(ToName(StateEntry()->_enemyPattern));
}

// ---------------------------------------------------------------------------------------------
// [SECTION] moves
// ---------------------------------------------------------------------------------------------

void Enemy_Slime_Pattern_Gather1::SetMove(T eChaseType) {
    if (IsDead()) return;
    auto* navi = _navi.get();
    const qm::EnemyData* d = EnemyData.get();
    platform::Transform* target = GetTargetTrans();
    // One leg in a random direction, shared by IDLE_MOVE and RANDOM_MOVE. A Move_Distance of 4
    // with a variation of 2 gives a leg between 3 and 5 long.
    const auto idleMove = [&] {
        if (navi && d) {
            const float a = platform::Random::Range(-1.0f, 1.0f);
            const float b = platform::Random::Range(-1.0f, 1.0f);
            Vector3 dir = pm::Normalized(Vector3(a, 0, b));
            // Two draws of zero have no direction, so the leg goes along the forward axis instead
            // of having no length.
            if (pm::SqrMagnitude(dir) == 0) dir = pm::kForward;
            const float dist =
                d->Move_Distance + platform::Random::value() * d->Move_Distance_Vari - 0.5f * d->Move_Distance_Vari;
            GoAgent(navi, d->Move_Speed);
            navi->SetDestination(transform()->position() + dir * dist);
        }
        SetAnimationNo(ENEMY_ANIM::WALK);
    };
    switch (eChaseType) {
        case T::COER_HIDE:
            Hide(0);
            _vec3MovePos = RandomOffsetAroundTarget();
            if (navi) {
                navi->SetDestination(_vec3MovePos);
                // The agent gets its destination but is held still, because EndHide moves the
                // enemy there directly.
                navi->SetIsStopped(true);
            }
            SetAnimationNo(ENEMY_ANIM::WALK);
            break;
        case T::COER_MOVE:
            if (navi && d && target) {
                const float dist = d->Chase_Distance + platform::Random::value() * d->Chase_Distance_Vari -
                                   0.5f * d->Chase_Distance_Vari;
                const Vector3 dir = pm::Normalized(target->position() - transform()->position());
                GoAgent(navi, d->Chase_Speed);
                // The target gives only the direction. The length is drawn from the chase
                // distance, so the move may stop short of the target or pass it.
                navi->SetDestination(transform()->position() + dir * dist);
            }
            SetAnimationNo(ENEMY_ANIM::WALK);
            break;
        case T::RANDOM_MOVE:
            // Drawn only when no legs are left, because MOVE calls SetMove again between legs and
            // must not restart the count. The upper bound is exclusive, hence the + 1: limits of 2
            // and 4 give 2, 3 or 4 legs.
            if (_iRandomMoveCount <= 0 && d) _iRandomMoveCount = platform::Random::Range(d->Move_Min, d->Move_Max + 1);
            idleMove();
            break;
        case T::IDLE_MOVE:
            idleMove();
            break;
        case T::TELEPORT:
            // Only the point is chosen here; the jump itself happens when MOVE next runs with
            // SpeedCoe above 0.
            _vec3MovePos = RandomOffsetAroundTarget();
            break;
        default:
            break;
    }
}

platform::Routine Enemy_Slime_Pattern_Gather1::MOVE() {
    if (SpeedCoe > 0) {
        switch (CurrentType()) {
            case T::COER_MOVE:
            case T::IDLE_MOVE:
                if (NavStopDistanceCheck()) IteratorCheck();
                break;
            case T::RANDOM_MOVE:
                if (NavStopDistanceCheck()) {
                    // A count of 3 gives three legs: SetState began the first, the drops to 2 and
                    // 1 each begin another, and the drop to 0 moves the script on.
                    --_iRandomMoveCount;
                    if (_iRandomMoveCount <= 0) {
                        _iRandomMoveCount = 0;
                        IteratorCheck();
                    } else {
                        SetMove(T::RANDOM_MOVE);
                    }
                }
                break;
            case T::TELEPORT:
                transform()->SetPosition(_vec3MovePos);
                IteratorCheck();
                break;
            // COER_HIDE has no work per frame; it waits for EndHide and EndReturn.
            default:
                break;
        }
    }
    co_yield nullptr;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] attacks
// ---------------------------------------------------------------------------------------------

Vector3 Enemy_Slime_Pattern_Gather1::FlatTarget() const {
    const Vector3 own = transform()->position();
    platform::Transform* target = GetTargetTrans();
    // Without a target the aim is one step straight ahead, so callers still get a usable
    // direction.
    if (!target) return own + transform()->forward();
    const Vector3 t = target->position();
    // Uses the enemy's own height, so turning towards the point does not tilt the body.
    return {t.x, own.y, t.z};
}

void Enemy_Slime_Pattern_Gather1::SetPreAttack() {
    if (IsDead()) return;
    const Vector3 own = transform()->position();
    if (CurrentType() == T::DASH_THROUGH) {
        _vec3TargetPos = FlatTarget();
        _vec3DestDir = pm::Normalized(_vec3TargetPos - own);
        // Moves the aim point to a fixed distance along the line to the target. With the target 3
        // away and a second step value of 8, the dash ends 8 away, beyond the target.
        _vec3TargetPos = own + _vec3DestDir * StepValue(1);
        // Looking at its own position would give no direction, so the turn is skipped when the two
        // points coincide.
        if (pm::SqrMagnitude(_vec3TargetPos - own) > 0) transform()->LookAt(_vec3TargetPos);
        _fMoveDistance = pm::Distance(own, _vec3TargetPos);
    } else {
        LookTargetOnce();
    }
    if (auto* navi = _navi.get()) {
        // The agent is released but given speed 0, so it holds its place during the wind-up.
        navi->SetIsStopped(false);
        navi->SetSpeed(0);
    }
}

void Enemy_Slime_Pattern_Gather1::SetAttack() {
    if (IsDead()) return;
    switch (CurrentType()) {
        case T::DASH:
        case T::DASH_MELEE:
            PlayEntrySound(0);
            AttackDash_Content();
            break;
        case T::DASH_ALWAYS:
            PlayEntrySound(0);
            AttackDashAlways_Content();
            break;
        case T::DASH_JUMP:
            PlayEntrySound(0);
            AttackDashJump_Content();
            break;
        // No sound here: the FireIndex_Pos methods play the entry's first sound with each shot.
        case T::FIRE: AttackFire_Content(); break;
        case T::FIRE_ROTATION: AttackFireRotation_Content(); break;
        case T::JUMP:
            PlayEntrySound(0);
            AttackJump_Content();
            break;
        case T::DASH_THROUGH:
            PlayEntrySound(0);
            AttackDashThrough_Content();
            break;
        default: break;
    }
}

void Enemy_Slime_Pattern_Gather1::AttackMeleeStop_Content() { StopAgent(_navi.get()); }

void Enemy_Slime_Pattern_Gather1::AttackDash_Content() {
    if (auto* body = _scrEnemyBody.get()) body->ResetCol();
    // The agent is stopped because Attack moves the transform itself, over the _fMoveDistance set
    // during the wind-up.
    StopAgent(_navi.get());
}

void Enemy_Slime_Pattern_Gather1::AttackDashAlways_Content() {
    GoAgent(_navi.get(), _clCurrentAttackData._fAttackSpeed);
    // Here _fDelayTime is in seconds, taken from the first step value, while the agent does the
    // running. The tick damage flag stays on until SetAttackEnd clears it.
    _fDelayTime = StepValue(0);
    _bTickDmg = true;
}

void Enemy_Slime_Pattern_Gather1::AttackFire_Content() { StopAgent(_navi.get()); }
void Enemy_Slime_Pattern_Gather1::AttackFireRotation_Content() { StopAgent(_navi.get()); }

void Enemy_Slime_Pattern_Gather1::AttackDashThrough_Content() {
    if (auto* body = _scrEnemyBody.get()) body->ResetCol();
    SetAttackSpeedParameter(_anim.get(), _clCurrentAttackData._fAttackSpeed);
    // For this attack _fDelayTime holds the distance left to cover, not a time.
    _fDelayTime = _fMoveDistance;
    StopAgent(_navi.get());
}

// A jump whose speed is given in units per second. _fJumpSpeed is the share of the jump done each
// second: an attack speed of 10 over a distance of 5 gives 2, so the flight takes half a second
// and the clip is set to the same rate.
void Enemy_Slime_Pattern_Gather1::AttackDashJump_Content() {
    if (auto* body = _scrEnemyBody.get()) body->ResetCol();
    auto* navi = _navi.get();
    if (navi) navi->SetIsStopped(false);
    const Vector3 own = transform()->position();
    const float s = _clCurrentAttackData._fAttackSpeed;
    const float distance = pm::Distance(own, _vec3TargetPos);
    // An aim point on the enemy itself leaves the jump in place.
    _fJumpSpeed = distance > 0 ? s / distance : 0;
    SetAttackSpeedParameter(_anim.get(), _fJumpSpeed);
    Vector3 landing = _vec3TargetPos;
    if (navi) {
        navi->SetSpeed(_fJumpSpeed);
        navi->SetDestination(_vec3TargetPos);
        // Read back after it is set, because the agent may settle on a different point from the
        // one requested.
        landing = navi->destination();
    }
    // Both start as the full length. Attack counts _fDelayTime down while _fMoveDistance keeps its
    // value as the scale of each frame's movement.
    _fMoveDistance = _fDelayTime = pm::Distance(own, landing) + _fAddDistanceDashOrDashJump;
    StopAgent(navi);
}

// Here the attack speed is the flight time in seconds. A jump of 6 units with a value of 0.5 moves
// at 12 units per second and plays its clip at speed 2.
void Enemy_Slime_Pattern_Gather1::AttackJump_Content() {
    if (auto* body = _scrEnemyBody.get()) body->ResetCol();
    auto* navi = _navi.get();
    if (navi) navi->SetIsStopped(false);
    const Vector3 own = transform()->position();
    const float s = _clCurrentAttackData._fAttackSpeed;
    // A jump of no duration does not move.
    _fJumpSpeed = s > 0 ? pm::Distance(own, _vec3TargetPos) / s : 0;
    if (s > 0) SetAttackSpeedParameter(_anim.get(), 1 / s);
    Vector3 landing = _vec3TargetPos;
    if (navi) {
        navi->SetDestination(_vec3TargetPos);
        landing = navi->destination();
    }
    _fMoveDistance = pm::Distance(own, landing);
    // A time, unlike in the dash jump, so Attack takes off elapsed seconds and not distance.
    _fDelayTime = s;
    if (navi) {
        navi->SetIsStopped(true);
        // Switched off last, after its destination was read, so it does not steer the body in
        // flight. EndAttackEnd switches it on again.
        navi->SetEnabled(false);
    }
}

// One frame of the attack phase, called by the ATK routines. Dashes end themselves by calling
// IteratorCheck once their distance or time is used up; both jumps merely stop moving and leave
// the advance to EndAttack.
void Enemy_Slime_Pattern_Gather1::Attack() {
    if (IsDead()) return;
    const float dt = Dt();
    platform::Transform* t = transform();
    switch (CurrentType()) {
        case T::DASH:
        case T::DASH_MELEE: {
            const float d = _clCurrentAttackData._fAttackSpeed * dt * SpeedCoe;
            t->SetPosition(t->position() + t->forward() * d);
            // The last frame is not shortened, so a dash can pass its end point by up to one
            // frame's movement.
            _fMoveDistance -= d;
            if (_fMoveDistance <= 0) IteratorCheck();
            break;
        }
        case T::DASH_ALWAYS:
            if (SpeedCoe > 0) {
                auto* navi = _navi.get();
                if (navi) navi->SetIsStopped(false);
                _fDelayTime -= dt * SpeedCoe;
                if (_fDelayTime <= 0) IteratorCheck();
                else if (navi && GetTargetTrans()) navi->SetDestination(GetTargetTrans()->position());
            }
            break;
        case T::DASH_JUMP:
            if (_fDelayTime > 0) {
                // Summed over 1 / _fJumpSpeed seconds these parts come to _fMoveDistance, so the
                // landing matches the end of the clip.
                const float d = _fMoveDistance * dt * _fJumpSpeed * SpeedCoe;
                t->SetPosition(t->position() + t->forward() * d);
                _fDelayTime -= d;
            }
            break;
        case T::FIRE_ROTATION:
            // Half a turn per second: a frame of 1/60 second turns the enemy by 3 degrees.
            t->Rotate(pm::kUp, dt * 360 * 0.5f, true);
            break;
        case T::JUMP:
            if (_fDelayTime > 0) {
                t->SetPosition(t->position() + t->forward() * (dt * _fJumpSpeed * SpeedCoe));
                _fDelayTime -= dt * SpeedCoe;
            }
            break;
        case T::DASH_THROUGH: {
            const float d = dt * _clCurrentAttackData._fAttackSpeed * SpeedCoe;
            t->SetPosition(t->position() + t->forward() * d);
            _fDelayTime -= d;
            if (_fDelayTime <= 0) IteratorCheck();
            break;
        }
        default:
            break;
    }
}

platform::Routine Enemy_Slime_Pattern_Gather1::ATK01() {
    // The routine runs through all three phases of the step, but only the middle one may move the
    // enemy. The script entry is asked, because _eEnemyState holds attack 1's states for the other
    // attacks too.
    if (StateEntry() && StateEntry()->GetCurrentEnemyState() == EnemyState::ATK01) Attack();
    co_yield nullptr;
}
platform::Routine Enemy_Slime_Pattern_Gather1::ATK02() {
    if (StateEntry() && StateEntry()->GetCurrentEnemyState() == EnemyState::ATK02) Attack();
    co_yield nullptr;
}
platform::Routine Enemy_Slime_Pattern_Gather1::ATK03() {
    if (StateEntry() && StateEntry()->GetCurrentEnemyState() == EnemyState::ATK03) Attack();
    co_yield nullptr;
}

void Enemy_Slime_Pattern_Gather1::SetAttackEnd() {
    if (IsDead()) return;
    switch (CurrentType()) {
        case T::DASH_ALWAYS:
            StopAgent(_navi.get());
            // Ends the tick damage that AttackDashAlways_Content switched on.
            _bTickDmg = false;
            break;
        case T::JUMP:
            if (StateEntry() && StateEntry()->_listFxSoundIndex.size() >= 2) PlayEntrySound(1);
            break;
        default:
            break;
    }
}

void Enemy_Slime_Pattern_Gather1::EndPreAttack() {
    if (IsDead()) return;
    // Moves from the wind-up to the attack phase, which runs SetAttack.
    IteratorCheck();
}

void Enemy_Slime_Pattern_Gather1::EndAttack() {
    if (IsDead()) return;
    const T type = CurrentType();
    // These two end when Attack has used up their distance or time. Advancing here as well could
    // cut the dash short or skip the phase after it.
    if (type == T::DASH || type == T::DASH_ALWAYS) return;
    IteratorCheck();
}

void Enemy_Slime_Pattern_Gather1::EndAttackEnd() {
    if (IsDead()) return;
    auto* navi = _navi.get();
    switch (CurrentType()) {
        case T::DASH_ALWAYS:
            StopAgent(navi);
            break;
        case T::JUMP:
            if (navi) {
                // The agent was off during the jump and must be on again before IteratorCheck,
                // since the next step may steer with it.
                navi->SetEnabled(true);
                GoAgent(navi, 0);
            }
            break;
        case T::DASH_JUMP:
            GoAgent(navi, 0);
            break;
        default:
            break;
    }
    IteratorCheck();
}

// ---------------------------------------------------------------------------------------------
// [SECTION] facing
// ---------------------------------------------------------------------------------------------

void Enemy_Slime_Pattern_Gather1::LookTargetOnce() {
    // Besides turning the enemy, this sets the aim point, direction and distance that the dash and
    // jump attacks use, so the last call before an attack decides where it goes.
    if (IsDead()) return;
    const Vector3 own = transform()->position();
    _vec3TargetPos = FlatTarget();
    _vec3DestDir = pm::Normalized(_vec3TargetPos - own);
    _fMoveDistance = pm::Distance(own, _vec3TargetPos) + _fAddDistanceDashOrDashJump;
    if (pm::SqrMagnitude(_vec3TargetPos - own) > 0) transform()->LookAt(_vec3TargetPos);
}

void Enemy_Slime_Pattern_Gather1::LookTarget() {
    if (IsDead()) return;
    // Set before the routine is scheduled, because IELook ends as soon as it finds the flag
    // cleared.
    _bLook = true;
    if (CoroutineManager* scheduler = CoroutineManager::_this.get())
        scheduler->StartUpdateCoroutine(IELook(), gameObject());
}

platform::Routine Enemy_Slime_Pattern_Gather1::IELook() {
    platform::Ref<Enemy_Slime_Pattern_Gather1> self(this);
    const int life = _iLife;
    while (true) {
        // Yields before it looks, so turning starts one pass later. All checks follow the yield,
        // as the enemy may have died, been reused or been destroyed meanwhile.
        co_yield nullptr;
        Enemy_Slime_Pattern_Gather1* e = self.get();
        if (!e || e->_iLife != life || e->IsDead() || !e->_bLook) co_return;
        // Turns only while time runs and the enemy is not frozen, so a paused game or a SpeedCoe
        // of 0 keeps the aim where it was.
        if (e->world().time().timeScale * e->SpeedCoe > 0) e->LookTargetOnce();
    }
}

void Enemy_Slime_Pattern_Gather1::LookStop() {
    if (IsDead()) return;
    // The routine ends at its next check, and the aim point keeps its last value for the coming
    // attack.
    _bLook = false;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] projectiles
// ---------------------------------------------------------------------------------------------

void Enemy_Slime_Pattern_Gather1::FireIndex_Pos_1(int iIndex) {
    if (IsDead()) return;
    // The three FireIndex_Pos methods differ only in the position number, which CreateBullet
    // ignores, so all of them fire from the enemy itself.
    CreateBullet(iIndex, 0);
    PlayEntrySound(0);
}
void Enemy_Slime_Pattern_Gather1::FireIndex_Pos_2(int iIndex) {
    if (IsDead()) return;
    CreateBullet(iIndex, 1);
    PlayEntrySound(0);
}
void Enemy_Slime_Pattern_Gather1::FireIndex_Pos_3(int iIndex) {
    if (IsDead()) return;
    CreateBullet(iIndex, 2);
    PlayEntrySound(0);
}
void Enemy_Slime_Pattern_Gather1::Fire_Pos_1() {
    // Without a listed projectile neither a shot nor its sound is made.
    if (IsDead() || !StateEntry() || StateEntry()->_listBulletIndex.empty()) return;
    FireIndex_Pos_1(StateEntry()->_listBulletIndex[0]);
}
void Enemy_Slime_Pattern_Gather1::Fire_Pos_2() {
    if (IsDead() || !StateEntry() || StateEntry()->_listBulletIndex.empty()) return;
    FireIndex_Pos_2(StateEntry()->_listBulletIndex[0]);
}
void Enemy_Slime_Pattern_Gather1::Fire_Pos_3() {
    if (IsDead() || !StateEntry() || StateEntry()->_listBulletIndex.empty()) return;
    FireIndex_Pos_3(StateEntry()->_listBulletIndex[0]);
}

namespace {
// Nothing tells a prototype projectile where to start: it leaves from the enemy, as it faces.
void Launch(Bullet_Enemy_Parent* b, platform::Transform* from) {
    // A null projectile means none was found or made, and the shot is dropped.
    if (!b) return;
    b->Init();
    // Position and rotation are set before activation, so the projectile does not appear for a
    // moment where it last ended.
    b->transform()->SetPosition(from->position());
    b->transform()->SetRotation(from->rotation());
    b->gameObject()->SetActive(true);
    b->MoveStart();
}
}  // namespace

void Enemy_Slime_Pattern_Gather1::CreateBullet(int iBulletIndex, int /*iFirePosIndex*/) {
    if (IsDead()) return;
    Launch(FindBullet(iBulletIndex), transform());
}

void Enemy_Slime_Pattern_Gather1::CreateBullet(const std::string& goBullet, int /*iFirePosIndex*/) {
    if (IsDead()) return;
    Launch(FindBullet_Obj(goBullet), transform());
}

Bullet_Enemy_Parent* Enemy_Slime_Pattern_Gather1::FindBullet(int /*iIndex*/) {
    // The template is the current state entry's projectile, whatever index the event passed.
    if (!StateEntry() || StateEntry()->_listBulletIndex.empty()) return nullptr;
    // Two lookups: the entry's first value is a slot in _listBullet, and that slot holds the
    // projectile number. An out-of-range slot gives no projectile.
    const int k = StateEntry()->_listBulletIndex[0];
    if (k < 0 || k >= static_cast<int>(_listBullet.size())) return nullptr;
    const int no = _listBullet[static_cast<size_t>(k)];
    // An inactive projectile of the same number counts as free and is used again before a new one
    // is made. It stays free until Launch activates it, so launch it before searching again.
    for (const auto& ref : ListBullet)
        if (Bullet_Enemy_Parent* b = ref.get(); b && !b->gameObject()->activeSelf() && b->_iBulletNo == no) return b;
    BulletManager* bullets = BulletManager::_this.get();
    Bullet_Enemy_Parent* b = bullets ? bullets->CreateProjectile_Enemy(no, 1) : nullptr;
    // Kept in the list so that later shots can reuse it once it is inactive.
    if (b) ListBullet.push_back(b);
    return b;
}

Bullet_Enemy_Parent* Enemy_Slime_Pattern_Gather1::FindBullet_Obj(const std::string& goBullet) {
    // Shares the list with FindBullet but matches on the template name, so differently named
    // projectiles can sit side by side in it.
    for (const auto& ref : ListBullet)
        if (Bullet_Enemy_Parent* b = ref.get(); b && !b->gameObject()->activeSelf() && b->_strTemplate == goBullet)
            return b;
    BulletManager* bullets = BulletManager::_this.get();
    Bullet_Enemy_Parent* b = bullets ? bullets->CreateProjectile_Enemy(goBullet) : nullptr;
    if (b) ListBullet.push_back(b);
    return b;
}

}  // namespace qm
