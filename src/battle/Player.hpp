#pragma once
// Player: the character component of a battle. Stats (the getters combine the stat block with
// the relic, skill and debuff bonuses at every read), movement every physics step from the
// joystick, HP and shield, invincibility, debuffs, death and revive, room entry through the
// portal and the animation state machine.
//
// Index: [stats] Player.cpp, [spawn and animation] Player.cpp, [HP, debuffs, death]
// PlayerHp.cpp, [movement] PlayerMovement.cpp.
#include <memory>
#include <string>
#include <vector>

#include "battle/PlayerStat.hpp"
#include "battle/PlayerState.hpp"
#include "foundation/tables/CharacterRows.hpp"
#include "platform/core/Component.hpp"

namespace platform {
class Animator;
class CapsuleCollider;
class Collider;
class NavMeshAgent;
class Renderer;
}  // namespace platform

namespace qm {

struct Debuffs;
class Drone;
class PlayerUI;
class Player_Fire;

class Player : public platform::Component {
  public:
    // Temporary bonuses that skills add and take back.
    struct AddStat {
        float _fAttack = 0;
        float _fAttackSpeedRate = 0;
        float _fMoveSpeedRate = 0;
        float _fCriticalChance = 0;
        float _fCriticalDamage = 0;
        float _fDodgeChance = 0;
        float _fDefence = 0;
    };

    // ---- set on the template
    std::string _strPlayerNo;
    float _fMoveSpeed = 0.12f;  // distance per physics step at full deflection
    platform::Ref<platform::Renderer> _renderer;
    platform::Ref<platform::GameObject> _transTargeting;
    platform::Ref<platform::NavMeshAgent> _navi;
    platform::Ref<platform::Animator> _anim;
    platform::Ref<platform::CapsuleCollider> _colBody;
    std::vector<platform::Ref<platform::GameObject>> _listWeaponSkin;  // one per weapon kind, in kind order
    platform::Ref<platform::GameObject> _goWeaponSkinEmpty;
    platform::Ref<platform::GameObject> _transFirePos;
    platform::Ref<platform::GameObject> _transFireEffectPos;
    platform::Ref<platform::GameObject> _goDust;
    platform::Ref<platform::GameObject> _goAcquireItemEffect;
    platform::Ref<platform::GameObject> _goSkillEffect;

    // ---- runtime
    platform::Ref<PlayerUI> _scrCharacterUI;
    platform::Ref<Drone> _drone;
    platform::Ref<Player_Fire> _scrFire;
    platform::Ref<platform::GameObject> _myTransform;
    std::unique_ptr<CharacterData> _playerNormalData;
    std::unique_ptr<PlayerStat> _clPlayerStat;
    AddStat _addStat;
    PlayerState _ePlayerState = PlayerState::IDLE;
    PlayerAnimationState _ePlayerAnimationState = PlayerAnimationState::IDLE;
    platform::Vector3 _vec3BeforePos{0, 0, 0};
    float _fMoveSpeed_Debuffs = 0;
    float _fAtkSpeed_Debuffs = 0;
    bool _bDead = false;
    bool _bRevive_Chance = false;
    int32_t _iShield = 0;
    std::vector<std::shared_ptr<qm::Debuffs>> _listDebuffs;
    bool _bInvincible = false;
    float _fInvincibleTime = 0;
    std::vector<std::string> values;  // the three debuff captions

    Player();
    ~Player() override;
    void OnDisable() override;
    void FixedUpdate() override;

    // ---- stats
    void PlayerInfoSetting();
    void PlayerInfoSetting(float fHp, float fAttack, float fAttackSpeed, float fDRRate, float fCriChance,
                           float fDodChance, float fMoveSpeed);
    PlayerStat* GetPlayerStat() const { return _clPlayerStat.get(); }
    int32_t GetHpMax() const;
    int32_t GetHpMaxNoRelic() const;
    float GetHpMaxRate() const;
    int32_t GetCurrentHp() const { return _clPlayerStat ? _clPlayerStat->_iHp : 0; }
    float GetHpRate() const;
    float GetHpRateReverse() const { return 1 - GetHpRate(); }
    int32_t GetRelicAttack() const { return _playerNormalData ? _playerNormalData->At : 0; }
    int32_t GetAttack() const;
    float GetAttackRate() const;
    float GetAttackSpeed() const;
    float GetAtsRate() const;
    float GetMoveSpeed() const;
    float GetCriChance() const;
    float GetCriDmg() const;
    float GetDodChance() const;
    float GetDRRate() const;
    float GetHealRate() const { return _clPlayerStat ? _clPlayerStat->_fHealRate : 0; }
    int32_t GetSkillAttack() const;
    void UseAddStat_Attack(float v) { _addStat._fAttack += v; }
    void UseAddStat_MoveSpeed(float v) { _addStat._fMoveSpeedRate += v; }
    void UseAddStat_AttackSpeed(float v) { _addStat._fAttackSpeedRate += v; }

    // ---- HP, shield, invincibility, debuffs, death and revive
    void UseHp(int32_t iHp);
    void SetHp(int32_t iHp);
    int32_t GetCurrentShield() const { return _iShield; }
    void SetCurrentShield(int32_t iValue);
    void Invincible(bool bNew, float fTime);
    bool IsInvincible() const { return _bInvincible; }
    bool IsDead() const { return _bDead; }
    // The record is shared with the projectile, body or area that carries it: the one handed
    // over on entry is the one removed on exit.
    void Debuffs(const std::shared_ptr<qm::Debuffs>& debuffs);
    void RemoveDebuffs(const std::shared_ptr<qm::Debuffs>& debuffs);
    void RemoveDebuffAll();
    void Dead();
    void DeadFinish();
    void Revive();
    void ReviveChance(bool bCheck) { _bRevive_Chance = bCheck; }
    bool ReviveChance() const { return _bRevive_Chance; }
    void BlinkMat();
    float GetColliderRadius() const;
    platform::Collider* GetCollider() const;

    // ---- spawn, portal and animation
    void Init();
    void Resetting();
    void SetPosition(const platform::Vector3& vec3Pos);
    void SetRotation(const platform::Vector3& vec3Rot);
    void EnterPortal();
    void EnterMap();
    void EnterMapFinish();
    void SetAnimation(PlayerAnimationState eState);
    void SetState(PlayerState eState) { _ePlayerState = eState; }
    PlayerState GetPlayerState() const { return _ePlayerState; }
    PlayerAnimationState GetPlayerAnimationState() const { return _ePlayerAnimationState; }
    platform::Transform* GetMyTransform() const;
    platform::Transform* GetTargetingTrans() const;
    void EnableAcquireItemEffect(bool bEnable);
    void SetDrone(Drone* drone);
    void SetScript(Player_Fire* fire);
    void InitCharacterUI(PlayerUI* ui);
    void FireAnimationFinish() {}

  private:
    void RefreshHpBar();
    void UndoDebuff(const qm::Debuffs& d);
    // Scheduler routines hold the player weakly and end with it.
    static platform::Routine IEInvincible(platform::Ref<Player> self);
    static platform::Routine IEBlinkMat(platform::Ref<Player> self);
    static platform::Routine IEDebuffTimer(platform::Ref<Player> self, std::shared_ptr<qm::Debuffs> d);
    void MoveStep();
    bool KeyboardControl();
};

}  // namespace qm
