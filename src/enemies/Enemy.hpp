#pragma once
// Enemy: the base component of every foe of a battle room. It owns what all foes share: the
// scaled stat record, HP with its floating bar, special states with their on-body effects,
// the knockback push, the on-screen flag, the summon links and the death paths with the
// enemy manager's kill and return-to-pool callbacks. Behaviour (state script, movement,
// attacks) belongs to the kinds, which override the virtual operations the base leaves empty.
//
// An enemy object lives for the whole battle and runs many lives (pooled). Every death path
// (Dead, Dead_NoSpecial, CompulsionDead) reports the kill at most once per life, leaves its
// summoner and takes its own summons with it; a link to a summon is bound to the summon's
// life, so an instance taken again from the pool is never killed by its old summoner.
//
// Index: set-up and placement, stats, queries, special states, movement tests, knockback,
// death, routines.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "enemies/EnemyEnums.hpp"
#include "foundation/audio/SoundName.hpp"
#include "foundation/tables/StageRows.hpp"
#include "platform/core/Component.hpp"

namespace platform {
class Animator;
class Collider;
class Material;
class NavMeshAgent;
class Renderer;
}  // namespace platform

namespace qm {

class Bullet_Enemy_Parent;
class CharacterUI;
class EnemyBody;
class Enemy_DeadSpecial;
class Enemy_TargetColision;
class Player;

class Enemy : public platform::Component {
public:
    using EnemyAction = std::function<void(Enemy*)>;

    // ---- set on the object template
    platform::Transform* _myTransform = nullptr;  // cached at the first Init
    int _iEnemyNo = 0;
    platform::Ref<platform::NavMeshAgent> _navi;
    platform::Ref<platform::Animator> _anim;
    std::vector<platform::Transform*> _arrBulletFire;
    platform::Transform* _transTargeting = nullptr;
    platform::Transform* _transSpecialStateEffectPos = nullptr;
    platform::Ref<platform::Renderer> _renderer;
    platform::Ref<EnemyBody> _scrEnemyBody;                         // optional
    platform::Ref<Enemy_TargetColision> _scrEnemyTargetColision;    // required
    mutable std::size_t _iInUseHint = 0;  // where the manager's in-use list held it last
    platform::Ref<Enemy_DeadSpecial> _scrDeadSpecial;               // optional
    SoundNameFX _genSound = SoundNameFX::fx_slime_green_gen;
    SoundNameFX _deathSound = SoundNameFX::fx_slime_green_death;

    // ---- one life
    int _iHp = 0;
    int _iMaxHp = 0;
    EnemyStateData_Attack _clCurrentAttackData;
    std::shared_ptr<EnemyData> _clEnemyData;  // this instance's own scaled copy of its row
    std::vector<EnemyStateData_Attack> _listEnemyStateData_Attack;
    std::vector<EnemySpecialState> _listSpecialState;
    std::vector<EnemySpecialState> _listHeldSpecialState;
    EnemyState _eEnemyState = EnemyState::NONE;
    platform::Vector3 _vec3TargetPos{0, 0, 0};
    platform::Vector3 _vec3StartPos{0, 0, 0};
    platform::Vector3 _vec3DestDir{0, 0, 0};
    float _fMoveDistance = 0;
    float _fAddDistanceDashOrDashJump = 1.5f;
    float _fDelayTime = 0;
    float _fSpeedCoe = 1;
    ENEMY_ANIM _eAnimState = ENEMY_ANIM::IDLE;
    int _iLocator = 0;    // 1 = boss
    int _iRewardSet = 0;  // stored, not read here
    int _iSubType = 0;    // 0 room spawn, 1 summon, 2 split-off
    platform::Ref<CharacterUI> _scrCharacterUI;
    std::vector<platform::Ref<Bullet_Enemy_Parent>> _listBullet;  // the enemy's own projectiles
    std::array<platform::Ref<platform::GameObject>, 2> _listEffects;  // [0] shield, [1] attack-up
    EnemyAction _actionKillEnemy;
    EnemyAction _actionReturnPool;
    platform::Transform* _transBulletFire = nullptr;
    float _fAddAtkDmgRatio = 0;
    float _fKnockbackDist = 0;
    float _fTextY = 3;
    float _fNavAngularSpeed = 0;
    float _fHPBarLifeTime = 0;
    float _fOriAniSpeed = 0;
    bool _bVisibleOnCamera = false;
    bool FirstHit = false;
    platform::Vector3 _vec3EffectPos{0, 0, 0};

    ~Enemy() override;

    // ---- set-up and placement
    // Prepares the instance for a new life; the callbacks of the first call stay for all lives.
    virtual void Init(int iSubType, std::shared_ptr<EnemyData> enemyData, Player* player, EnemyAction kill,
                      EnemyAction returnPool);
    virtual void Init2() {}
    void InitNavi(const platform::Vector3& pos);
    virtual void EnableNavi();
    void LogBookSetting();
    virtual void InitStatInfo() {}

