#pragma once
// Drone: the controller every drone kind shares. It flies around the player at height 4, picks
// the nearest enemy in range, chases, runs the attack cycle with its cooldown and computes the
// damage of its shots; a kind replaces the shot itself (Fire2) and, for some, the attack
// state, the end of the attack, the target choice or the start-up. Each state is a routine of
// the same name doing one step; the runner reads the state again before every step.
#include <cstdint>
#include <optional>

#include "abilities/TransformRef.hpp"
#include "foundation/tables/CharacterRows.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"

namespace platform {
class Animator;
}

namespace qm {

class Player;

enum class Equip_Drone : int32_t { NO_DRONE = -1, REVOLVE = 0, MINE = 1, FIRE = 2, LASER = 3, SNIPER = 4 };

class Drone : public platform::Component {
  public:
    enum class DroneState : int32_t { IDLE = 0, PATROL = 1, CHASE = 2, ATK = 3 };

    static constexpr float kHeight = 4;

    Equip_Drone _eDrone = Equip_Drone::REVOLVE;
    TransformRef _model;
    platform::Ref<platform::Animator> _anim;
    TransformRef _transFire;
    float _fFireLoopTime = 1;
    DroneState _eState = DroneState::IDLE;
    DroneData _droneData;
    TransformRef _transTarget;
    platform::Ref<Player> _player;
    platform::Vector3 _vec3Dir{0, 0, 0};
    platform::Vector3 _vec3MovePos{0, 0, 0};
    float _fDelayTime = 0;
    bool _bCoolTime = false;
    std::optional<platform::WaitForSeconds> _waitFire;
    float _fDistanceToMovePos = 0;
    float _fAtkBoost = 0;     // attack is int(At x (1 + boost))
    float _fQuickReload = 0;  // cooldown is Attack_Cooltime x (1 - reload)

    Drone();
    void OnDestroy() override { CancelInvoke(); }

    float AtkBoost() const { return _fAtkBoost; }
    void AtkBoost(float v) { _fAtkBoost = v; }
    float QuickReload() const { return _fQuickReload; }
    void QuickReload(float v) { _fQuickReload = v; }

    virtual void Init();
    void EnableDrone();
    void DisableDrone();
    void SetData(const DroneData& data) { _droneData = data; }
    void SetTarget(platform::Transform* target) { _transTarget = RefOf(target); }
    int32_t GetDmg() const;

    virtual void SetState(DroneState state);
    virtual void SetAtk() {}
    virtual void FinishAtk();
    virtual bool IsAttackRange();
    bool IsChaseRange();
    bool IsMoveLimit() const;
    virtual void DistanceCheck();
    virtual void Fire();
    virtual void Fire2() {}
    void InvokeAction() { _bCoolTime = false; }

    platform::Routine IDLE();
    platform::Routine PATROL();
    platform::Routine CHASE();
    virtual platform::Routine ATK();
    platform::Routine IEStartFSM();

  protected:
    platform::Transform* Model() const;
    platform::Vector3 PlayerPos() const;
    void SetFlight(const platform::Vector3& point);
    platform::Routine Flight();
};

}  // namespace qm
