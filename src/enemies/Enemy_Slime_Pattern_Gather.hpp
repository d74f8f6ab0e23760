#pragma once
// Enemy_Slime_Pattern_Gather: the pattern engine every slime kind runs on. The template's
// pattern list is expanded once into per-entry state scripts; after the appearance the engine
// walks the entries in a loop (with personal and group skips) and runs, one step per frame,
// the engine routine named by _strCurrentPattern. Entry actions, moves, attacks and fire are
// virtual steps the kinds replace one by one.
//
// Index: script, life and state loop, entry actions, movement routines, burrow, attacks,
// looking, fire.
#include <string>
#include <vector>

#include "enemies/Enemy.hpp"
#include "enemies/EnemyPatternData.hpp"

namespace qm {

class Bullet_Enemy_Parent;
class WarningRange;

class Enemy_Slime_Pattern_Gather : public Enemy {
public:
    // ---- script (set on the template, built at the first start)
    std::vector<EnemyPatternData> _listPattern;
    int _iterPattern = -1;  // position in _listPattern; -1 before the first entry / not started
    EnemyPatternData* _currentPattern = nullptr;
    std::string _strCurrentPattern = "NONE";
    std::vector<float> _listPatternChance;
    int _iRandNo = -1;

    // ---- engine state
    float _fObjDisableTime = 1.3f;
    platform::Coroutine _coFCM;
    platform::Vector3 _vec3MovePos{0, 0, 0};
    int _iRandomMoveCount = 0;
    bool _bLook = false;
    float _fJumpSpeed = 0;
    platform::Ref<WarningRange> _warning;
    bool _bTraceStates = true;  // one trace line per entered script state

    Enemy_Slime_Pattern_Gather();

    // ---- overrides of Enemy
    void Init2() override;
    void SetState(EnemyState state) override;
    void ChangeTarget(platform::Transform* target) override;
    void OnDisable() override;

    // ---- life and state loop
    virtual void FSM_Start();
    virtual void StartFSM();
    virtual void KillFSM();
    virtual platform::Routine IEStartFSM();
    virtual void SetAnimationNo(ENEMY_ANIM anim);
    virtual void SetAnimation(ENEMY_ANIM anim);
    virtual void InvokeDead();
    void AppearanceCheck();
    void End_Hit();

    // ---- movement routines and their starts
    virtual platform::Routine IDLE();
    virtual platform::Routine PATROL();
    virtual void SetChase(EnemyPatternType type);
    virtual platform::Routine MELEE_CHASE();
    virtual platform::Routine CHASE();
    platform::Routine NONE();
    platform::Routine WAITING();
    void ChaseStop();
    virtual void EndHide();
    virtual void EndReturn_Content();
    virtual void SetMove(EnemyPatternType type);
    virtual platform::Routine MOVE();
    void Hide(int iHide);
    void StartReturn();
    void EndReturn();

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
    virtual void EndAttack();
    virtual void EndAttackEnd();
    virtual platform::Routine ATK01();
    virtual platform::Routine ATK02();
    virtual platform::Routine ATK03();
    void EndPreAttack();

    // ---- looking
    virtual void LookTargetOnce();
    virtual platform::Routine IELook();
    void LookTarget();
    void LookStop();
    void LookMapCenter();

    // ---- fire
    virtual void Fire_SelectSound(int iFire, int iSound);
    virtual void Fire(int iFire);
    virtual void FireInOrder();
    virtual void FireInOrder_Content();
    virtual void Fire_Content(int iFire);
    virtual void CreateBulletForward(int iFire, float fDegree);
    virtual void CreateBullet(int iFire, float fDegree);
    virtual void CreateBullet(int iFire, const platform::Vector3& pos, const platform::Vector3& dir, float fDegree);
    virtual void CreateBullet(const std::string& templateName, const platform::Vector3& pos,
                              const platform::Vector3& dir, float fDegree);
    virtual Bullet_Enemy_Parent* FindBullet_Obj(const std::string& templateName);
    virtual Bullet_Enemy_Parent* FindBullet(int iFire);

    // ---- script
    void SetPattern();
    virtual void SetIter();
    virtual void IteratorCheck();
    virtual void IteratorCheck_Content();
    virtual void IterReset();
    virtual void IterSkip();
    virtual bool IsIterSkip(EnemyPatternData& entry);

    // The list the script walks: _listPattern unless a kind switched to another list of its own.
    std::vector<EnemyPatternData>& PatternList() { return _pListActive ? *_pListActive : _listPattern; }

    EnemyPatternType CurrentType() const {
        return _currentPattern ? _currentPattern->_ePatternType : EnemyPatternType::NONE;
    }

protected:
    // Starts entry `index` (_currentPattern, _strCurrentPattern).
    void StartEntry(int index);
    void EnterCurrentState();
    void PlayEntrySound(int index) const;
    platform::Vector3 FlatTarget() const;  // the target at the enemy's own height
    platform::Vector3 RandomOffsetAroundTarget() const;
    void RandomLeg();
    // One step of a dash along the forward; false when it stopped at the edge of the walkable area.
    bool DashStep(float step);
    void Launch(Bullet_Enemy_Parent* bullet, const platform::Vector3& pos, const platform::Vector3& dir,
                const platform::Vector3& target);
    static platform::Routine IEWaitStageStart(platform::Ref<Enemy_Slime_Pattern_Gather> self, int life);
    platform::Transform* TargetTrans() const { return GetTargetTrans(); }
    bool _bScriptBuilt = false;
    std::vector<EnemyPatternData>* _pListActive = nullptr;  // a member list of this object, or null
};

}  // namespace qm
