#include "content/battle/BattleLayers.hpp"

#include "platform/core/World.hpp"
#include "platform/physics/Layers.hpp"

namespace content::battle {

void DefineBattleLayers(platform::World& world) {
    auto& layers = world.Get<platform::Layers>();
    for (const auto& slot : kBattleLayers) layers.Define(slot.index, std::string(slot.name));
}

}  // namespace content::battle
