#pragma once
// The templates of the relic effects that move, tick or stand in the room: the fragment bullet
// and its fragment, the homing missile, the spiral saw, the laser fence, the void sphere, the
// three orb pairs, the turtle shell, the turret and the robot.
#include <vector>

#include "abilities/RelicManager.hpp"

namespace platform {
class World;
}

namespace content::abilities {

// Registers the templates once per World and appends their kinds to the manager's list.
void AddRelicFieldTemplates(platform::World& world, std::vector<qm::RelicPref>& prefs);

}  // namespace content::abilities
