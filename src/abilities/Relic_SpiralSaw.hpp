#pragma once
// Relic_SpiralSaw: a saw that moves outwards along a spiral from the point it was fired at for
// its lifetime and damages every enemy it passes.
#include "abilities/Relic.hpp"

namespace qm {

class Relic_SpiralSaw : public Relic {
  public:
    platform::Vector3 _vec3Pos{0, 0, 0};

    void FireRelic(const platform::Vector3& position) override;
    void OnTriggerEnter(platform::Collider* other) override;

    platform::Routine IEMove();
};

}  // namespace qm