    const EnemyData* GetData() const { return _clEnemyData.get(); }
    int GetHp() const { return _iHp; }
    int GetSubType() const { return _iSubType; }
    int GetMontserLocator() const { return _iLocator; }
    int GetRewardSet() const { return _iRewardSet; }
    void SetMonsterLocator(int v) { _iLocator = v; }
    void SetRewardSet(int v) { _iRewardSet = v; }

    // ---- stats
    // A signed change (negative = damage); ignored on a dead enemy, kept within 0 and the maximum.
    virtual void UseHp(int iHp);
    virtual float GetHpRatio() const;
    virtual int GetAtDmg() const;
    virtual void SetCurrentAttackData(int iAttackNum);
    void SetAtkDmgRatio(float v) { _fAddAtkDmgRatio = v; }
    void SetSpeedCoe(float v) { _fSpeedCoe = v; }
    float GetSpeedCoe() const { return _fSpeedCoe; }

    // ---- queries
    bool IsDead() const { return _eEnemyState == EnemyState::DEAD; }
    bool IsState(EnemyState s) const { return _eEnemyState == s; }
    bool IsSpawning() const { return _eEnemyState == EnemyState::APPEARANCE; }
    bool IsTargeting() const;
    bool IsBoss() const { return _iLocator == 1; }
    bool IsSpecialState(EnemySpecialState s) const;
    bool IsStop() const { return IsSpecialState(EnemySpecialState::ICE) || IsSpecialState(EnemySpecialState::STUN); }
    bool IsHide() const { return IsSpecialState(EnemySpecialState::HIDE); }
    bool IsVisible() const { return _bVisibleOnCamera; }
    virtual platform::Transform* GetTargetingTrans() const { return _transTargeting; }
    platform::Transform* GetTargetTrans() const;
    platform::Collider* GetTartgetCollider() const;
    std::vector<std::shared_ptr<platform::Material>> GetMaterial() const;
    platform::Transform* GetTransFire(int i) const;
    platform::Vector3 GetFloatingTextPos() const;
    std::vector<Enemy*> GetSummons() const;
    // True from the first step of a death path until the next life (the state may lag).
    bool IsDeathStarted() const { return _bDeathStarted; }

    // ---- special states
    void SetSpecialState(EnemySpecialState state, const std::vector<float>& values);
    void DeleteSpecialState(EnemySpecialState state);
    void AllDeleteSpecialState();
    // A state the kind keeps for the whole life (a zombie's invincibility): a later
    // DeleteSpecialState from an aura or a timed effect leaves it; the next life starts without it.
    void HoldSpecialState(EnemySpecialState state, const std::vector<float>& values);
    bool IsHeldSpecialState(EnemySpecialState s) const;
    virtual void SpecialStateEffectDelete();
    void StopEnemy();
    void ReturnOriAnimationSpeed();

    // ---- movement tests of the pattern engine
    virtual bool MoveDistanceCheck();
    virtual bool NavStopDistanceCheck() const;
    virtual bool ChaseRangeCheck() const;
    virtual bool AttackRangeCheck() const;

    // ---- state, targets, knockback
    virtual void SetState(EnemyState /*state*/) {}
    virtual void ChangeTarget(platform::Transform* /*target*/) {}
    void SetTarget(platform::Transform* target);
    virtual void CollisionWall() {}
    // Pushes the enemy along `dir` (not normalised: its length scales the push).
    void KnockBack(const platform::Vector3& dir, float fReactionDis, bool bUseEnemyReactionRate);

    // ---- death
    virtual void Dead();
    virtual void Dead_NoSpecial();
    void CompulsionDead();
    // The on-death action. Kinds replace it; the summon links end on every death path anyway.
    virtual void DeadSpecial();
    void SetParentEnemy(Enemy* parent);

    // ---- sounds and camera
    void PlaySoundName(SoundNameFX name) const;
    void PlaySoundName_String(const std::string& name) const;
    void CameraShake();

    // ---- routines on the game's scheduler
    static platform::Routine IEEnableHPBar(platform::Ref<Enemy> self, int life);
    static platform::Routine IEKnockback(platform::Ref<Enemy> self, int life, platform::Vector3 dir);
    static platform::Routine IECameraOutCheck(platform::Ref<Enemy> self, int life);

protected:
    struct SummonLink {
        platform::Ref<Enemy> enemy;
        int life = 0;
    };
    // The death steps every path shares: leave the summoner, force the death of the own summons
    // (over a snapshot, skipping those already dying) and close this life's links.
    void EndSummonLinks();
    // Calls the kill callback once per life.
    void ReportKill();
    void HideHpBar();
    void ShowShield();
    void StartOnScheduler(platform::Routine routine);

    std::vector<SummonLink> _listSummon;
    platform::Ref<Enemy> _parentEnemy;
    int _iParentLife = 0;
    platform::Ref<platform::GameObject> _goTarget;  // owner of _transTarget, for liveness
    platform::Transform* _transTarget = nullptr;
    int _iLife = 0;  // bumped when a life ends
    int _iCurrentAttackNum = -1;
    bool _bDeathStarted = false;
    bool _bKillReported = false;
};

}  // namespace qm
