#pragma once
// Trap_Timing: after a first wait of 1 to 3 s it is on for the record's on time and off for its
// off time in turn, for as long as its object is active.
#include "enemy_projectiles/Trap.hpp"

namespace qm {

class Trap_Timing : public Trap {
public:
    float _fStartTime = 0;  // the first wait, drawn once

    int GetAttackDamage() const override { return Attack(); }
    void SetState(TrapState state) override;
    platform::Routine IDLE() override;
    platform::Routine ON() override;
    platform::Routine OFF() override;

    void OnEnable() override;
    void OnTriggerEnter(platform::Collider* other) override;
};

}  // namespace qm
