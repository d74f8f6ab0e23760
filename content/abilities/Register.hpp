#pragma once
// The relics' content: the tuning asset of every relic, the tutorial's offers, the relic card
// template and the battle scene's relic manager with its offer popup.
#include <vector>

#include "foundation/lookups/RelicValueAsset.hpp"

namespace platform {
class World;
}

namespace content::abilities {

// The relic card template ("RelicIconButton"), the HUD's relic icon ("RelicIcon_Hud").
void Register(platform::World& world);

// The card and icon templates alone, for a battle interface built without the full content.
void EnsureRelicCardTemplates(platform::World& world);

// The battle scene's relic manager and the relic offer popup; fills the relic lookups' tuning
// assets and tutorial offers when they are empty.
void AddRelicManager(platform::World& world);

// The shipped tuning assets, one per relic kind, named by relic number.
std::vector<qm::RelicValueAsset> RelicValueAssets();

}  // namespace content::abilities
