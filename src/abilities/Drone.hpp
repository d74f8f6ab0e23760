#pragma once
// Seam until the drones land: a drone of one kind with the data it fights with.
#include <memory>

#include "foundation/tables/CharacterRows.hpp"
#include "platform/core/Component.hpp"

namespace qm {

enum class Equip_Drone : int32_t { NONE = -1, ORBIT = 0, CHASE = 1, TURRET = 2, LASER = 3, HEAL = 4 };

class Drone : public platform::Component {
  public:
    Equip_Drone _eDrone = Equip_Drone::ORBIT;
    DroneData _droneData;
    bool _bEnable = false;
    float _fAtkBoost = 0;     // attack is int(At x (1 + boost))
    float _fQuickReload = 0;  // cooldown is Attack_Cooltime x (1 - reload)

    virtual void Init() {}
    void EnableDrone() { _bEnable = true; }
};

}  // namespace qm
