#pragma once
// The skill kinds that run a timed sequence after the cast: the decoy that lures enemies and
// explodes, the snaking sound waves, the turret that fires on its own until its life ends, and
// the grenade thrown in an arc that lands, waits and explodes.
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "abilities/Relic_Turret.hpp"  // TurretState, shared with the relic turret
#include "abilities/Skill.hpp"
#include "abilities/TransformRef.hpp"
#include "platform/physics/Physics.hpp"

namespace platform {
class Animator;
class Collider;
}  // namespace platform

namespace qm {

class AnimationFunction;
class Bullet_CollisionAction;
class Enemy;

// Decoy: enemies whose hit circle overlaps the lure circle take it as their target for the
// duration; the look changes _fEffectTime before the end; it explodes _fEffectTime after it.
class Skill_Dummy : public Skill {
  public:
    platform::Ref<platform::GameObject> _goModel;
    platform::Ref<platform::GameObject> _goModel2;
    platform::Ref<platform::GameObject> _goEffect;
    platform::Ref<platform::GameObject> _goEffect2;
    platform::Vector3 _vec3OriScale{0, 0, 0};
    platform::Vector3 _vec3OriScale2{0, 0, 0};
    float _fEffectTime = 0;
    std::optional<platform::WaitForSeconds> _wait1;
    platform::WaitForSeconds _wait2{2};

    void FireSkill(const platform::Vector3& pos, int32_t iAt, const SkillActions& actions) override;
    platform::Routine IEDummy(platform::Vector3 centre, float fRadius, float fDuration, float fChangeTime);

  private:
    // Every enemy in use whose target is this decoy gets the player back, hidden ones too.
    void ReleaseEnemies();
};

class Skill_High_Octave;

// One sound wave: snakes forward, hits one enemy, ends at a wall or at the end of its reach.
class Skill_High_Octave_Child : public Skill {
  public:
    std::vector<platform::Ref<platform::GameObject>> _arrShape;
    platform::Ref<Skill_High_Octave> _skillParent;
    std::vector<float> _arrDamagePercent{0.2f, 0.3f, 0.5f, 0.75f, 1.0f};
    float _fDamagePercent = 0;

    void SetParent(Skill_High_Octave* parent);
    void FireSkill(const platform::Vector3& pos, const platform::Vector3& dir, int32_t iAt,
                   const SkillActions& actions) override;
    void OnTriggerEnter(platform::Collider* other) override;
    static platform::Routine IEMove(platform::Ref<Skill_High_Octave_Child> self, platform::Vector3 forward,
                                    float fReach, float fSway, float fSpeed);
};

// Sound waves ("6"): _iSkillChildCount waves, _fCreateDelay apart, from the player's position.
class Skill_High_Octave : public Skill {
  public:
    std::string _skillChild;  // the wave's template
    int32_t _iSkillChildCount = 3;
    float _fCreateDelay = 0.2f;
    std::vector<platform::Ref<Skill_High_Octave_Child>> _listSkillChildClone;
    std::optional<platform::WaitForSeconds> _wait;

    void FireSkill(platform::Transform* trans, const platform::Vector3& dir, int32_t iAt,
                   const SkillActions& actions) override;
    Skill_High_Octave_Child* GetSkill();
    Skill_High_Octave_Child* CreateSkill();
    platform::Routine IECreateSoundWave(TransformRef trans, platform::Vector3 dir, int32_t iAt);
};

// Turret: finds the nearest enemy in its radius with a clear line, fires one shot per fire
// animation, recharges, and dies when its life is over.
class Skill_RailGunTurret : public Skill {
  public:
    platform::Ref<platform::Animator> _anim;
    TransformRef _transHead;
    platform::Ref<platform::GameObject> _goDeadEffect;
    platform::Ref<platform::GameObject> _goModel;
    platform::Ref<platform::GameObject> _goIndicator;
    platform::Ref<platform::Collider> _col;
    platform::Ref<AnimationFunction> _animFunc;
    platform::Ref<Bullet_CollisionAction> _collisionAction;
    float _fRechargeTime = 1;
    TransformRef _myTransform;
    platform::Ref<Enemy> _targetEnemy;
    platform::Vector3 _vec3TargetPos{0, 0, 0};
    TurretState _eCurrentState = TurretState::DEAD;
    float _fHeadY = 0;
    float _fLifeTime = 0;
    float _fDelayTime = 0;
    float _fFindRange = 0;
    int32_t _iLayer = 0;
    platform::RaycastHit hit;
    int32_t _iTargetIndex = -1;
    float _fCurrentDist = 0;
    float _fTargetDist = 0;

    Skill_RailGunTurret();
    void FireSkill(const platform::Vector3& pos, int32_t iAt, const SkillActions& actions) override;
    void Stop() override { _fLifeTime = 0; }
    bool IsDead() const { return _eCurrentState == TurretState::DEAD; }
    void Update() override;
    void SetAnim(TurretState state);
    void AppearFinish();
    void Fire();
    void FireFinish();
    void DisableObj() override;
    void DisableCol();
    void CollisionAction(platform::Collider* col);
    Enemy* FindTarget();
    void CheckTarget();

  private:
    platform::Vector3 AimPoint(const Enemy* e) const;
    void TurnHead();
};

// Thrown grenade ("2"): flies from the player to the aimed point, lands, explodes.
class Skill_ShockHandGrenade : public Skill {
  public:
    platform::Ref<platform::GameObject> _goEffect;
    platform::Ref<platform::GameObject> _goSpinObj;
    platform::Ref<platform::GameObject> _goStopObj;
    float _fFlyingTime = 1;
    float _fBoomTime = 1;
    platform::Vector3 _vec3OriScale{0, 0, 0};

    Skill_ShockHandGrenade();
    void FireSkill(const platform::Vector3& pos, const platform::Vector3& target, int32_t iAt,
                   const SkillActions& actions) override;
    void FinishAction();
    void FinishAction2();
    void FinishAction3();
};

}  // namespace qm
