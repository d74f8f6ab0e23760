#pragma once
// Enemy1: the base of the prototype enemy engine. It carries the duties of the live enemy base
// (table row and attack entries, HP with its floating bar, special states with the
// invincibility effect, knockback, death, target, distance checks, sounds, on-screen flag) but
// is not an Enemy: nothing that addresses the battle's foes can reach it. Nothing in the game
// creates or initialises it; a developer harness does.
//
// Enemy_Slime_Passive: empty passive-ability hooks bound to a prototype enemy.
//
// Index: set-up, HP, special states, attack data, movement, distance checks, target and
// knockback, death, sounds, routines.
#include <functional>
#include <memory>
#include <vector>

#include "enemies/EnemyEnums.hpp"
#include "foundation/audio/AudioManager.hpp"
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
class Enemy;
class EnemyBody;
class EnemyPatternTest;
class Enemy_Slime_Passive;
class Enemy_TargetColision;
class Player;

class Enemy1 : public platform::Component {
public:
    using EnemyAction = std::function<void(Enemy*)>;

    // ---- set on the object template
    platform::Transform* MyTransform = nullptr;  // cached by the first Init
    int _iEnemyNo = 0;
    platform::Ref<platform::NavMeshAgent> _navi;
    platform::Ref<platform::Animator> _anim;
    std::vector<platform::Transform*> _listTransBulletFire;  // not read
    platform::Transform* _transSpecialStateEffectPos = nullptr;
    platform::Ref<platform::Renderer> _renderer;
    platform::Ref<EnemyBody> _scrEnemyBody;                       // optional
    platform::Ref<Enemy_TargetColision> _scrEnemyTargetColision;  // required
    platform::Ref<EnemyPatternTest> _enemyPattern;
    // The projectile templates by their numbers (BulletManager), by a state entry's bullet index.
    std::vector<int> _listBullet;
    std::vector<AudioClipPtr> _listSound;   // by a state entry's sound index; [1] is the death sound
    std::vector<platform::Ref<Enemy_Slime_Passive>> _listPassvie;  // not read
    float _fObjDisableTime = 1.3f;

    // ---- one life
    std::vector<platform::Ref<Bullet_Enemy_Parent>> ListBullet;
    std::shared_ptr<qm::EnemyData> EnemyData;
    platform::Transform* TargetingTrans = nullptr;  // not read
    bool FirstHit = false;
    int Locator = 0;    // 1 = boss
    int RewardSet = 0;  // not read
    int SubType = 0;    // 0 shows the spawn effect; 2 the immediate appearance
    EnemyStateData_Attack _clCurrentAttackData;
    std::vector<EnemyStateData_Attack> _listEnemyStateData_Attack;
    platform::Ref<CharacterUI> _scrCharacterUI;
    std::vector<EnemySpecialState> _listSpecialState;
    EnemyState _eEnemyState = EnemyState::NONE;
    EnemyState _ePreEnemyState = EnemyState::NONE;  // not read
    ENEMY_ANIM _eAnimState = ENEMY_ANIM::IDLE;
    platform::Vector3 _vec3TargetPos{0, 0, 0};
    platform::Vector3 _vec3StartPos{0, 0, 0};
    platform::Vector3 _vec3DestDir{0, 0, 0};
    platform::Vector3 _vec3ReturnDir{0, 0, 0};
    float _fAddDistanceDashOrDashJump = 2.5f;
    float _fCurrentMoveSpeed = 0;
    float _fMoveDistance = 0;
    float _fDelayTime = 0;
    float _fReturnDis = 0;
    float SpeedCoe = 1;
    float _fHPBarLifeTime = 0;
    int _iHp = 0;
    int _iState = 0;
    int _iStateRandomCount = 0;
    platform::Ref<platform::GameObject> _effectInvincible;
    platform::Vector3 _vec3EffectPos{0, 0, 0};
    bool _bVisibleOnCamera = false;
    float _fKnockbackDist = 0;
    float _fTextY = 3;
    float _fNavAngularSpeed = 0;
    float _fOriAniSpeed = 0;
    // Repeated contact damage of the body, on during a chasing dash. The shared body relay has
    // no such switch (it re-arms after its delay by itself), so the prototype keeps it here.
    bool _bTickDmg = false;

    ~Enemy1() override;

