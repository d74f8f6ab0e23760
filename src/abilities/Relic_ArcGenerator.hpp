#pragma once
// The ARC_GENERATOR relic: an aura that follows the player and zaps each enemy inside it at
// once and then every interval, for as long as it stays inside.
#include <vector>

#include "abilities/Relic.hpp"
#include "platform/core/Routine.hpp"

namespace qm {

class Relic_ArcGenerator : public Relic {
  public:
    platform::Ref<platform::GameObject> _goModel;                  // the aura's visual
    std::vector<platform::Ref<platform::Collider>> _listColEnemy;  // enemies inside, each with its tick
    platform::Ref<Player> _player;
    float _fInterval = 0;  // seconds between two zaps of one enemy

    using Relic::FireRelic;
    void FireRelic(Player* player) override;
    void Stop() override;
    void Play() override;
    void OnTriggerEnter(platform::Collider* other) override;
    void OnTriggerExit(platform::Collider* other) override;

  private:
    bool Inside(const platform::Collider* col) const;
    void Forget(const platform::Collider* col);
    platform::Routine IEFollow(int life);
    platform::Routine IETick(platform::Ref<platform::Collider> col);
    int life_ = 0;
};

}  // namespace qm
