#pragma once
// The JUDGEMENT relic: a strike that falls where a random enemy near the player stands; its
// sphere, scaled with the copies owned, is live for one frame when the strike animation lands.
#include "abilities/Relic.hpp"
#include "platform/core/Routine.hpp"

namespace qm {

class AnimationFunction;

class Relic_Judgement : public Relic {
  public:
    platform::Ref<platform::GameObject> _transEffect;  // the strike's effect
    platform::Ref<AnimationFunction> _animFunc;       // its action 0 is EnableCol
    platform::Ref<platform::Collider> _col;           // the strike's sphere

    Relic_Judgement();
    using Relic::FireRelic;
    void FireRelic(Player* player) override;
    void EnableCol();
    platform::Routine IEDisableCol(int life);
    void DisableObj();
    void OnTriggerEnter(platform::Collider* other) override;

  private:
    int life_ = 0;
};

}  // namespace qm
