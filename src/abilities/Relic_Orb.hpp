#pragma once
// Relic_Orb: the fire, ice and poison orbs, a pair on opposite sides of the player that circle
// the player's targeting point; each orb entering an enemy deals a relic hit, and the relic hit
// hook adds the kind's status effect.
#include <array>
#include <cstdint>

#include "abilities/Relic.hpp"
#include "abilities/Relic_Orb_Child.hpp"

namespace qm {

class Relic_Orb : public Relic {
  public:
    std::array<platform::Ref<Relic_Orb_Child>, 2> _orbChlid;
    float _fOneRotationSeconds = 2;  // template value
    platform::Ref<Player> _player;

    void FireRelic(Player* player) override;
    void Stop() override;
    void Play() override;
    // The damage of a hit follows the relic attack at the moment of the hit.
    int32_t GetAt() override;

    void TriggerAction(platform::Collider* col);
    platform::Routine IERotaion(platform::Transform* target);

  private:
    void StartRotation();
    uint32_t rotation_ = 0;  // the running rotation; an older one ends at its next step
};

}  // namespace qm
