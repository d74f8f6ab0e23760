#pragma once
// The FLAME_BOOTS relic: follows the player and drops a burning patch each time the player has
// walked one step length from the last drop; between rooms it drops nothing.
#include <string>
#include <vector>

#include "abilities/Relic.hpp"
#include "platform/core/Routine.hpp"

namespace qm {

class Relic_Fire_Walk : public Relic {
  public:
    std::string _relicFire;                          // template of a patch (a Relic_Fire_Walk_Child)
    std::vector<platform::Ref<Relic>> _listFireClone;  // the boots' own pool, children of the boots
    bool _bStop = false;                             // set between rooms

    using Relic::FireRelic;
    void FireRelic(Player* player) override;
    void Stop() override { _bStop = true; }
    void Play() override { _bStop = false; }
    Relic* FindFire();
    Relic* CreateClone();

  private:
    platform::Routine IEDistance(platform::Ref<Player> player, int life);
    int life_ = 0;
};

}  // namespace qm
