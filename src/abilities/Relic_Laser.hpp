#pragma once
// The LASER relic: a beam laid on the ground from the player toward an enemy; its box is live
// for one frame and hits the enemies inside it that are on screen. The beam's visual hides the
// object when it ends.
#include "abilities/Relic.hpp"
#include "platform/core/Routine.hpp"

namespace qm {

class Relic_Laser : public Relic {
  public:
    platform::Ref<platform::Collider> _col;  // the beam's volume along the local backward axis

    using Relic::FireRelic;
    void FireRelic(const platform::Vector3& position, const platform::Vector3& direction) override;
    void OnTriggerEnter(platform::Collider* other) override;
    platform::Routine IEDisableCol(int life);

  private:
    int life_ = 0;
};

}  // namespace qm
