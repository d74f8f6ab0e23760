#pragma once
// The drones' content: one drone object per drone kind of the equipment data (revolving shots,
// mines, flame, beam, sniper), each with its shot templates, handed to the player manager.
namespace platform {
class World;
}

namespace qm {
class PlayerManager;
}

namespace content::abilities {

// Builds the five drone objects (hidden) and adds them to the manager's drone list; the shot
// templates are registered on the first call.
void AddDrones(platform::World& world, qm::PlayerManager& manager);

}  // namespace content::abilities
