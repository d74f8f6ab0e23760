#pragma once
// The ADVENTURER relic: an attack-rate bonus earned by attacking without a break for the
// needed time and lost with the first moment of doing anything else.
#include "abilities/Relic.hpp"
#include "platform/core/Routine.hpp"

namespace qm {

class Relic_Adventurer : public Relic {
  public:
    float _fValue = 0;  // the current bonus, 0 or r[1]

    using Relic::FireRelic;
    void FireRelic(Player* player) override;
    float GetValue() override { return _fValue; }
    void Stop() override { _fValue = 0; }

  private:
    platform::Routine IEMomentum(platform::Ref<Player> player, int life);
    int life_ = 0;
};

}  // namespace qm
