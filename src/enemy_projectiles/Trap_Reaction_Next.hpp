#pragma once
// Trap_Reaction_Next: the base of the traps a pressure plate sets off; a contact with the player
// disarms it for the rest of its on phase.
#include "enemy_projectiles/Trap.hpp"

namespace qm {

class Trap_Reaction_Next : public Trap {
public:
    platform::Ref<platform::GameObject> _goParent;  // hidden when the trap is out of use

    int GetAttackDamage() const override { return Attack(); }
    void OnTriggerEnter(platform::Collider* other) override;
};

}  // namespace qm
