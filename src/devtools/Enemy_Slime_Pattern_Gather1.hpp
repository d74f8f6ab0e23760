#pragma once
// Enemy_Slime_Pattern_Gather1: the pattern engine of the prototype enemy. It plays the script of
// its EnemyPatternTest component as a loop of state routines named after the script's pattern
// kinds (and the fixed "CHASE" and "WAITING"); each routine makes one step a frame. Every state
// is entered through SetState; IteratorCheck finishes a state and moves to the next state or
// script step. Nothing in the game starts it: Enemy1::Init runs its start-up, and its clips'
// events (FSM_Start, EndPreAttack, ...) drive it.
//
// Index: start-up and driver, state table, script walk, idle / patrol / chase / wait, hiding,
// moves, death, attacks, facing, projectiles.
#include <memory>
#include <string>
#include <vector>

#include "devtools/Enemy1.hpp"
#include "devtools/EnemyPatternTest.hpp"

namespace qm {

class WarningRange;

class Enemy_Slime_Pattern_Gather1 : public Enemy1 {
public:
    platform::Coroutine _coFCM;
    std::shared_ptr<PatternIterator> _iterPattern;  // the pattern component's IterPattern
    qm::EnemyStateData* _currentStateData = nullptr;
    EnemyPatternData2* _currentPattern = nullptr;
    std::string _strCurrentPattern = "NONE";
    platform::Vector3 _vec3MovePos{0, 0, 0};
    int _iRandomMoveCount = 0;
    bool _bLook = false;
    float _fJumpSpeed = 0;
    bool _bChase = false;                   // not read
    std::vector<float> _listPatternChance;  // not read
    int _iRandNo = -1;                      // not read
    platform::Ref<WarningRange> _warning;
    bool _bTraceStates = true;  // one trace line per stored state

    Enemy_Slime_Pattern_Gather1();

    // ---- overrides of Enemy1
    void Init2() override;
    void SetState(EnemyState eState) override;
    void ChangeTarget(platform::Transform* trans) override;
    void OnDisable() override;
    void OnDestroy() override;

    // ---- start-up and driver
    virtual void FSM_Start();
    virtual void StartFSM();
    virtual void KillFSM();
    virtual platform::Routine IEStartFSM();
    virtual void SetAnimationNo(ENEMY_ANIM eAnimState);
    virtual void SetAnimation(ENEMY_ANIM eAnim);
    virtual void InvokeDead();
    void AppearanceCheck();
    void End_Hit();

    // ---- state routines and behaviours
    platform::Routine NONE();
    platform::Routine WAITING();
    virtual platform::Routine IDLE();
    virtual platform::Routine PATROL();
    virtual void SetChase(EnemyPatternType eChaseType);
    virtual platform::Routine CHASE();
    void ChaseStop();
    void Hide(int iHide);
    void EndHide();
    void StartReturn();
    void EndReturn();
    virtual void EndReturn_Content();
    virtual void SetMove(EnemyPatternType eChaseType);
    virtual platform::Routine MOVE();

    // ---- attacks
    virtual void SetPreAttack();
    virtual void SetAttack();
    virtual void SetAttackEnd();
    virtual void AttackDashAlways_Content();
    virtual void AttackFire_Content();
    virtual void AttackFireRotation_Content();
    virtual void AttackDash_Content();
    virtual void AttackDashJump_Content();
    virtual void AttackDashThrough_Content();
    virtual void AttackJump_Content();
    virtual void AttackMeleeStop_Content();
    virtual void AttackMeleeMove_Content() {}
    virtual void Attack();
    void EndPreAttack();
    virtual void EndAttack();
    virtual void EndAttackEnd();
    virtual platform::Routine ATK01();
    virtual platform::Routine ATK02();
    virtual platform::Routine ATK03();

    // ---- facing
    void LookTargetOnce();
    void LookTarget();
    virtual platform::Routine IELook();
    void LookStop();

    // ---- projectiles
    virtual void FireIndex_Pos_1(int iIndex);
    virtual void FireIndex_Pos_2(int iIndex);
    virtual void FireIndex_Pos_3(int iIndex);
    virtual void Fire_Pos_1();
    virtual void Fire_Pos_2();
    virtual void Fire_Pos_3();
    virtual void CreateBullet(int iBulletIndex, int iFirePosIndex);
    virtual void CreateBullet(const std::string& goBullet, int iFirePosIndex);
    virtual Bullet_Enemy_Parent* FindBullet_Obj(const std::string& goBullet);
    virtual Bullet_Enemy_Parent* FindBullet(int iIndex);

    // ---- script walk
    virtual void IteratorCheck();
    virtual void IteratorCheck_Content();
    virtual void IterReset();
    virtual void IterSkip();

    // The current step's state entry; none once the pattern component is gone (it owns it).
    qm::EnemyStateData* StateEntry() const { return _enemyPattern ? _currentStateData : nullptr; }
    EnemyPatternType CurrentType() const {
        const qm::EnemyStateData* entry = StateEntry();
        return entry ? entry->_ePatternType : EnemyPatternType::NONE;
    }

private:
    static platform::Routine IEFSM_Start(platform::Ref<Enemy_Slime_Pattern_Gather1> self, int life);
    // The step the iterator stands on becomes current (no draw).
    void TakeCurrentStep();
    void EnterCurrentState();
    void PlayEntrySound(int k);
    void Store(EnemyState stored, EnemyState requested);
    float StepValue(size_t i) const;
    platform::Vector3 FlatTarget() const;
    platform::Vector3 RandomOffsetAroundTarget() const;
};

}  // namespace qm
