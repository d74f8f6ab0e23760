#include "content/ContentRegistry.hpp"

#include "content/enemies/Register.hpp"
#include "content/scenes/Scenes.hpp"
#include "platform/core/World.hpp"

namespace content {

void RegisterAll(platform::World& world) {
    scenes::RegisterScenes(world);
    enemies::Register(world);
}

}  // namespace content
