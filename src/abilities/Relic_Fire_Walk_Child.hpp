#pragma once
// A burning patch of the flame boots: its trigger hits an enemy on entry while it burns; the
// flames play for twice the burning time and the patch frees itself 0.2 s after the burn.
#include "abilities/Relic.hpp"
#include "platform/core/Routine.hpp"

namespace platform {
class ParticleSystem;
}

namespace qm {

class Relic_Fire_Walk_Child : public Relic {
  public:
    platform::Ref<platform::ParticleSystem> _particle;
    platform::Ref<platform::Collider> _col;

    Relic_Fire_Walk_Child();
    using Relic::FireRelic;
    void FireRelic(const platform::Vector3& position) override;
    void OnTriggerEnter(platform::Collider* other) override;
    void DiableObj();

  private:
    platform::Routine IEBurn(int life);
    int life_ = 0;
};

}  // namespace qm