    // ---- set-up and state
    virtual void Init(int iSubType, std::shared_ptr<qm::EnemyData> enemyData, Player* player,
                      EnemyAction actionAcquireReward, EnemyAction actionReturnPool);
    virtual void Init2() {}
    virtual void SetState(EnemyState /*eState*/) {}
    virtual void ChangeTarget(platform::Transform* /*trans*/) {}
    virtual void CollisionWall() {}
    bool IsState(EnemyState state) const { return _eEnemyState == state; }
    bool IsDead() const { return _eEnemyState == EnemyState::DEAD; }
    bool IsSpawning() const { return _eEnemyState == EnemyState::APPEARANCE; }
    bool IsTargeting() const { return !IsSpawning() && !IsDead() && !IsHide(); }
    bool IsBoss() const { return Locator == 1; }
    bool IsVisible() const { return _bVisibleOnCamera; }

    // ---- HP
    virtual void UseHp(int iHp);
    int GetHp() const { return _iHp; }
    virtual float GetHpRatio() const;

    // ---- special states
    void SetSpecialState(EnemySpecialState state);
    void DeleteSpecialState(EnemySpecialState state);
    void AllDeleteSpecialState();
    bool IsSpecialState(EnemySpecialState state) const;
    bool IsStopBySpecialState() const {
        return IsSpecialState(EnemySpecialState::ICE) || IsSpecialState(EnemySpecialState::STUN);
    }
    bool IsHide() const { return IsSpecialState(EnemySpecialState::HIDE); }

    // ---- attack data
    virtual void SetCurrentAttackData(int iAttackNum);
    int GetAtDmg() const;

    // ---- movement and animation
    void InitNavi(const platform::Vector3& vec3Pos);
    virtual void EnableNavi();
    void StopEnemy();
    void ReturnOriAnimationSpeed();
    void SetAnimationSpeed(float fSpeed);
    float GetAnimationSpeed() const;
    platform::NavMeshAgent* GetNavAgent() const { return _navi.get(); }
    std::vector<std::shared_ptr<platform::Material>> GetMaterial() const;
    void LogBookSetting();

    // ---- distance checks
    virtual bool MoveDistanceCheck();
    virtual bool NavStopDistanceCheck();
    virtual bool ChaseRangeCheck();
    virtual bool AttackRangeCheck();

    // ---- target, knockback, death, sounds
    void SetTarget(platform::Transform* transTarget);
    platform::Transform* GetTargetTrans() const;
    platform::Collider* GetTartgetCollider() const;
    void KnockBack(const platform::Vector3& vec3Dir, float fReactionDis, bool bUseEnemyReactionRate);
    void CompulsionDead();
    virtual void Dead_NoSpecial();
    virtual void Dead();
    virtual void DeadSpecial();
    std::vector<Enemy*> GetSummons() const;
    void SetParentEnemy(Enemy* parent);
    virtual void PlaySoundName(SoundNameFX sound);
    virtual void PlaySoundName(const AudioClipPtr& clip);
    platform::Vector3 GetFloatingTextPos();

    // Routines on the game's scheduler. Each ends when its life is over.
    static platform::Routine IEEnableHPBar(platform::Ref<Enemy1> self, int life);
    static platform::Routine IEKnockback(platform::Ref<Enemy1> self, int life, platform::Vector3 vec3Dir);
    static platform::Routine IECameraOutCheck(platform::Ref<Enemy1> self, int life);

protected:
    void StartOnScheduler(platform::Routine routine);
    void HideHpBar();
    void HideInvincibleEffect();
    // The clip at `index` of the sound list (nothing when the list has none there).
    void PlaySoundIndex(int index);

    EnemyAction _actionKillEnemy;   // stored, never invoked
    EnemyAction _actionReturnPool;  // stored, never invoked
    platform::Ref<platform::GameObject> _goTarget;  // owner of _transTarget, for liveness
    platform::Transform* _transTarget = nullptr;
    std::vector<platform::Ref<Enemy>> _listSummon;  // nothing in the prototype adds to it
    platform::Ref<Enemy> _parentEnemy;
    int _iLife = 0;  // bumped at every Init and death, so stale routines end
};

class Enemy_Slime_Passive : public platform::Component {
public:
    platform::Ref<Enemy1> _enemy;
    virtual void Init(Enemy1* /*enemy*/) {}
    virtual void Play() {}
    virtual void Play(const platform::Vector3& /*vec3Pos*/) {}
    virtual void Play(const platform::Vector3& /*vec3Pos*/, const platform::Vector3& /*vec3Dir*/) {}
};

}  // namespace qm
