#pragma once
// Trap_Fixed: always armed; a contact with the player switches its collider off for one damage
// tick, so it can hit at most once a second.
#include "enemy_projectiles/Trap.hpp"

namespace qm {

class Trap_Fixed : public Trap {
public:
    void Init() override { LookUpRecord(); }
    int GetAttackDamage() const override { return Attack(); }
    void OnTriggerEnter(platform::Collider* other) override;

private:
    platform::Routine IETriggerTimer();
};

}  // namespace qm
