#pragma once
namespace platform {
class World;
}

namespace content::scenes {

// Registers "LoadingScene".
void Register(platform::World& world);
// An empty builder for each of the game's scenes that no subsystem registered (the lobby, the
// battle, the developer scene, the chapter and challenge levels), so the walk between them runs.
// Called after every folder's Register.
void RegisterPlaceholders(platform::World& world);

}  // namespace content::scenes
