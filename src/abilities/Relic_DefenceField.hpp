#pragma once
// The DEFENCE_FIELD relic: a shield on the player that refills only after it has been broken,
// a refill time later; the bubble shows while the shield holds.
#include "abilities/Relic.hpp"
#include "platform/core/Routine.hpp"

namespace qm {

class Relic_DefenceField : public Relic {
  public:
    platform::Ref<platform::GameObject> _goEffect;  // the bubble

    using Relic::FireRelic;
    void FireRelic(Player* player, platform::Transform* target) override;
    void Stop() override;
    void Play() override;

  private:
    platform::Routine IEShield(platform::Ref<Player> player, platform::Ref<platform::GameObject> target, int life);
    int life_ = 0;
};

}  // namespace qm
