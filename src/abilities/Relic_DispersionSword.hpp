#pragma once
// The DISPERSION_SWORD relic: a sweep in front of the player that follows it for up to 2 s;
// its cut (an event of the swing animation) knocks back and hits the enemies in its trigger.
#include "abilities/Relic.hpp"
#include "platform/core/Routine.hpp"

namespace qm {

class AnimationFunction;

class Relic_DispersionSword : public Relic {
  public:
    platform::Ref<AnimationFunction> _animFunc;  // relay of the swing animation's events
    platform::Ref<platform::Collider> _col;      // the sweep, on only for the instant of the cut
    platform::Ref<platform::GameObject> _myTransform;
    platform::Ref<platform::GameObject> _transPlayer;

    Relic_DispersionSword();
    using Relic::FireRelic;
    void FireRelic(Player* player, const platform::Vector3& direction) override;
    void OnTriggerEnter(platform::Collider* other) override;
    void EnableCol();
    void DisableCol();

  private:
    platform::Routine IEFollow(int life);
    int life_ = 0;
};

}  // namespace qm
