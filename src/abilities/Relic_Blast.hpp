#pragma once
// The burst of the BLAST relic: set off where a shot killed an enemy, it hits every enemy
// within its radius once, on the ground plane. Its visual hides the object when it ends, which
// returns it to the pool.
#include "abilities/Relic.hpp"

namespace qm {

class Relic_Blast : public Relic {
  public:
    platform::Vector3 _vec3OriScale{0, 0, 0};  // the authored scale, recorded at the first firing

    Relic_Blast();
    using Relic::FireRelic;
    void FireRelic(const platform::Vector3& position) override;
    void FinishAction() {}  // an animation event target of the burst visual
};

}  // namespace qm
