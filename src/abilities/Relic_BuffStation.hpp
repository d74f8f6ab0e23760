#pragma once
// The BUFF_STATION relic: a beacon that lands near the player in every room with one of three
// bonuses drawn at random (attack, attack speed, damage reduction), applied while the player
// stands in it and taken back when the player leaves or the room ends.
#include <array>

#include "abilities/Relic.hpp"
#include "platform/core/Routine.hpp"

namespace qm {

class Relic_BuffStation : public Relic {
  public:
    platform::Ref<platform::GameObject> _goModel;                  // the beacon
    std::array<platform::Ref<platform::GameObject>, 3> _goBuffIcons;  // 0 attack, 1 attack speed, 2 reduction
    platform::Ref<platform::Collider> _col;                        // off until the beacon has landed
    platform::Ref<platform::GameObject> _transPlayer;
    int _iRandIndex = -1;  // the bonus of this room; -1 not placed
    float _fOriValue = 0;  // what entering applies and leaving takes back
    bool _bEnter = false;  // the player is inside and the bonus applied

    Relic_BuffStation();
    using Relic::FireRelic;
    void FireRelic(Player* player) override;
    void Stop() override;
    void EnableCol();
    void OnTriggerEnter(platform::Collider* other) override;
    void OnTriggerExit(platform::Collider* other) override;

  private:
    void AddBuff(float value);
    platform::Routine IEPlace(int life);
    int life_ = 0;
};

}  // namespace qm
