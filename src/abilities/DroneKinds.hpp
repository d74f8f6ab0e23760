#pragma once
// The five drone kinds: each replaces the attack (Fire2) and, for some, the start-up, the
// attack state, the end of the attack or the attack-range test of the drone controller.
#include <optional>
#include <string>
#include <vector>

#include "abilities/Drone.hpp"
#include "abilities/Drone_Projectile.hpp"

namespace qm {

class Drone_Fire : public Drone {
  public:
    platform::Ref<Drone_Projectile_Fire> _fire;

    void Init() override;
    void Fire2() override;
};

class Drone_Laser : public Drone {
  public:
    platform::Ref<Drone_Projectile_Laser> _laser;

    void Init() override;
    void FinishAtk() override;
    void Fire2() override;
};

class Drone_Mine : public Drone {
  public:
    std::string _mine;  // the mine's template
    std::vector<platform::Ref<Drone_Projectile_Mine>> _listMine;
    std::optional<platform::WaitForSeconds> _wait;
    platform::Vector3 _vec3StartPos{0, 0, 0};
    float _fDistance = 0;

    void SetAtk() override;
    platform::Routine ATK() override;
    void Fire2() override;
    Drone_Projectile_Mine* FindMine();
    Drone_Projectile_Mine* CreateMine();
};

class Drone_Revolve : public Drone {
  public:
    std::string _revolve;  // the shot's template
    std::vector<platform::Ref<Drone_Projectile_Revolver>> _listRevolve;
    int32_t _iFireCount = 4;
    float _fFireDelay = 0.1f;
    std::optional<platform::WaitForSeconds> _wait;

    void Init() override;
    void Fire2() override;
    Drone_Projectile_Revolver* FindMine();
    Drone_Projectile_Revolver* CreateMine();
    platform::Routine IEBurst();
};

class Drone_Sniper : public Drone {
  public:
    std::string _bullet;  // the shot's template
    std::vector<platform::Ref<Drone_Projectile_Sniper>> _listRevolve;
    platform::Ref<Enemy> _targetEnemy;

    bool IsAttackRange() override;
    void Fire2() override;
    Drone_Projectile_Sniper* FindMine();
    Drone_Projectile_Sniper* CreateMine();
};

}  // namespace qm
