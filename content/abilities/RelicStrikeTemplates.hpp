#pragma once
// The effect object templates of the striking, following and bonus relics (bursts, chain
// lightning, bolts, chakrams, the sword sweep, the arc aura, flame boots, the shield, the buff
// beacon, the timed bonuses, the card, the laser, the judgement and the frozen dagger).
#include <vector>

#include "abilities/RelicManager.hpp"

namespace platform {
class World;
}

namespace content::abilities {

// Registers the templates.
void RegisterRelicStrikeTemplates(platform::World& world);

// The relic manager's template of each of these kinds.
std::vector<qm::RelicPref> RelicStrikePrefs();

}  // namespace content::abilities
