#pragma once
// Trap_Hunting: a snare. Fired by its plate it arms after the record's sign time and then stays
// armed (ON) until the player touches it; it never returns to OFF.
#include "enemy_projectiles/Trap_Reaction_Next.hpp"

namespace qm {

class Trap_Hunting : public Trap_Reaction_Next {
public:
    void Play() override { SetState(TrapState::PRE_ON); }
    void SetState(TrapState state) override;
    platform::Routine PRE_ON() override;
    platform::Routine ON() override;
    platform::Routine OUT_OF_USE() override;

    void OnEnable() override;

protected:
    void FirstEnable();
};

}  // namespace qm
