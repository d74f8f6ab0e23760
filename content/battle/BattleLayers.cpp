#include "content/battle/BattleLayers.hpp"

#include "platform/core/World.hpp"
#include "platform/physics/Layers.hpp"
#include "platform/physics/PhysicsWorld.hpp"

namespace content::battle {

void DefineBattleLayers(platform::World& world) {
    auto& layers = world.Get<platform::Layers>();
    for (const auto& slot : kBattleLayers) layers.Define(slot.index, std::string(slot.name));
    // The see-through trigger meets buildings ("TransparentWall") and nothing else.
    auto& physics = world.Get<platform::PhysicsWorld>();
    for (int layer = 0; layer < 32; ++layer)
        if (layer != 10) physics.IgnoreLayerCollision(kBuildingTransparentLayer, layer);
}

}  // namespace content::battle
