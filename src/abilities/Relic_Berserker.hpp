#pragma once
// The BERSERKER relic: a hit taken starts a short rage with attack and move-speed bonuses; a
// hit during a rage neither extends nor restarts it.
#include "abilities/Relic.hpp"
#include "platform/core/Routine.hpp"

namespace qm {

class Relic_Berserker : public Relic {
  public:
    platform::Ref<platform::GameObject> _goEffect;  // the rage effect
    bool _bBerserker = false;
    float _fValue1 = 0;  // attack rate during the rage
    float _fValue2 = 0;  // move-speed rate during the rage

    using Relic::FireRelic;
    void FireRelic(Player* player) override;
    float GetValue() override { return _fValue1; }
    float GetValue2() override { return _fValue2; }
    void Stop() override;

  private:
    platform::Routine IERage(platform::Ref<Player> player, int life);
    int life_ = 0;
};

}  // namespace qm
