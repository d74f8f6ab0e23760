#include "content/ContentRegistry.hpp"

#include "content/battle/Register.hpp"
#include "content/scenes/Scenes.hpp"
#include "platform/core/World.hpp"

namespace content {

void RegisterAll(platform::World& world) {
    scenes::RegisterScenes(world);
    battle::Register(world);
}

}  // namespace content
