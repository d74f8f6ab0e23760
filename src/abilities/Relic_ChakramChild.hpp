#pragma once
// One blade of the CHAKRAM relic: flies out along its own facing, pauses, and comes back to the
// player, hitting each enemy at most once on the way out and once on the way back.
#include <vector>

#include "abilities/Relic.hpp"
#include "platform/core/Routine.hpp"

namespace qm {

class Relic_ChakramChild : public Relic {
  public:
    platform::Ref<platform::GameObject> _goFireEffect;  // the trail, restarted at each throw
    platform::Ref<platform::Collider> _col;
    std::vector<platform::Ref<platform::Collider>> _listCollider;  // enemies hit on this leg
    platform::Ref<platform::GameObject> _transPlayer;
    platform::Ref<platform::GameObject> _myTransform;

    using Relic::FireRelic;
    void FireRelic(Player* player) override;
    void OnTriggerEnter(platform::Collider* other) override;

  private:
    platform::Routine IEThrow(int life);
    int life_ = 0;
};

}  // namespace qm
