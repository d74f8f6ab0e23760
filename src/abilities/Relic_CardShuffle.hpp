#pragma once
// The CARD_SHUFFLE relic's card: shows the icon and rank frame of the relic the shuffle drew
// for the room over the player for 6 s. `_iAt` carries the drawn relic's number.
#include "abilities/Relic.hpp"
#include "platform/core/Routine.hpp"

namespace platform {
class Image;
}

namespace qm {

class Relic_CardShuffle : public Relic {
  public:
    platform::Ref<platform::Image> _imgCard;
    platform::Ref<platform::Image> _imgCardBg;

    using Relic::FireRelic;
    void FireRelic(platform::Transform* target) override;

  private:
    platform::Routine IEFollow(platform::Ref<platform::GameObject> target, int life);
    int life_ = 0;
};

}  // namespace qm
