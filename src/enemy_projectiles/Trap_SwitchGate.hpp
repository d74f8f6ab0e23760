#pragma once
// Trap_SwitchGate: touched by the player it turns itself off and fires its connected trap; fired
// itself, it turns on. Two gates connected to each other form a pair.
#include "enemy_projectiles/Trap.hpp"

namespace qm {

class Trap_SwitchGate : public Trap {
public:
    platform::Ref<Trap> _connectedTrap;

    void Play() override;
    void Start() override { LookUpRecord(); }
    void OnTriggerEnter(platform::Collider* other) override;
};

}  // namespace qm
