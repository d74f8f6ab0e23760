#include "content/ContentRegistry.hpp"

#include "content/battle/player/PlayerContent.hpp"
#include "content/scenes/Scenes.hpp"
#include "platform/core/World.hpp"

namespace content {

void RegisterAll(platform::World& world) {
    scenes::RegisterScenes(world);
    battle::RegisterPlayer(world);
    battle::RegisterPlayerTestScene(world);
}

}  // namespace content
