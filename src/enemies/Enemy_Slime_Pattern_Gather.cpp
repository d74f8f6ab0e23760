/*
 * Drives an enemy from a list of pattern entries, each a chain of states, walked front to back and
 * then started over. IEStartFSM keeps running the routine named in _strCurrentPattern, one step
 * per frame; IteratorCheck moves on to the next state or entry, and SetState does what entering it
 * needs. Some phases end in the step routines by distance or time, others wait for a method called
 * by name, such as EndAttack. _fDelayTime, _fMoveDistance and _vec3TargetPos are shared by all
 * attacks, and their meaning depends on the entry's type.
 */
#include "enemies/Enemy_Slime_Pattern_Gather.hpp"

#include <cmath>

#include <fmt/format.h>

#include "abilities/RelicManager.hpp"
#include "battle/BattleSeam.hpp"
#include "battle/BulletManager.hpp"
#include "battle/EffectManager.hpp"
#include "battle/GameManager.hpp"
#include "battle/Stage.hpp"
#include "battle/StageManager.hpp"
#include "battle/Stage_Centor.hpp"
#include "battle_ui/CharacterUI.hpp"
#include "enemies/EnemyBody.hpp"
#include "enemies/Enemy_TargetColision.hpp"
#include "enemy_projectiles/Bullet_Enemy_Parent.hpp"
#include "enemy_projectiles/Bullet_Warning.hpp"
#include "enemy_projectiles/WarningRange.hpp"
#include "foundation/core/FunctionManager.hpp"
#include "foundation/core/TimeManager.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/World.hpp"
#include "platform/nav/NavMesh.hpp"
#include "platform/nav/NavMeshAgent.hpp"
#include "platform/render/Renderer.hpp"

