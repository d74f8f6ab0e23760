#pragma once
// The chain lightning of the CHAIN_LIGHTNING relic: on a critical hit it leaps from the player
// to a random enemy in reach, then on to the nearest enemy not yet struck, each link hit once;
// the bolt follows player and targets for a second, then the object frees itself.
#include <string>
#include <vector>

#include "abilities/Relic.hpp"
#include "platform/core/Routine.hpp"

namespace platform {
class LineRenderer;
}

namespace qm {

class Relic_ChainLightning : public Relic {
  public:
    std::vector<platform::Ref<platform::LineRenderer>> _lineRenderer;  // all draw one polyline
    std::string _goHitEffect;                                            // template of a target's hit effect
    std::vector<platform::Ref<platform::GameObject>> _listHitEffect;    // entry j serves target j
    std::vector<platform::Ref<Enemy>> _listTargetEnemy;                 // in chain order
    platform::Ref<platform::GameObject> _transPlayer;                    // the chain's origin

    using Relic::FireRelic;
    void FireRelic(Player* player) override;

  private:
    platform::Routine IEDisplay(int life);
    void SetPointCount(int count);
    int life_ = 0;
};

}  // namespace qm
