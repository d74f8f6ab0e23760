#pragma once
namespace platform {
class World;
}

namespace content {

// Registers every scene and object template the game ships with.
void RegisterAll(platform::World& world);

}  // namespace content
