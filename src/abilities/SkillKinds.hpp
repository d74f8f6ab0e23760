#pragma once
// The skill kinds whose work is one cast, a physics-step motion or an animation: the dash, the
// room-wide blast, the self buff, the beam, the strike with shared damage and the single shot.
#include <memory>

#include "abilities/Skill.hpp"
#include "abilities/TransformRef.hpp"

namespace platform {
class BoxCollider;
class CapsuleCollider;
class Material;
}  // namespace platform

namespace qm {

// Dash ("8"): the player moves _vec2RangeLine.y units in _fSkillDurationTime seconds.
class Skill_Charge : public Skill {
  public:
    platform::Ref<platform::CapsuleCollider> _col;
    SkillActions _actions;
    TransformRef _transPlayer;
    platform::Vector3 _vec3Dir{0, 0, 1};
    float _fDurationTime = 0;
    float _fSpeed = 0;

    void FireSkill(platform::Transform* trans, const platform::Vector3& dir, int32_t iAt,
                   const SkillActions& actions) override;
    void FixedUpdate() override;
    void OnTriggerEnter(platform::Collider* other) override;
};

// Blast: its animation raises Fire (every targetable enemy of the room is hit) and Finish.
class Skill_Grenade : public Skill {
  public:
    platform::Vector3 _vec3Pos{0, 0, 0};

    Skill_Grenade();
    void FireSkill(const platform::Vector3& pos, int32_t iAt, const SkillActions& actions) override;
    void Fire();
    void Finish();
};

// Self buff ("10"): move and attack speed bonuses and a gold look for _fDurationTime seconds.
class Skill_Guardian : public Skill {
  public:
    std::shared_ptr<platform::Material> _matGold;
    platform::Ref<platform::GameObject> _goStartEffect;
    platform::Ref<platform::GameObject> _goUsingEffect;
    platform::Ref<platform::GameObject> _goEndEffect;
    float _fMoveSpeedRate = 0;
    float _fAttackSpeedRate = 0;
    float _fDurationTime = 0;
    // The player's own first material, remembered while the buff runs.
    std::shared_ptr<platform::Material> _matOriginal;
    bool _bBuffRunning = false;

    void FireSkill(platform::Transform* trans, int32_t iAt, const SkillActions& actions) override;
    static platform::Routine IESkillDuration(platform::Ref<Skill_Guardian> self, TransformRef trans);

  private:
    // Another Guardian of the same pool whose buff runs now (overlapping casts).
    Skill_Guardian* RunningSibling() const;
};

// Beam: a box trigger live for one frame, hitting enemies on camera.
class Skill_Hyper_Beam : public Skill {
  public:
    platform::Ref<platform::BoxCollider> _col;

    void FireSkill(const platform::Vector3& pos, const platform::Vector3& dir, int32_t iAt,
                   const SkillActions& actions) override;
    void OnTriggerEnter(platform::Collider* other) override;
    static platform::Routine IEDisableCol(platform::Ref<Skill_Hyper_Beam> self);
};

// Strike: the damage is shared by the enemies inside its circle, dealt at once.
class Skill_Orbital_Laser : public Skill {
  public:
    std::string _laserPref;  // the laser effect's template
    platform::Ref<platform::GameObject> _goLaser;

    Skill_Orbital_Laser();
    void FireSkill(const platform::Vector3& pos, int32_t iAt, const SkillActions& actions) override;
    void FireSkillFinish();
};

// Single shot: flies until its reach is used up or it touches an enemy or a wall.
class Skill_PowerShot : public Skill {
  public:
    platform::Ref<platform::CapsuleCollider> _col;
    platform::Ref<platform::GameObject> _goModel;
    platform::Ref<platform::GameObject> _goEffect;
    float _fStopDis = 0;
    platform::Vector3 _vec3Dir{0, 0, 1};

    void FireSkill(const platform::Vector3& pos, const platform::Vector3& dir, int32_t iAt,
                   const SkillActions& actions) override;
    void FixedUpdate() override;
    void OnTriggerEnter(platform::Collider* other) override;
    static platform::Routine IEDisable(platform::Ref<Skill_PowerShot> self);

  private:
    void EndFlight();
};

}  // namespace qm