namespace qm {

namespace pm = platform::math;
using platform::Vector3;
using T = EnemyPatternType;

namespace {

float Dt() { return platform::Time::deltaTime(); }

Vector3 Flat(const Vector3& v) { return {v.x, 0, v.z}; }

// On the navigation mesh (an enemy off it, or a room without one, dashes freely).
bool OverWalkableArea(const Vector3& at) {
    platform::NavMeshHit hit;
    if (!platform::NavMesh::SamplePosition(at, hit, 1.0f)) return false;
    // Height is ignored and up to 0.1 sideways is accepted: a nearest point 0.05 away gives 0.0025
    // and counts as on the mesh, one 0.2 away gives 0.04 and does not.
    const float dx = hit.position.x - at.x, dz = hit.position.z - at.z;
    return dx * dx + dz * dz < 0.01f;
}

}  // namespace

// Routines and methods are looked up by these strings. The loop starts a routine by the name of
// the entry's pattern, and death uses Invoke with "InvokeDead", so a string that no longer matches
// fails only at run time.
Enemy_Slime_Pattern_Gather::Enemy_Slime_Pattern_Gather() {
    using E = Enemy_Slime_Pattern_Gather;
    RegisterRoutine("IDLE", &E::IDLE);
    RegisterRoutine("PATROL", &E::PATROL);
    RegisterRoutine("MOVE", &E::MOVE);
    RegisterRoutine("CHASE", &E::CHASE);
    RegisterRoutine("MELEE_CHASE", &E::MELEE_CHASE);
    RegisterRoutine("WAITING", &E::WAITING);
    RegisterRoutine("NONE", &E::NONE);
    RegisterRoutine("ATK01", &E::ATK01);
    RegisterRoutine("ATK02", &E::ATK02);
    RegisterRoutine("ATK03", &E::ATK03);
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
    RegisterMethod("LookMapCenter", &E::LookMapCenter);
    RegisterMethod("Fire", &E::Fire);
    RegisterMethod("Fire_SelectSound", &E::Fire_SelectSound);
    RegisterMethod("FireInOrder", &E::FireInOrder);
    RegisterMethod("CameraShake", &Enemy::CameraShake);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] script
// ---------------------------------------------------------------------------------------------

void Enemy_Slime_Pattern_Gather::SetPattern() {
    // Built once and kept, so a reused enemy does not append the same chances again.
    if (_listPatternChance.empty()) {
        std::vector<EnemyPattern> met;
        float sum = 0;
        for (const EnemyPatternData& e : _listPattern) {
            if (!e._bRandomPattern) continue;
            // A pattern that occurs several times in the script counts once, with the weight of
            // its first entry. The order of first occurrence gives the index that IsIterSkip
            // compares with.
            if (std::find(met.begin(), met.end(), e._ePattern) != met.end()) continue;
            met.push_back(e._ePattern);
            const float w = e._listValue.empty() ? 0 : e._listValue[0];
            _listPatternChance.push_back(w);
            sum += w;
        }
        // The rest up to 1 becomes one more choice. ATK01 and ATK02 with 0.3 each give 0.3, 0.3
        // and 0.4, and drawing index 2 skips both of them.
        if (!met.empty() && sum < 1.0f) _listPatternChance.push_back(1.0f - sum);
    }
    // -1 means nothing is drawn yet for this pass through the script.
    _iRandNo = -1;
}

void Enemy_Slime_Pattern_Gather::StartEntry(int index) {
    // The index, the pointer and the routine name change together; the loop reads the name while
    // the rest of the class reads the pointer. The pointer aims into the list itself, so the list
    // must not be resized while the enemy runs.
    _iterPattern = index;
    _currentPattern = &PatternList()[index];
    _strCurrentPattern = std::string(ToName(_currentPattern->_ePattern));
}

void Enemy_Slime_Pattern_Gather::EnterCurrentState() {
    if (_currentPattern) SetState(_currentPattern->GetCurrentEnemyState());
}

void Enemy_Slime_Pattern_Gather::SetIter() {
    if (_listPattern.empty()) return;
    // The state chains are built on the first start only. Later starts just rewind them.
    if (!_bScriptBuilt) {
        for (EnemyPatternData& e : _listPattern) e.SetState();
        _bScriptBuilt = true;
    } else {
        for (EnemyPatternData& e : _listPattern) e.Reset();
    }
    // The first entry is entered without asking IsIterSkip, here and in IterReset, so a script
    // always has an entry to run.
    StartEntry(0);
    EnterCurrentState();
}

void Enemy_Slime_Pattern_Gather::IteratorCheck() { IteratorCheck_Content(); }

void Enemy_Slime_Pattern_Gather::IteratorCheck_Content() {
    // The single way forward through the script: first the remaining states of the entry, then the
    // next entry, and after the last one back to the start. Callers may invoke it from a step
    // routine, an entry action or a named call.
    if (IsDead() || !_currentPattern) return;
    if (!_currentPattern->IsEnemyStateEnd()) {
        // An attack passes through here for its wind-up, its attack and its ending before the
        // entry is left.
        _currentPattern->NextEnemyState();
        EnterCurrentState();
        return;
    }
    const int next = _iterPattern + 1;
    if (next >= static_cast<int>(PatternList().size())) {
        IterReset();
        return;
    }
    StartEntry(next);
    // Asked after StartEntry, because the entry must already be current when a skip chain
    // continues from it.
    if (IsIterSkip(*_currentPattern)) {
        IterSkip();
        return;
    }
    EnterCurrentState();
}

void Enemy_Slime_Pattern_Gather::IterReset() {
    // Clears the draw, so each pass through the script picks its random attack anew.
    _iRandNo = -1;
    StartEntry(0);
    EnterCurrentState();
    SetCurrentAttackData(0);
}

void Enemy_Slime_Pattern_Gather::IterSkip() {
    // A loop rather than recursion: a long chain of skipped entries costs no stack.
    while (true) {
        const int next = _iterPattern + 1;
        // The chain ends after at most one walk to the end of the list, since IterReset enters the
        // first entry unconditionally.
        if (next >= static_cast<int>(PatternList().size())) {
            IterReset();
            return;
        }
        StartEntry(next);
        if (!IsIterSkip(*_currentPattern)) break;
    }
    EnterCurrentState();
}

bool Enemy_Slime_Pattern_Gather::IsIterSkip(EnemyPatternData& e) {
    const float v0 = e._listValue.empty() ? 0 : e._listValue[0];
    // An entry with a chance of its own is rolled each time it comes up. A value of 0.7 gives
    // weights 0.7 and 0.3, and index 1 skips it.
    if (e._bRandomPatternPersonal) return FunctionManager::Choose({v0, 1 - v0}) == 1;
    if (!e._bRandomPattern) return false;
    switch (e._ePattern) {
        case EnemyPattern::ATK01:
            // One draw is shared by the random attacks of a pass: ATK01 makes it and the others
            // only read it, so no more than one of them plays. Index 0 keeps ATK01, 1 keeps ATK02
            // and 2 keeps ATK03. While it is still -1, ATK02 and ATK03 are not skipped.
            if (_iRandNo == -1) _iRandNo = static_cast<int>(FunctionManager::Choose(_listPatternChance));
            return _iRandNo == 1 || _iRandNo == 2;
        case EnemyPattern::ATK02: return _iRandNo == 0 || _iRandNo == 2;
        case EnemyPattern::ATK03: return _iRandNo == 0 || _iRandNo == 1;
        default: return false;
    }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] life and state loop
// ---------------------------------------------------------------------------------------------

void Enemy_Slime_Pattern_Gather::Init2() {
    // Puts the animator back to its starting pose, as the object may come from an earlier life
    // with its death clip still applied.
    if (auto* anim = _anim.get()) anim->Rebind();
    _eEnemyState = EnemyState::NONE;
    _strCurrentPattern = "NONE";
    SetCurrentAttackData(0);
    SetState(EnemyState::APPEARANCE);
    SetPattern();
    _bLook = false;
    if (auto* navi = _navi.get()) {
        const float sx = transform()->localScale().x;
        // Divides by the scale so that a larger body does not get a larger radius as well: a scale
        // of 1.5 gives 0.5. A scale of 0 counts as 1.
        navi->SetRadius(0.75f / (sx != 0 ? sx : 1));
    }
}

void Enemy_Slime_Pattern_Gather::FSM_Start() {
    if (IsDead()) return;
    // Holds the enemy in its idle pose; the script starts only when the stage does.
    SetState(EnemyState::APPEARANCE_IDLE);
    StartOnScheduler(IEWaitStageStart(this, _iLife));
}

platform::Routine Enemy_Slime_Pattern_Gather::IEWaitStageStart(platform::Ref<Enemy_Slime_Pattern_Gather> self,
                                                               int life) {
    while (true) {
        Enemy_Slime_Pattern_Gather* e = self.get();
        // Runs on the scheduler, apart from the coroutines that KillFSM stops, so it has to notice
        // by itself that the enemy died, vanished or began another life.
        if (!e || e->_iLife != life || e->IsDead()) co_return;
        StageManager* stages = StageManager::_this.get();
        // Without a stage manager there is nothing to wait for and the enemy starts at once.
        if (!stages || stages->_bStageStart) break;
        co_yield nullptr;
    }
    Enemy_Slime_Pattern_Gather* e = self.get();
    // Colliders come on only now, so the enemy cannot be touched or hit before the stage has
    // begun.
    if (auto* body = e->_scrEnemyBody.get()) body->EnableColider();
    if (auto* hit = e->_scrEnemyTargetColision.get()) hit->EnableColider();
    // Must come before StartFSM, whose first pass reads the routine name that SetIter chooses.
    e->SetIter();
    e->StartFSM();
}

void Enemy_Slime_Pattern_Gather::StartFSM() {
    if (IsDead()) return;
    _coFCM = StartCoroutine(IEStartFSM());
}

void Enemy_Slime_Pattern_Gather::KillFSM() {
    // Stops the loop together with the step it is waiting for.
    StopAllCoroutines();
    _coFCM = {};
}

platform::Routine Enemy_Slime_Pattern_Gather::IEStartFSM() {
    while (true) {
        // Copied, because the step may change _strCurrentPattern while it runs. The new name takes
        // effect on the next pass.
        const std::string name = _strCurrentPattern;
        platform::Coroutine step = StartCoroutine(name);
        // An unknown routine name must not spin the loop within one frame.
        if (step.done()) co_yield nullptr;
        else co_yield step;
    }
}

void Enemy_Slime_Pattern_Gather::SetAnimationNo(ENEMY_ANIM anim) {
    // An animator without the parameter is left alone, so simpler templates can share this class.
    if (auto* a = _anim.get(); a && a->HasParameter("iState")) a->SetInteger("iState", static_cast<int>(anim));
    // DEAD and HIT are shown but not remembered. That is how End_Hit can return to the animation
    // that was running before the hit.
    if (anim != ENEMY_ANIM::DEAD && anim != ENEMY_ANIM::HIT) _eAnimState = anim;
}

void Enemy_Slime_Pattern_Gather::SetAnimation(ENEMY_ANIM anim) {
    auto* a = _anim.get();
    if (!a) return;
    if (anim == ENEMY_ANIM::HIT) {
        // Played from its beginning by name rather than by trigger, so a second hit restarts the
        // clip at once.
        a->Play("HIT", 0, 0);
        return;
    }
    // A trigger that was set but not yet used would otherwise fire later and pull the animator
    // back to the older state.
    a->ResetTrigger(std::string(ToName(_eAnimState)));
    _eAnimState = anim;
    a->SetTrigger(std::string(ToName(anim)));
}

void Enemy_Slime_Pattern_Gather::InvokeDead() {
    // Hidden before it goes back to the pool, since the pool may hand it out again. The renderer
    // is switched on so that the next life starts visible.
    gameObject()->SetActive(false);
    if (auto* r = _renderer.get()) r->SetEnabled(true);
    if (_actionReturnPool) _actionReturnPool(this);
}

// A delayed InvokeDead left pending would otherwise strike the object after it has been put to use
// again.
void Enemy_Slime_Pattern_Gather::OnDisable() { CancelInvoke(); }

void Enemy_Slime_Pattern_Gather::AppearanceCheck() {
    if (_iSubType == 2) SetState(EnemyState::APPEARANCE_IMME);
}

void Enemy_Slime_Pattern_Gather::End_Hit() { SetAnimationNo(_eAnimState); }

// ---------------------------------------------------------------------------------------------
// [SECTION] entry actions
// ---------------------------------------------------------------------------------------------

void Enemy_Slime_Pattern_Gather::SetState(EnemyState s) {
    // Entry actions for a state. The three attacks share one path and the stored state is coarser
    // than the requested one: code that needs to know which attack is running has to ask the
    // current entry instead of _eEnemyState.
    if (IsDead()) return;
    auto* navi = _navi.get();
    const auto store = [&](EnemyState v) {
        // Traced before the field is overwritten, since the comparison needs the old state.
        // Setting the same state again is not traced.
        if (_bTraceStates && _eEnemyState != v && v != EnemyState::APPEARANCE)
            battle::Trace(world(), gameObject()->name() + " " + std::string(ToName(s)) + " (" + _strCurrentPattern + ")");
        _eEnemyState = v;
    };
    const int si = static_cast<int>(s);
    if (si >= static_cast<int>(EnemyState::PRE_ATK01) && si <= static_cast<int>(EnemyState::ATK03_END)) {
        // Relies on the nine attack states lying in a row as wind-up, attack and ending for each
        // attack. An offset of 4 from PRE_ATK01 gives attack 1 and phase 1, the middle of the
        // second attack.
        const int n = (si - static_cast<int>(EnemyState::PRE_ATK01)) / 3;  // attack 0..2
        const int phase = (si - static_cast<int>(EnemyState::PRE_ATK01)) % 3;
        // The animations follow the same order of three per attack, so the same two numbers pick
        // one.
        const auto anim = static_cast<ENEMY_ANIM>(static_cast<int>(ENEMY_ANIM::PRE_ATK01) + 3 * n + phase);
        if (phase == 0) {
            // Chosen at the wind-up and kept for the attack phase, where SetAttack and Attack read
            // the speed from it.
            SetCurrentAttackData(n);
            SetAnimationNo(anim);
            store(EnemyState::PRE_ATK01);
            // Last in the wind-up, because a melee entry that is out of reach replaces the
            // animation just set with the walk.
            SetPreAttack();
        } else if (phase == 1) {
            SetAttack();
            SetAnimationNo(anim);
            store(EnemyState::ATK01);
        } else {
            SetAttackEnd();
            SetAnimationNo(anim);
            store(EnemyState::ATK01_END);
        }
        return;
    }
    switch (s) {
        case EnemyState::IDLE:
            _fDelayTime = _clEnemyData ? _clEnemyData->Hold_Time : 0;
            if (navi) {
                // The agent has to be on before the next two calls, as a stopped flag needs an
                // active agent.
                navi->SetEnabled(true);
                navi->SetIsStopped(true);
                navi->SetSpeed(0);
            }
            SetAnimationNo(ENEMY_ANIM::IDLE);
            store(EnemyState::IDLE);
            break;
        case EnemyState::PATROL:
            if (navi) navi->SetSpeed(0);
            SetAnimationNo(ENEMY_ANIM::IDLE);
            store(EnemyState::PATROL);
            break;
        case EnemyState::MOVE: {
            const float chance = _clEnemyData ? _clEnemyData->Move_Chance : 0;
            // A random move may be passed over: a chance of 0.6 gives weights 0.6 and 0.4, and
            // index 1 moves the script on. A chance of 0 means no roll, so the move takes place.
            if (chance != 0 && CurrentType() == T::RANDOM_MOVE &&
                FunctionManager::Choose({chance, 1 - chance}) != 0) {
                IteratorCheck();
                // The nested call has already entered and stored another state; going on would
                // overwrite it with MOVE.
                return;
            }
            store(EnemyState::MOVE);
            SetMove(CurrentType());
            break;
        }
        case EnemyState::DEAD: {
            store(EnemyState::DEAD);
            // A burrowed or jumping enemy has its agent switched off, and these calls need one
            // that is active.
            if (navi && navi->gameObject()->activeInHierarchy() && navi->enabled()) {
                navi->SetIsStopped(true);
                navi->SetSpeed(0);
            }
            // The death clip runs at normal speed even if the animator was slowed or held before.
            if (auto* a = _anim.get()) a->SetSpeed(1);
            if (auto* body = _scrEnemyBody.get()) body->DisableCollider();
            if (auto* hit = _scrEnemyTargetColision.get()) hit->DisableCollider();
            SetAnimationNo(ENEMY_ANIM::DEAD);
            KillFSM();
            // The body stays for _fObjDisableTime so that the death clip can be seen, then
            // InvokeDead returns it to the pool.
            Invoke("InvokeDead", _fObjDisableTime);
            // This locator value gets the boss sound and a short slow motion.
            if (_iLocator == 1) {
                PlaySoundName(SoundNameFX::fx_boss_dead);
                if (TimeManager* time = TimeManager::_this.get()) time->Slow(2.5f, 0.5f);
            }
            break;
        }
        case EnemyState::RETURN:
            SetAnimationNo(ENEMY_ANIM::RETURN);
            store(EnemyState::RETURN);
            break;
        case EnemyState::APPEARANCE:
            SetAnimationNo(ENEMY_ANIM::APPEARANCE);
            store(EnemyState::APPEARANCE);
            break;
        case EnemyState::APPEARANCE_IDLE:
            SetAnimationNo(ENEMY_ANIM::IDLE);
            // The two variants of appearing differ only in their animation and are both stored as
            // APPEARANCE.
            store(EnemyState::APPEARANCE);
            break;
        case EnemyState::APPEARANCE_IMME:
            SetAnimationNo(ENEMY_ANIM::APPEARANCE_IMME);
            store(EnemyState::APPEARANCE);
            break;
        default:
            break;
    }
}

void Enemy_Slime_Pattern_Gather::ChangeTarget(platform::Transform* /*target*/) {
    if (IsDead() || !_currentPattern) return;
    // A changed target makes the plan of a move or patrol entry stale, so a move is cut short and
    // a patrol decides again from its range checks. Attack entries carry on with the aim they
    // already took.
    const T type = CurrentType();
    if (_currentPattern->_ePattern == EnemyPattern::MOVE) {
        if (type == T::COER_MOVE || type == T::IDLE_MOVE) IteratorCheck();
        else if (type == T::RANDOM_MOVE) {
            // Dropping the remaining legs makes the next random move draw a new count.
            _iRandomMoveCount = 0;
            IteratorCheck();
        }
    } else if (_currentPattern->_ePattern == EnemyPattern::PATROL) {
        if (AttackRangeCheck()) IteratorCheck();
        else if (ChaseRangeCheck()) SetChase(type);
        else ChaseStop();
    }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] movement routines
// ---------------------------------------------------------------------------------------------

platform::Routine Enemy_Slime_Pattern_Gather::NONE() { co_yield nullptr; }

platform::Routine Enemy_Slime_Pattern_Gather::IDLE() {
    // Waiting time runs with the enemy's own speed factor, so a slowed enemy also rests longer and
    // one at 0 does not move on.
    _fDelayTime -= Dt() * _fSpeedCoe;
    if (_fDelayTime <= 0) IteratorCheck();
    co_yield nullptr;
}

platform::Routine Enemy_Slime_Pattern_Gather::PATROL() {
    // With a speed factor of 0 the enemy decides nothing. Otherwise attack range wins over chase
    // range, and outside both it falls back to waiting.
    if (_fSpeedCoe > 0) {
        if (AttackRangeCheck()) IteratorCheck();
        else if (ChaseRangeCheck()) SetChase(CurrentType());
        else ChaseStop();
    }
    co_yield nullptr;
}

void Enemy_Slime_Pattern_Gather::ChaseStop() {
    if (IsDead()) return;
    // Changing the name is enough to make the loop run WAITING from its next pass. The script
    // entry stays the same.
    _strCurrentPattern = "WAITING";
    SetState(EnemyState::HOLD);
}

platform::Routine Enemy_Slime_Pattern_Gather::WAITING() {
    const T type = CurrentType();
    // Keeps testing the ranges while the entry stays current, so a target that comes near again
    // restarts the chase. The other types do not leave WAITING from here.
    if (_fSpeedCoe > 0 && (type == T::ALWAYS || type == T::HIDE || type == T::STRAIGHT)) {
        if (AttackRangeCheck()) IteratorCheck();
        else if (ChaseRangeCheck()) SetChase(type);
    }
    co_yield nullptr;
}

Vector3 Enemy_Slime_Pattern_Gather::RandomOffsetAroundTarget() const {
    // Value 0 is half the side of a square around the target: 3 draws x and z from -3 to 3.
    // Without a target the square lies around the enemy itself.
    const float v = _currentPattern && !_currentPattern->_listValue.empty() ? _currentPattern->_listValue[0] : 0;
    platform::Transform* target = TargetTrans();
    const Vector3 base = target ? target->position() : transform()->position();
    const float x = platform::Random::Range(-v, v);
    const float z = platform::Random::Range(-v, v);
    return base + Vector3(x, 0, z);
}

void Enemy_Slime_Pattern_Gather::SetChase(T type) {
    if (IsDead()) return;
    // Overrides the routine name but not the entry, so IteratorCheck still continues from the
    // patrol or attack that began the chase.
    _strCurrentPattern = "CHASE";
    auto* navi = _navi.get();
    platform::Transform* target = TargetTrans();
    const EnemyData* d = _clEnemyData.get();
    switch (type) {
        case T::STRAIGHT:
            if (navi && d) {
                navi->SetIsStopped(false);
                // Spreads the distance evenly around its base value: 10 with a variation of 4
                // gives 8 to 12. The destination is set once here, so this type runs in a straight
                // line to where the target was.
                _fMoveDistance = d->Chase_Distance + platform::Random::value() * d->Chase_Distance_Vari -
                                 0.5f * d->Chase_Distance_Vari;
                navi->SetSpeed(d->Chase_Speed);
                if (target) navi->SetDestination(target->position());
            }
            break;
        case T::ALWAYS:
            if (navi && d) {
                navi->SetIsStopped(false);
                navi->SetSpeed(d->Chase_Speed);
                if (target) navi->SetDestination(target->position());
            }
            break;
        case T::HIDE:
            // The enemy burrows instead of walking. It comes up at _vec3MovePos once EndHide has
            // been called, so the point must be drawn now.
            Hide(0);
            _vec3MovePos = RandomOffsetAroundTarget();
            break;
        case T::MELEE_CHASE:
            if (navi && d) {
                navi->SetIsStopped(false);
                navi->SetSpeed(d->Chase_Speed);
                if (target) navi->SetDestination(target->position());
            }
            _strCurrentPattern = "MELEE_CHASE";
            break;
        default:
            break;
    }
    SetAnimationNo(ENEMY_ANIM::WALK);
}

platform::Routine Enemy_Slime_Pattern_Gather::CHASE() {
    if (_fSpeedCoe > 0) {
        auto* navi = _navi.get();
        platform::Transform* target = TargetTrans();
        switch (CurrentType()) {
            case T::STRAIGHT:
                if (AttackRangeCheck()) IteratorCheck();
                else if (MoveDistanceCheck()) {
                    if (ChaseRangeCheck()) SetChase(T::STRAIGHT);
                    else ChaseStop();
                }
                break;
            case T::ALWAYS:
                if (AttackRangeCheck()) IteratorCheck();
                else if (navi && target) navi->SetDestination(target->position());
                break;
            case T::MELEE_CHASE:
                if (AttackRangeCheck()) EnterCurrentState();
                else if (navi && target) navi->SetDestination(target->position());
                break;
            default:
                break;
        }
    }
    co_yield nullptr;
}

platform::Routine Enemy_Slime_Pattern_Gather::MELEE_CHASE() {
    if (_fSpeedCoe > 0) {
        if (AttackRangeCheck()) EnterCurrentState();
        else if (auto* navi = _navi.get(); navi && TargetTrans()) navi->SetDestination(TargetTrans()->position());
    }
    co_yield nullptr;
}

void Enemy_Slime_Pattern_Gather::RandomLeg() {
    auto* navi = _navi.get();
    const EnemyData* d = _clEnemyData.get();
    if (!navi || !d) return;
    navi->SetIsStopped(false);
    // Base distance with half the variation to either side: 5 with a variation of 2 gives 4 to 6.
    const float dist = d->Move_Distance + platform::Random::value() * d->Move_Distance_Vari - 0.5f * d->Move_Distance_Vari;
    const float a = platform::Random::Range(-1.0f, 1.0f);
    const float b = platform::Random::Range(-1.0f, 1.0f);
    Vector3 dir = pm::Normalized(Vector3(a, 0, b));
    // Both random parts can be 0, which leaves no direction to normalise, so the leg then goes
    // along the fixed forward axis.
    if (pm::SqrMagnitude(dir) == 0) dir = pm::kForward;
    navi->SetSpeed(d->Move_Speed);
    navi->SetDestination(transform()->position() + dir * dist);
    SetAnimationNo(ENEMY_ANIM::WALK);
}

void Enemy_Slime_Pattern_Gather::SetMove(T type) {
    if (IsDead()) return;
    auto* navi = _navi.get();
    const EnemyData* d = _clEnemyData.get();
    platform::Transform* target = TargetTrans();
    switch (type) {
        case T::COER_HIDE:
            Hide(0);
            _vec3MovePos = RandomOffsetAroundTarget();
            if (navi) {
                navi->SetIsStopped(false);
                navi->SetDestination(_vec3MovePos);
                navi->SetIsStopped(true);
            }
            SetAnimationNo(ENEMY_ANIM::WALK);
            break;
        case T::COER_MOVE:
            if (navi && d && target) {
                navi->SetIsStopped(false);
                navi->SetSpeed(d->Chase_Speed);
                const float dist = d->Chase_Distance + platform::Random::value() * d->Chase_Distance_Vari -
                                   0.5f * d->Chase_Distance_Vari;
                // The leg points at the target but has its own length, so it can end short of the
                // target or beyond it.
                const Vector3 dir = pm::Normalized(target->position() - transform()->position());
                navi->SetDestination(transform()->position() + dir * dist);
            }
            SetAnimationNo(ENEMY_ANIM::WALK);
            break;
        case T::RANDOM_MOVE:
            // Drawn only when no legs are left over, because MOVE calls this again for each
            // further leg. The upper end is exclusive for whole numbers, hence the + 1: limits of
            // 2 and 4 give 2, 3 or 4 legs.
            if (_iRandomMoveCount == 0 && d) _iRandomMoveCount = platform::Random::Range(d->Move_Min, d->Move_Max + 1);
            RandomLeg();
            break;
        case T::IDLE_MOVE:
            RandomLeg();
            break;
        case T::TELEPORT:
            // Only picks the place; the jump itself happens in the next step of MOVE.
            _vec3MovePos = RandomOffsetAroundTarget();
            break;
        default:
            break;
    }
}

platform::Routine Enemy_Slime_Pattern_Gather::MOVE() {
    if (_fSpeedCoe > 0) {
        // Moves on when the agent has arrived. COER_HIDE has no case because EndHide and EndReturn
        // carry it through, not this routine.
        switch (CurrentType()) {
            case T::COER_MOVE:
            case T::IDLE_MOVE:
                if (NavStopDistanceCheck()) IteratorCheck();
                break;
            case T::RANDOM_MOVE:
                if (NavStopDistanceCheck()) {
                    // Counts a finished leg. With 3 drawn, two further legs follow before the
                    // script moves on.
                    _iRandomMoveCount -= 1;
                    if (_iRandomMoveCount <= 0) {
                        _iRandomMoveCount = 0;
                        IteratorCheck();
                    } else {
                        SetMove(T::RANDOM_MOVE);
                    }
                }
                break;
            case T::TELEPORT:
                // Sets the position directly, so the enemy crosses walls and gaps without a path.
                transform()->SetPosition(_vec3MovePos);
                IteratorCheck();
                break;
            default:
                break;
        }
    }
    co_yield nullptr;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] burrow and resurface
// ---------------------------------------------------------------------------------------------

void Enemy_Slime_Pattern_Gather::Hide(int iHide) {
    if (IsDead()) return;
    // 0 goes under and any other value comes up, and each side undoes the other: the special
    // state, both colliders and the bar above the enemy. A burrowed enemy that skipped the second
    // half would stay out of reach.
    if (iHide == 0) {
        SetSpecialState(EnemySpecialState::HIDE, {});
        if (auto* body = _scrEnemyBody.get()) body->DisableCollider();
        if (auto* hit = _scrEnemyTargetColision.get()) hit->DisableCollider();
        if (auto* ui = _scrCharacterUI.get()) ui->DisableUI();
        PlayEntrySound(0);
    } else {
        DeleteSpecialState(EnemySpecialState::HIDE);
        if (auto* body = _scrEnemyBody.get()) body->EnableColider();
        if (auto* hit = _scrEnemyTargetColision.get()) hit->EnableColider();
        if (auto* ui = _scrCharacterUI.get()) ui->EnableUI();
        PlayEntrySound(1);
    }
}

void Enemy_Slime_Pattern_Gather::EndHide() {
    if (IsDead()) return;
    EffectManager* effects = EffectManager::_this.get();
    // The marker shows where the enemy will come up and calls back when its time has run out. The
    // body waits at that place until then.
    WarningRange* marker = effects ? effects->FindUnusedWarningMonsterEffect() : nullptr;
    auto* navi = _navi.get();
    // Sizes the marker to the agent, with 0.5 for an enemy that has none.
    const float radius = navi ? navi->radius() : 0.5f;
    if (!marker) {
        // No marker pool: resurface at the drawn point at once rather than stay buried.
        transform()->SetPosition(_vec3MovePos);
        StartReturn();
        return;
    }
    _warning = marker;
    marker->gameObject()->SetActive(true);
    platform::Ref<Enemy_Slime_Pattern_Gather> self(this);
    const int life = _iLife;
    marker->SetWarningRange_Char(
        _vec3MovePos,
        [self, life] {
            // The callback can outlive the enemy, so it holds a weak reference and the life
            // number. A marker from an earlier life must not raise a reused enemy.
            if (auto* e = self.get(); e && e->_iLife == life) e->StartReturn();
        },
        radius, 1.0f);
    // Taken from the marker after placing it, so the body comes up exactly where the marker
    // stands.
    transform()->SetPosition(marker->transform()->position());
    // Off while buried, so the agent does not steer the body. StartReturn switches it on again.
    if (navi) navi->SetEnabled(false);
}

void Enemy_Slime_Pattern_Gather::StartReturn() {
    if (IsDead()) return;
    Hide(1);
    // On again before RETURN, since the states after it set speed and destination on the agent.
    if (auto* navi = _navi.get()) navi->SetEnabled(true);
    SetState(EnemyState::RETURN);
}

void Enemy_Slime_Pattern_Gather::EndReturn() {
    if (IsDead()) return;
    EndReturn_Content();
}

void Enemy_Slime_Pattern_Gather::EndReturn_Content() {
    if (!_currentPattern) return;
    // For COER_HIDE the burrow was the whole entry, so the script moves on. For a patrol it was
    // only the way to approach, so the entry's own routine takes over again and tests the ranges.
    if (CurrentType() == T::COER_HIDE) IteratorCheck();
    else _strCurrentPattern = std::string(ToName(_currentPattern->_ePattern));
}

void Enemy_Slime_Pattern_Gather::PlayEntrySound(int index) const {
    // Entries may list fewer sounds than the code asks for; a missing one is silent.
    if (!_currentPattern || index < 0 || index >= static_cast<int>(_currentPattern->_listSoundName.size())) return;
    PlaySoundName(_currentPattern->_listSoundName[index]);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] attacks
// ---------------------------------------------------------------------------------------------

Vector3 Enemy_Slime_Pattern_Gather::FlatTarget() const {
    // Uses the enemy's own height, so looking at the point never tilts the body. Without a target
    // it is one unit straight ahead.
    const Vector3 own = transform()->position();
    platform::Transform* target = TargetTrans();
    if (!target) return own + transform()->forward();
    const Vector3 t = target->position();
    return {t.x, own.y, t.z};
}

void Enemy_Slime_Pattern_Gather::LookTargetOnce() {
    if (IsDead()) return;
    const Vector3 own = transform()->position();
    // Freezes the aim for the attack that follows: later steps use these fields and do not look at
    // the target again.
    _vec3TargetPos = FlatTarget();
    _vec3DestDir = pm::Normalized(_vec3TargetPos - own);
    // The extra distance carries a dash past the target: 6 away with 2 added makes a dash of 8.
    _fMoveDistance = pm::Distance(_vec3TargetPos, own) + _fAddDistanceDashOrDashJump;
    // With the target on the same spot there is no direction to look in, so the facing is kept.
    if (pm::SqrMagnitude(_vec3TargetPos - own) > 0) transform()->LookAt(_vec3TargetPos);
}

void Enemy_Slime_Pattern_Gather::SetPreAttack() {
    if (IsDead()) return;
    auto* navi = _navi.get();
    switch (CurrentType()) {
        case T::MELEE:
            if (!AttackRangeCheck()) {
                // Too far for a blow: the enemy walks up first, and MELEE_CHASE enters this state
                // again once in range, which takes a fresh aim.
                SetChase(T::MELEE_CHASE);
                return;
            }
            _vec3TargetPos = FlatTarget();
            if (pm::SqrMagnitude(_vec3TargetPos - transform()->position()) > 0) transform()->LookAt(_vec3TargetPos);
            if (navi) {
                navi->SetIsStopped(false);
                navi->SetSpeed(0);
            }
            return;
        case T::DASH_THROUGH: {
            const Vector3 own = transform()->position();
            _vec3TargetPos = FlatTarget();
            _vec3DestDir = pm::Normalized(_vec3TargetPos - own);
            // Value 1 fixes the length of the dash whatever the target's distance: at 8 the enemy
            // runs 8 units, even when the target is only 3 away.
            const float len = _currentPattern && _currentPattern->_listValue.size() > 1 ? _currentPattern->_listValue[1] : 0;
            _vec3TargetPos = own + _vec3DestDir * len;
            if (len > 0) transform()->LookAt(_vec3TargetPos);
            _fMoveDistance = pm::Distance(_vec3TargetPos, own);
            if (navi) {
                navi->SetIsStopped(false);
                navi->SetSpeed(0);
            }
            return;
        }
        case T::FIRE:
            LookTargetOnce();
            if (navi) {
                navi->SetIsStopped(true);
                navi->SetSpeed(0);
            }
            return;
        default:
            LookTargetOnce();
            if (navi) {
                navi->SetIsStopped(false);
                navi->SetSpeed(0);
            }
            return;
    }
}

void Enemy_Slime_Pattern_Gather::AttackDash_Content() {
    if (auto* body = _scrEnemyBody.get()) body->ResetCol();
    // The dash sets the position by hand, so the agent must not steer at the same time.
    AttackMeleeStop_Content();
}

void Enemy_Slime_Pattern_Gather::AttackMeleeStop_Content() {
    if (auto* navi = _navi.get()) {
        navi->SetIsStopped(true);
        navi->SetSpeed(0);
    }
}

void Enemy_Slime_Pattern_Gather::AttackDashAlways_Content() {
    if (auto* navi = _navi.get()) {
        // The one dash that the agent itself drives, so it is released and given the attack speed.
        // Value 0 is how long it follows the target.
        navi->SetIsStopped(false);
        navi->SetSpeed(_clCurrentAttackData._fAttackSpeed);
    }
    _fDelayTime = _currentPattern && !_currentPattern->_listValue.empty() ? _currentPattern->_listValue[0] : 0;
}

void Enemy_Slime_Pattern_Gather::AttackFire_Content() { AttackMeleeStop_Content(); }
void Enemy_Slime_Pattern_Gather::AttackFireRotation_Content() { AttackMeleeStop_Content(); }

void Enemy_Slime_Pattern_Gather::AttackDashThrough_Content() {
    if (auto* body = _scrEnemyBody.get()) body->ResetCol();
    if (auto* a = _anim.get(); a && a->HasParameter("fAttackSpeed03"))
        a->SetFloat("fAttackSpeed03", _clCurrentAttackData._fAttackSpeed);
    // Here _fDelayTime holds the distance still to run, not a time; Attack lowers it by each step.
    _fDelayTime = _fMoveDistance;
    AttackMeleeStop_Content();
}

void Enemy_Slime_Pattern_Gather::AttackDashJump_Content() {
    if (auto* body = _scrEnemyBody.get()) body->ResetCol();
    auto* navi = _navi.get();
    const Vector3 own = transform()->position();
    _vec3TargetPos += pm::Normalized(_vec3TargetPos - own) * _fAddDistanceDashOrDashJump;
    const float dist = pm::Distance(_vec3TargetPos, own);
    // The share of the jump done per second, also used as clip speed: attack speed 12 over 6 units
    // gives 2, a jump of half a second.
    _fJumpSpeed = dist > 0 ? _clCurrentAttackData._fAttackSpeed / dist : 0;
    if (auto* a = _anim.get(); a && a->HasParameter("fAttackSpeed03")) a->SetFloat("fAttackSpeed03", _fJumpSpeed);
    Vector3 landing = _vec3TargetPos;
    if (navi) {
        navi->SetIsStopped(false);
        navi->SetSpeed(_fJumpSpeed);
        navi->SetDestination(_vec3TargetPos);
        // The agent may move the requested point to one it can reach, so the landing is read back.
        // If it lies 4.5 away instead of 6, the body moves 4.5 * 2 = 9 per second and still lands
        // with the clip.
        landing = navi->destination();
    }
    _fMoveDistance = _fDelayTime = pm::Distance(landing, own);
    // The path was requested only to learn the landing point; the flight itself is done by hand.
    AttackMeleeStop_Content();
}

void Enemy_Slime_Pattern_Gather::AttackJump_Content() {
    if (auto* body = _scrEnemyBody.get()) body->ResetCol();
    auto* navi = _navi.get();
    const Vector3 own = transform()->position();
    // For this type the attack speed is the time in the air. A distance of 6 with 1.5 gives 4
    // units per second, and the clip runs at 1 / 1.5. A value of 0 gives no flight and avoids the
    // division.
    const float speed = _clCurrentAttackData._fAttackSpeed;
    _fJumpSpeed = speed > 0 ? pm::Distance(_vec3TargetPos, own) / speed : 0;
    if (auto* a = _anim.get(); a && a->HasParameter("fAttackSpeed03") && speed > 0)
        a->SetFloat("fAttackSpeed03", 1 / speed);
    Vector3 landing = _vec3TargetPos;
    if (navi) {
        navi->SetIsStopped(false);
        navi->SetDestination(_vec3TargetPos);
        landing = navi->destination();
    }
    _fMoveDistance = pm::Distance(landing, own);
    _fDelayTime = speed;
    if (navi) {
        navi->SetIsStopped(true);
        // Off during the flight, so the agent cannot hold the body to the mesh. EndAttackEnd
        // switches it on again.
        navi->SetEnabled(false);
    }
}

void Enemy_Slime_Pattern_Gather::SetAttack() {
    if (IsDead()) return;
    // Prepares the distance or time that Attack then counts down. The two fire types play no sound
    // here, because Fire plays it with the shot.
    switch (CurrentType()) {
        case T::DASH:
        case T::DASH_FIRE:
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
        case T::JUMP:
            PlayEntrySound(0);
            AttackJump_Content();
            break;
        case T::DASH_THROUGH:
            PlayEntrySound(0);
            AttackDashThrough_Content();
            break;
        case T::FIRE: AttackFire_Content(); break;
        case T::FIRE_ROTATION: AttackFireRotation_Content(); break;
        case T::MELEE: PlayEntrySound(0); break;
        default: break;
    }
}

// A dash sets the position directly. An agent that is on keeps such a move on the walkable area;
// set-up leaves the agent off until the first IDLE, so a dash reached straight from PATROL ends
// at the edge of the area instead: run on, it could stop inside a building, where every shot of
// the player meets the wall first.
bool Enemy_Slime_Pattern_Gather::DashStep(float step) {
    platform::Transform* t = transform();
    const Vector3 from = t->position();
    const Vector3 to = from + t->forward() * step;
    if (auto* navi = _navi.get(); !navi || !navi->enabled()) {
        platform::NavMeshHit edge;
        // Blocks only a dash that starts on the mesh; one that begins off it has no edge to meet.
        if (OverWalkableArea(from) && platform::NavMesh::Raycast(from, to, edge)) {
            t->SetPosition({edge.position.x, from.y, edge.position.z});
            // Tells Attack that the way is blocked, and it then sets the remaining distance to 0,
            // which ends the dash in the same step.
            return false;
        }
    }
    t->SetPosition(to);
    return true;
}

void Enemy_Slime_Pattern_Gather::Attack() {
    if (IsDead()) return;
    const float dt = Dt();
    platform::Transform* t = transform();
    switch (CurrentType()) {
        case T::DASH:
        case T::DASH_MELEE: {
            // The speed factor shortens the step but not the total, so a slowed dash takes longer
            // and still covers its distance. Speed 16 with a frame of 0.02 takes 0.32 off the
            // rest.
            const float step = _clCurrentAttackData._fAttackSpeed * dt * _fSpeedCoe;
            _fMoveDistance = DashStep(step) ? _fMoveDistance - step : 0;
            if (_fMoveDistance <= 0) IteratorCheck();
            break;
        }
        case T::DASH_THROUGH: {
            const float step = _clCurrentAttackData._fAttackSpeed * dt * _fSpeedCoe;
            _fDelayTime = DashStep(step) ? _fDelayTime - step : 0;
            if (_fDelayTime <= 0) IteratorCheck();
            break;
        }
        case T::DASH_ALWAYS:
            if (_fSpeedCoe > 0) {
                auto* navi = _navi.get();
                if (navi) navi->SetIsStopped(false);
                // A limit in time, not distance: the enemy follows the target until it runs out.
                _fDelayTime -= dt * _fSpeedCoe;
                if (_fDelayTime <= 0) IteratorCheck();
                else if (navi && TargetTrans()) navi->SetDestination(TargetTrans()->position());
            }
            break;
        case T::DASH_JUMP:
            if (_fDelayTime > 0) {
                // Distance times share per second gives units per second. At the end the body just
                // stops; the script waits for EndAttack, as it does for JUMP and FIRE_ROTATION.
                const float step = _fMoveDistance * dt * _fJumpSpeed * _fSpeedCoe;
                t->SetPosition(t->position() + t->forward() * step);
                _fDelayTime -= step;
            }
            break;
        case T::JUMP:
            if (_fDelayTime > 0) {
                t->SetPosition(t->position() + t->forward() * (dt * _fJumpSpeed * _fSpeedCoe));
                _fDelayTime -= dt * _fSpeedCoe;
            }
            break;
        case T::FIRE_ROTATION:
            // Half a turn per second.
            t->Rotate(pm::kUp, dt * 360 * 0.5f, false);
            break;
        default:
            break;
    }
}

platform::Routine Enemy_Slime_Pattern_Gather::ATK01() {
    // The loop runs this routine through all phases of the attack, so the wind-up and the ending
    // pass without movement. The entry is asked because _eEnemyState stores every attack as the
    // first one.
    if (_currentPattern && _currentPattern->GetCurrentEnemyState() == EnemyState::ATK01) Attack();
    co_yield nullptr;
}
platform::Routine Enemy_Slime_Pattern_Gather::ATK02() {
    if (_currentPattern && _currentPattern->GetCurrentEnemyState() == EnemyState::ATK02) Attack();
    co_yield nullptr;
}
platform::Routine Enemy_Slime_Pattern_Gather::ATK03() {
    if (_currentPattern && _currentPattern->GetCurrentEnemyState() == EnemyState::ATK03) Attack();
    co_yield nullptr;
}

void Enemy_Slime_Pattern_Gather::EndPreAttack() {
    if (IsDead()) return;
    IteratorCheck();
}

void Enemy_Slime_Pattern_Gather::EndAttack() {
    if (IsDead()) return;
    const T type = CurrentType();
    // These two leave the attack phase in Attack, by distance or by time. Moving on here as well
    // would cut the dash short or skip a phase.
    if (type == T::DASH || type == T::DASH_ALWAYS) return;
    IteratorCheck();
}

void Enemy_Slime_Pattern_Gather::SetAttackEnd() {
    if (IsDead()) return;
    switch (CurrentType()) {
        case T::DASH_ALWAYS:
            if (auto* navi = _navi.get()) {
                navi->SetIsStopped(true);
                navi->SetSpeed(0);
            }
            break;
        case T::JUMP: PlayEntrySound(1); break;
        default: break;
    }
}

void Enemy_Slime_Pattern_Gather::EndAttackEnd() {
    if (IsDead()) return;
    auto* navi = _navi.get();
    switch (CurrentType()) {
        case T::DASH_ALWAYS:
            if (navi) {
                navi->SetIsStopped(true);
                navi->SetSpeed(0);
            }
            break;
        case T::JUMP:
            if (navi) {
                // The jump switched the agent off; it has to be on before the calls that follow.
                navi->SetEnabled(true);
                navi->SetIsStopped(false);
                navi->SetSpeed(0);
            }
            break;
        case T::DASH_JUMP:
            if (navi) {
                navi->SetIsStopped(false);
                navi->SetSpeed(0);
            }
            break;
        default:
            break;
    }
    // After the cleanup, since this may enter the next entry, which sets the agent up for itself.
    IteratorCheck();
}

// ---------------------------------------------------------------------------------------------
// [SECTION] looking
// ---------------------------------------------------------------------------------------------

void Enemy_Slime_Pattern_Gather::LookTarget() {
    if (IsDead()) return;
    // Set before the routine starts, because IELook ends as soon as it finds the flag down.
    _bLook = true;
    StartOnScheduler(IELook());
}

platform::Routine Enemy_Slime_Pattern_Gather::IELook() {
    platform::Ref<Enemy_Slime_Pattern_Gather> self(this);
    const int life = _iLife;
    while (true) {
        co_yield nullptr;
        Enemy_Slime_Pattern_Gather* e = self.get();
        // Everything is tested again after each yield, since the enemy may be gone, dead or in
        // another life by then. LookStop ends the routine through the same test.
        if (!e || e->_iLife != life || e->IsDead() || !e->_bLook) co_return;
        // Does more than turn: the frozen aim and the move distance are refreshed too, so an
        // attack begun while looking uses the latest ones. Nothing turns while time or the enemy
        // stands still.
        if (e->world().time().timeScale * e->_fSpeedCoe > 0) e->LookTargetOnce();
    }
}

void Enemy_Slime_Pattern_Gather::LookStop() { _bLook = false; }

void Enemy_Slime_Pattern_Gather::LookMapCenter() {
    if (IsDead()) return;
    StageManager* stages = StageManager::_this.get();
    Stage* stage = stages ? stages->_scrCurrentMap.get() : nullptr;
    if (!stage) return;
    Vector3 centre = stage->GetMapCenterPos();
    // Marker 3 wins over the computed centre when the room has one.
    if (Stage_Centor* marker = stage->GetStageCentor(3)) centre = marker->GetPosition();
    // Levelled to the enemy's own height so that the body does not tilt.
    centre.y = transform()->position().y;
    if (pm::SqrMagnitude(centre - transform()->position()) > 0) transform()->LookAt(centre);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] fire
// ---------------------------------------------------------------------------------------------

void Enemy_Slime_Pattern_Gather::Fire(int iFire) {
    // The shot comes before the sound, and the sound plays once however many projectiles the entry
    // fires.
    if (IsDead()) return;
    Fire_Content(iFire);
    PlayEntrySound(0);
}

void Enemy_Slime_Pattern_Gather::Fire_SelectSound(int iFire, int iSound) {
    if (IsDead()) return;
    Fire_Content(iFire);
    PlayEntrySound(iSound);
}

void Enemy_Slime_Pattern_Gather::FireInOrder() {
    if (IsDead()) return;
    FireInOrder_Content();
    PlayEntrySound(0);
}

void Enemy_Slime_Pattern_Gather::Fire_Content(int iFire) {
    if (IsDead() || !_currentPattern || iFire < 0 || iFire >= static_cast<int>(_currentPattern->_listFireClass.size()))
        return;
    const FireClass f = _currentPattern->_listFireClass[iFire];
    const int n = f._iBulletCount;
    if (_bTraceStates)
        battle::Trace(world(), fmt::format("{} fires {} x projectile {}", gameObject()->name(), n < 2 ? 1 : n, f._iBulletNo));
    // A count of 0 or 1 fires one projectile straight ahead, without the start angle.
    if (n < 2) {
        CreateBullet(iFire, 0);
        return;
    }
    const float a = f._fFireAngle;
    // An open fan has a projectile on both edges: 3 over 60 degrees gives steps of 30, at -30, 0
    // and 30 around the start angle. In a full circle both edges are the same direction, so it
    // divides by n: 4 give steps of 90.
    const float step = a < 360 ? a / (n - 1) : a / n;
    for (int k = 0; k < n; ++k) CreateBullet(iFire, f._fFireAngle_Start - 0.5f * a + step * k);
}

void Enemy_Slime_Pattern_Gather::FireInOrder_Content() {
    if (IsDead() || !_currentPattern || _currentPattern->_listFireClass.empty()) return;
    // Uses only the first fire entry and no start angle, and all its projectiles leave within this
    // call.
    const FireClass f = _currentPattern->_listFireClass[0];
    const int n = f._iBulletCount;
    if (n < 2) {
        CreateBullet(0, 0);
        return;
    }
    const float a = f._fFireAngle;
    const float step = a < 360 ? a / (n - 1) : a / n;
    for (int k = 0; k < n; ++k) CreateBullet(0, -0.5f * a + step * k);
}

Bullet_Enemy_Parent* Enemy_Slime_Pattern_Gather::FindBullet(int iFire) {
    if (!_currentPattern || iFire < 0 || iFire >= static_cast<int>(_currentPattern->_listFireClass.size())) return nullptr;
    const FireClass& f = _currentPattern->_listFireClass[iFire];
    // Also selects the muzzle, so callers read _transBulletFire after this call. A number outside
    // the list keeps the muzzle used before.
    if (f._iFirePosNo >= 0 && f._iFirePosNo < static_cast<int>(_arrBulletFire.size()))
        _transBulletFire = _arrBulletFire[f._iFirePosNo];
    // Reuses a projectile of the same number that is switched off. The caller has to activate it
    // before asking again, or the next search returns the same one.
    for (const auto& ref : _listBullet)
        if (Bullet_Enemy_Parent* b = ref.get(); b && !b->gameObject()->activeSelf() && b->_iBulletNo == f._iBulletNo)
            return b;
    BulletManager* bullets = BulletManager::_this.get();
    // May yield nothing, with no manager or no such projectile, so callers test the result.
    Bullet_Enemy_Parent* b = bullets ? bullets->CreateProjectile_Enemy(f._iBulletNo, 1) : nullptr;
    if (b) _listBullet.push_back(b);
    return b;
}

Bullet_Enemy_Parent* Enemy_Slime_Pattern_Gather::FindBullet_Obj(const std::string& templateName) {
    for (const auto& ref : _listBullet)
        if (Bullet_Enemy_Parent* b = ref.get(); b && !b->gameObject()->activeSelf() && b->_strTemplate == templateName)
            return b;
    BulletManager* bullets = BulletManager::_this.get();
    Bullet_Enemy_Parent* b = bullets ? bullets->CreateProjectile_Enemy(templateName) : nullptr;
    if (b) _listBullet.push_back(b);
    return b;
}

void Enemy_Slime_Pattern_Gather::Launch(Bullet_Enemy_Parent* b, const Vector3& pos, const Vector3& dir,
                                        const Vector3& target) {
    // Accepts null, so the overloads can pass on the result of a search directly.
    if (!b) return;
    // Reset and activated before the shot's data is set, and movement starts last, when direction
    // and target are known.
    b->Init();
    b->gameObject()->SetActive(true);
    b->SetInfo(pos, dir, target, this, GetAtDmg(), 0, 0);
    // The optional warning of the launch order: a template with a warning marks the target.
    if (b->_scrWarning) b->SetWarning(target);
    b->MoveStart();
}

void Enemy_Slime_Pattern_Gather::CreateBullet(int iFire, float fDegree) {
    if (IsDead()) return;
    Bullet_Enemy_Parent* b = FindBullet(iFire);
    if (!b) return;
    platform::Transform* fire = _transBulletFire ? _transBulletFire : transform();
    // A straight shot keeps the real aim point; only a turned one needs a target of its own.
    if (fDegree == 0) {
        Launch(b, fire->position(), fire->forward(), _vec3TargetPos);
        return;
    }
    const Vector3 dir = pm::AngleAxis(fDegree, fire->up()) * fire->forward();
    // Both points are brought to height 0, so the height of the muzzle does not lengthen the
    // distance.
    _vec3TargetPos.y = 0;
    const Vector3 f0 = Flat(fire->position());
    // Turns the target along with the shot: with the aim 10 units away and 30 degrees, the new
    // target lies 10 units out along the turned direction. A fan therefore ends on an arc.
    const Vector3 target = f0 + dir * pm::Distance(f0, _vec3TargetPos);
    Launch(b, fire->position(), dir, target);
}

void Enemy_Slime_Pattern_Gather::CreateBulletForward(int iFire, float fDegree) {
    if (IsDead()) return;
    Bullet_Enemy_Parent* b = FindBullet(iFire);
    if (!b) return;
    platform::Transform* fire = _transBulletFire ? _transBulletFire : transform();
    b->transform()->SetPosition(fire->position());
    const Vector3 dir = pm::AngleAxis(fDegree, fire->up()) * fire->forward();
    // Only the direction is turned here. Every projectile keeps the common aim point, unlike in
    // CreateBullet.
    Launch(b, fire->position(), dir, _vec3TargetPos);
}

void Enemy_Slime_Pattern_Gather::CreateBullet(int iFire, const Vector3& pos, const Vector3& dir, float /*fDegree*/) {
    if (IsDead()) return;
    // The caller gives place and direction, so the muzzle that FindBullet selects is not used for
    // this shot.
    Launch(FindBullet(iFire), pos, dir, _vec3TargetPos);
}

void Enemy_Slime_Pattern_Gather::CreateBullet(const std::string& templateName, const Vector3& pos, const Vector3& dir,
                                              float /*fDegree*/) {
    if (IsDead()) return;
    Launch(FindBullet_Obj(templateName), pos, dir, _vec3TargetPos);
}

}  // namespace qm
