#pragma once
namespace platform {
class World;
}

namespace content::title {

// Registers this folder's object templates and scenes.
void Register(platform::World& world);

}  // namespace content::title
