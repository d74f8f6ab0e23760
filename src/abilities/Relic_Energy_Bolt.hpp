#pragma once
// The ENERGY_BOLT relic's bolt: flies straight from the player toward an enemy, piercing every
// enemy on its line; a wall ends it with an impact and frees it 2 s later.
#include "abilities/Relic.hpp"
#include "platform/core/Routine.hpp"

namespace qm {

class Relic_Energy_Bolt : public Relic {
  public:
    platform::Ref<platform::GameObject> _goModel;   // the flying bolt
    platform::Ref<platform::GameObject> _goEffect;  // the impact on a wall

    Relic_Energy_Bolt();
    using Relic::FireRelic;
    void FireRelic(const platform::Vector3& position, const platform::Vector3& direction) override;
    void OnTriggerEnter(platform::Collider* other) override;
    void DisableObj();

  private:
    platform::Routine IEFlight(platform::Vector3 direction, int life);
    int life_ = 0;
};

}  // namespace qm
