#pragma once
// Relic_TurtleShell: a shell on the player, facing the player's way, that counts the enemy
// projectiles touching it with a text for each; after its count of touches it breaks and
// becomes whole again after a delay.
#include <cstdint>
#include <string>

#include "abilities/Relic.hpp"

namespace qm {

class Relic_TurtleShell : public Relic {
  public:
    platform::Ref<platform::Collider> _col;
    platform::Ref<platform::GameObject> _goModel;
    // The player's object and targeting point (transforms are reached through their objects).
    platform::Ref<platform::GameObject> _transPlayer;
    platform::Ref<platform::GameObject> _transPlayerTarget;
    bool _myTransform = false;  // the transforms above are cached
    int32_t _iBlockCount = 0;
    std::string value;

    Relic_TurtleShell();
    void FireRelic(Player* player) override;
    void Stop() override;
    void Play() override;
    void Update() override;
    void OnTriggerEnter(platform::Collider* other) override;

    void EnableObj();
    bool IsWhole() const;
};

}  // namespace qm
