#pragma once
// Trap_Flame: a flame jet that rests off until its plate fires it, then warns for the record's
// sign time and burns for its on time before dying down again.
#include <vector>

#include "enemy_projectiles/Trap_Reaction_Next.hpp"

namespace platform {
class ParticleSystem;
}

namespace qm {

class Trap_Flame : public Trap_Reaction_Next {
public:
    platform::Ref<platform::ParticleSystem> _outfire;
    std::vector<platform::Ref<platform::ParticleSystem>> _arrParticleMainChild;  // whose emission it sets
    float _fOriDuration = 0;  // the first one's rate over time, read at the first enable

    void Play() override { SetState(TrapState::PRE_ON); }
    void SetState(TrapState state) override;
    platform::Routine PRE_ON() override;
    platform::Routine ON() override;
    platform::Routine OFF() override;

    void OnEnable() override;

private:
    void SetRate(float rate);
};

}  // namespace qm
