#pragma once
// EnemyFSM: an older enemy machine on the live enemy base. It plays a pattern, a list of
// EnemyState values, as a sequence of state routines named after the states. Nothing in the
// game gives it a pattern or starts it; a developer harness does (SetIter, then FSM_Start).
//
// An attack is written in the pattern as its wind-up alone (PRE_ATK01..03); SetIter expands it
// in the caller's own list. A requested state (SetState) becomes the state whose routine the
// loop runs next; DEAD is final.
#include <memory>
#include <vector>

#include "enemies/Enemy.hpp"

namespace qm {

class EnemyFSM : public Enemy {
public:
    platform::Coroutine _coFCM;
    int _iRandomMoveCount = 0;
    int _iFireCount = 0;  // not read
    int _iJumpCount = 0;  // not read

    EnemyFSM();

    void SetState(EnemyState state) override;

    void FSM_Start();
    virtual void SetAnimationNo(ENEMY_ANIM eAnimState);
    virtual void SetAnimation(ENEMY_ANIM eAnim);
    virtual void StartFSM(EnemyState eState);
    virtual void KillFSM();
    virtual platform::Routine IEStartFSM(EnemyState eState);

    // ---- state routines, one step each
    virtual platform::Routine APPEARANCE();
    virtual platform::Routine IDLE();
    virtual platform::Routine FIND();
    virtual platform::Routine CHASE();
    virtual platform::Routine PATROL();
    virtual platform::Routine MOVE();
    virtual platform::Routine JUMP_PRE();
    virtual platform::Routine JUMP();
    virtual platform::Routine JUMP_END();
    virtual platform::Routine HOLD();
    virtual platform::Routine WALK();
    virtual platform::Routine RUN();
    virtual platform::Routine HIT();
    virtual platform::Routine PRE_ATK01();
    virtual platform::Routine ATK01();
    virtual platform::Routine ATK01_END();
    virtual platform::Routine PRE_ATK02();
    virtual platform::Routine ATK02();
    virtual platform::Routine ATK02_END();
    virtual platform::Routine PRE_ATK03();
    virtual platform::Routine ATK03();
    virtual platform::Routine ATK03_END();
    virtual platform::Routine RETREAT();
    virtual platform::Routine RETURN();
    virtual platform::Routine PROJ_MOVE();
    virtual platform::Routine PROJ_MOVE_END();
    virtual platform::Routine DEAD();

    // ---- pattern
    virtual void IteratorCheck();
    virtual void IteratorCheck_Content();
    virtual void IterReset();
    virtual void End_Hit();
    void IterEnd();
    bool IterNext();
    bool IterNextPattern();

    // The pattern and the entry the iterator stands on (NONE when it stands on none).
    const std::shared_ptr<std::vector<EnemyState>>& pattern() const { return _listPattern; }
    int iteratorIndex() const { return _iIter; }
    EnemyState CurrentEntry() const;

    // The caller's list, shared: the expansion is written into it. An empty list sets nothing.
    virtual void SetIter(std::shared_ptr<std::vector<EnemyState>> listEnemyStatePatternNo);

protected:
    virtual platform::Routine RANDOM_MOVE();

private:
    static platform::Routine IEFSM_Start(platform::Ref<EnemyFSM> self, int life);
    static platform::Routine Step();  // waits one frame and ends

    // _itStatePattern: the pattern and the position in it (-1 before the first entry).
    std::shared_ptr<std::vector<EnemyState>> _listPattern;
    int _iIter = -1;
};

}  // namespace qm
