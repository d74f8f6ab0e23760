/*
 * Runs an enemy as a loop that starts the routine named after the current state, waits for it to
 * end, then reads the state again. FSM_Start waits for the stage, enables the colliders and enters
 * that loop; IDLE and PATROL call IteratorCheck, which moves the iterator and requests the state
 * of the entry it lands on. SetState only marks what runs next, so a request made during a routine
 * takes effect when that routine ends. SetIter has to come before FSM_Start, otherwise the machine
 * begins in CHASE.
 */
#include "devtools/EnemyFSM.hpp"

#include <string>

#include "battle/StageManager.hpp"
#include "enemies/EnemyBody.hpp"
#include "enemies/EnemyPatternData.hpp"
#include "enemies/Enemy_TargetColision.hpp"
#include "foundation/core/CoroutineManager.hpp"
#include "foundation/core/FunctionManager.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/core/World.hpp"
#include "platform/render/Renderer.hpp"

namespace qm {

namespace {
// Seconds between entering DEAD and the object being deactivated.
constexpr float kDeadTime = 1.3f;

// Tells which entries SetIter expands and IterNextPattern jumps over as a group of three; other
// wind-ups such as PRE_ATK04 stay as written.
bool IsAttackStart(EnemyState s) {
    return s == EnemyState::PRE_ATK01 || s == EnemyState::PRE_ATK02 || s == EnemyState::PRE_ATK03;
}

// A scene without a StageManager counts as started, so the waiting loops do not hang there.
bool StageStarted() {
    StageManager* stages = StageManager::_this.get();
    return !stages || stages->_bStageStart;
}
}  // namespace

EnemyFSM::EnemyFSM() {
    using E = EnemyFSM;
    // Each name must equal what ToName gives for the state, because the loop starts routines by
    // that text; a mismatch would leave the state without a routine.
    RegisterRoutine("APPEARANCE", &E::APPEARANCE);
    RegisterRoutine("IDLE", &E::IDLE);
    RegisterRoutine("FIND", &E::FIND);
    RegisterRoutine("CHASE", &E::CHASE);
    RegisterRoutine("PATROL", &E::PATROL);
    RegisterRoutine("RANDOM_MOVE", &E::RANDOM_MOVE);
    RegisterRoutine("MOVE", &E::MOVE);
    RegisterRoutine("JUMP_PRE", &E::JUMP_PRE);
    RegisterRoutine("JUMP", &E::JUMP);
    RegisterRoutine("JUMP_END", &E::JUMP_END);
    RegisterRoutine("HOLD", &E::HOLD);
    RegisterRoutine("WALK", &E::WALK);
    RegisterRoutine("RUN", &E::RUN);
    RegisterRoutine("HIT", &E::HIT);
    RegisterRoutine("PRE_ATK01", &E::PRE_ATK01);
    RegisterRoutine("ATK01", &E::ATK01);
    RegisterRoutine("ATK01_END", &E::ATK01_END);
    RegisterRoutine("PRE_ATK02", &E::PRE_ATK02);
    RegisterRoutine("ATK02", &E::ATK02);
    RegisterRoutine("ATK02_END", &E::ATK02_END);
    RegisterRoutine("PRE_ATK03", &E::PRE_ATK03);
    RegisterRoutine("ATK03", &E::ATK03);
    RegisterRoutine("ATK03_END", &E::ATK03_END);
    RegisterRoutine("RETREAT", &E::RETREAT);
    RegisterRoutine("RETURN", &E::RETURN);
    RegisterRoutine("PROJ_MOVE", &E::PROJ_MOVE);
    RegisterRoutine("PROJ_MOVE_END", &E::PROJ_MOVE_END);
    RegisterRoutine("DEAD", &E::DEAD);
    RegisterMethod("End_Hit", &E::End_Hit);
}

// The base leaves a request empty; here it becomes the state the loop runs next. Once DEAD,
// nothing else is taken.
void EnemyFSM::SetState(EnemyState state) {
    if (IsDead()) return;
    _eEnemyState = state;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] pattern
// ---------------------------------------------------------------------------------------------

void EnemyFSM::SetIter(std::shared_ptr<std::vector<EnemyState>> list) {
    // Only the first usable list is kept and expanded. Later calls ignore their argument and just
    // rewind, so an already expanded list is not expanded a second time.
    if (!_listPattern) {
        if (!list || list->empty()) return;
        std::vector<EnemyState>& l = *list;
        for (size_t i = 0; i < l.size(); ++i) {
            if (!IsAttackStart(l[i])) continue;
            const int v = static_cast<int>(l[i]);
            // Relies on wind-up, attack and end being consecutive enum values: {IDLE, PRE_ATK01,
            // PATROL} becomes {IDLE, PRE_ATK01, ATK01, ATK01_END, PATROL}.
            l.insert(l.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                     {static_cast<EnemyState>(v + 1), static_cast<EnemyState>(v + 2)});
            i += 2;  // the inserted entries are not expanded again
        }
        _listPattern = std::move(list);
    }
    _iIter = -1;
    IterNext();
}

EnemyState EnemyFSM::CurrentEntry() const {
    if (!_listPattern || _iIter < 0 || _iIter >= static_cast<int>(_listPattern->size())) return EnemyState::NONE;
    return (*_listPattern)[static_cast<size_t>(_iIter)];
}

// Stops at size(), one past the last entry, however often it is called; CurrentEntry gives NONE
// there.
bool EnemyFSM::IterNext() {
    if (!_listPattern) return false;
    if (_iIter < static_cast<int>(_listPattern->size())) ++_iIter;
    return _iIter < static_cast<int>(_listPattern->size());
}

void EnemyFSM::IterReset() {
    _iIter = -1;
    IterNext();
    SetCurrentAttackData(0);
}

// Wraps around: the first entry becomes current again and its state is requested, with the attack
// data back at 0.
void EnemyFSM::IterEnd() {
    IterReset();
    SetState(CurrentEntry());
}

// Moves to the next entry that differs from the current one, passing over repeats. An attack is
// skipped whole: from index 0 of {PRE_ATK01, ATK01, ATK01_END, IDLE} the jump of 2 and one
// IterNext land on IDLE at 3. False means the pattern ran out; the iterator then stays at the end
// and no state is requested.
bool EnemyFSM::IterNextPattern() {
    if (!_listPattern) return false;
    const EnemyState s = CurrentEntry();
    while (true) {
        if (_iIter >= static_cast<int>(_listPattern->size())) return false;
        if (CurrentEntry() != s) return true;
        if (IsAttackStart(s)) _iIter += 2;
        if (!IterNext()) return false;
    }
}

void EnemyFSM::IteratorCheck() { IteratorCheck_Content(); }

void EnemyFSM::IteratorCheck_Content() {
    if (IsDead()) return;
    if (!_listPattern) {
        SetState(EnemyState::CHASE);
        return;
    }
    // Running off the end restarts the pattern, so it repeats until something else changes the
    // state.
    if (!IterNext()) {
        IterEnd();
        return;
    }
    if (CurrentEntry() == EnemyState::RANDOM_MOVE) {
        // Move_Chance is the weight of carrying on into RANDOM_MOVE. With 0.3, the draw rewinds to
        // the first entry with weight 0.7, and that entry's state is requested below instead.
        const float chance = _clEnemyData ? _clEnemyData->Move_Chance : 0;
        if (FunctionManager::Choose({1 - chance, chance}) == 0) IterReset();
    }
    SetState(CurrentEntry());
}

// ---------------------------------------------------------------------------------------------
// [SECTION] start and loop
// ---------------------------------------------------------------------------------------------

void EnemyFSM::FSM_Start() {
    SetState(EnemyState::APPEARANCE_IDLE);
    // The routine gets the current _iLife, so a start still waiting from an earlier life ends
    // itself instead of starting the loop in a later one.
    if (CoroutineManager* scheduler = CoroutineManager::_this.get())
        scheduler->StartUpdateCoroutine(IEFSM_Start(this, _iLife), gameObject());
}

platform::Routine EnemyFSM::IEFSM_Start(platform::Ref<EnemyFSM> self, int life) {
    while (true) {
        // Resolved again after every wait, since the enemy may be gone by the next frame; a static
        // routine holding a Ref can notice that.
        EnemyFSM* e = self.get();
        if (!e || e->_iLife != life || e->IsDead()) co_return;
        if (StageStarted()) break;
        co_yield nullptr;
    }
    EnemyFSM* e = self.get();
    if (EnemyBody* body = e->_scrEnemyBody.get()) body->EnableColider();
    if (Enemy_TargetColision* hit = e->_scrEnemyTargetColision.get()) hit->EnableColider();
    // Without a pattern the machine chases, as a pattern step without one does.
    e->StartFSM(e->_listPattern ? e->CurrentEntry() : EnemyState::CHASE);
}

void EnemyFSM::StartFSM(EnemyState eState) { _coFCM = StartCoroutine(IEStartFSM(eState)); }

void EnemyFSM::KillFSM() {
    // Stops the state routine in progress as well as the loop that waits for it.
    StopAllCoroutines();
    _coFCM = {};
}

platform::Routine EnemyFSM::IEStartFSM(EnemyState eState) {
    _eEnemyState = eState;
    // SetState is virtual, so this call also runs what an override adds on entering a state.
    SetState(eState);
    while (!StageStarted()) co_yield nullptr;
    while (true) {
        // The state is read afresh on each pass, so a routine that requests nothing is simply run
        // again.
        platform::Coroutine step = StartCoroutine(ToName(_eEnemyState));
        // A state without a routine of its name holds for a frame instead of spinning the loop.
        if (step.done()) co_yield nullptr;
        else co_yield step;
    }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] state routines
// ---------------------------------------------------------------------------------------------

platform::Routine EnemyFSM::Step() { co_yield nullptr; }

// Counts _fDelayTime down by one frame per pass, scaled by _fSpeedCoe: 0.5 s at a speed of 2 lasts
// about 0.25 s. The delay is not refilled here, so whoever requests IDLE sets it first; at 0 or
// below the pattern moves on at once.
platform::Routine EnemyFSM::IDLE() {
    _fDelayTime -= platform::Time::deltaTime() * _fSpeedCoe;
    if (_fDelayTime <= 0) IteratorCheck();
    co_yield nullptr;
}

platform::Routine EnemyFSM::PATROL() {
    co_yield nullptr;
    // Attack range is tested first, so an enemy within both ranges continues its pattern rather
    // than chasing.
    if (AttackRangeCheck()) IteratorCheck();
    else if (ChaseRangeCheck()) SetState(EnemyState::CHASE);
}

// Counts arrivals: with _iRandomMoveCount at 3, the third one ends the roaming, and at 0 or 1 the
// first does. IterEnd then goes back to the first entry, not to the one after RANDOM_MOVE.
platform::Routine EnemyFSM::RANDOM_MOVE() {
    co_yield nullptr;
    if (NavStopDistanceCheck()) {
        --_iRandomMoveCount;
        if (_iRandomMoveCount <= 0) IterEnd();
        else SetState(EnemyState::RANDOM_MOVE);
    }
}

platform::Routine EnemyFSM::DEAD() {
    // Normal speed again, so an animator that was slowed or halted still plays the death.
    if (auto* anim = _anim.get()) anim->SetSpeed(1);
    if (EnemyBody* body = _scrEnemyBody.get()) body->DisableCollider();
    if (Enemy_TargetColision* hit = _scrEnemyTargetColision.get()) hit->DisableCollider();
    co_yield platform::WaitForSeconds{kDeadTime};
    gameObject()->SetActive(false);  // also ends the loop
    // Still runs on the inactive object, because a coroutine gives up control only where it
    // suspends. It leaves the renderer enabled for the next activation.
    if (auto* r = _renderer.get()) r->SetEnabled(true);
}

// The states from here on hold for one frame and are repeated by the loop until SetState names
// another. Being virtual, each can be given real behaviour in a subclass under the name already
// registered.
platform::Routine EnemyFSM::APPEARANCE() { return Step(); }
platform::Routine EnemyFSM::FIND() { return Step(); }
platform::Routine EnemyFSM::CHASE() { return Step(); }
platform::Routine EnemyFSM::MOVE() { return Step(); }
platform::Routine EnemyFSM::JUMP_PRE() { return Step(); }
platform::Routine EnemyFSM::JUMP() { return Step(); }
platform::Routine EnemyFSM::JUMP_END() { return Step(); }
platform::Routine EnemyFSM::HOLD() { return Step(); }
platform::Routine EnemyFSM::WALK() { return Step(); }
platform::Routine EnemyFSM::RUN() { return Step(); }
platform::Routine EnemyFSM::HIT() { return Step(); }
platform::Routine EnemyFSM::PRE_ATK01() { return Step(); }
platform::Routine EnemyFSM::ATK01() { return Step(); }
platform::Routine EnemyFSM::ATK01_END() { return Step(); }
platform::Routine EnemyFSM::PRE_ATK02() { return Step(); }
platform::Routine EnemyFSM::ATK02() { return Step(); }
platform::Routine EnemyFSM::ATK02_END() { return Step(); }
platform::Routine EnemyFSM::PRE_ATK03() { return Step(); }
platform::Routine EnemyFSM::ATK03() { return Step(); }
platform::Routine EnemyFSM::ATK03_END() { return Step(); }
platform::Routine EnemyFSM::RETREAT() { return Step(); }
platform::Routine EnemyFSM::RETURN() { return Step(); }
platform::Routine EnemyFSM::PROJ_MOVE() { return Step(); }
platform::Routine EnemyFSM::PROJ_MOVE_END() { return Step(); }

// ---------------------------------------------------------------------------------------------
// [SECTION] animation
// ---------------------------------------------------------------------------------------------

void EnemyFSM::SetAnimationNo(ENEMY_ANIM eAnimState) {
    if (auto* a = _anim.get(); a && a->HasParameter("iState")) a->SetInteger("iState", static_cast<int>(eAnimState));
    // HIT and DEAD are not remembered, so _eAnimState keeps the animation to return to: after IDLE
    // then HIT it is still IDLE.
    if (eAnimState != ENEMY_ANIM::DEAD && eAnimState != ENEMY_ANIM::HIT) _eAnimState = eAnimState;
}

void EnemyFSM::SetAnimation(ENEMY_ANIM eAnim) {
    auto* a = _anim.get();
    if (!a) return;
    // Played directly from its beginning, so a second hit restarts it, and _eAnimState is left
    // alone for End_Hit.
    if (eAnim == ENEMY_ANIM::HIT) {
        a->Play("HIT", -1, 0);
        return;
    }
    const std::string previous(ToName(_eAnimState));
    // A trigger the animator has not consumed yet would otherwise fire later, on top of the new
    // one.
    if (a->HasParameter(previous)) a->ResetTrigger(previous);
    _eAnimState = eAnim;
    const std::string next(ToName(eAnim));
    if (a->HasParameter(next)) a->SetTrigger(next);
}

// Puts the animation remembered before the hit back through the iState parameter.
void EnemyFSM::End_Hit() { SetAnimationNo(_eAnimState); }

}  // namespace qm
