#pragma once
// Trap_Mush: a mushroom, set off like the snare; it bursts the record's on time after it arms and
// the burst stays shown.
#include "enemy_projectiles/Trap_Reaction_Next.hpp"

namespace qm {

class Trap_Mush : public Trap_Reaction_Next {
public:
    platform::Ref<platform::GameObject> _goBurstEffect;

    void Play() override { SetState(TrapState::PRE_ON); }
    void SetState(TrapState state) override;
    platform::Routine PRE_ON() override;
    platform::Routine ON() override;
    platform::Routine OUT_OF_USE() override;

    void OnEnable() override;
};

}  // namespace qm
