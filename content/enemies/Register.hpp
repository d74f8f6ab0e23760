#pragma once
// The enemies' object templates and the battle scene's enemy manager.
#include <vector>

#include "foundation/lookups/EnemyDataManager.hpp"

namespace platform {
class World;
}

namespace content::enemies {

// The enemy templates ("Enemy_<number>" for every shipped enemy number, slimes on the pattern
// engine), the enemy projectile templates ("EnemyBullet_<number>"), the resurfacing marker and
// the effects the enemies show (spawn, shield, attack-up).
void Register(platform::World& world);

// The battle scene's enemy manager object; fills the scene's enemy template list when it is empty.
void AddEnemyManager(platform::World& world);

// Registers the enemy projectile templates by number with the battle's projectile registry
// (after the registry exists).
void AddEnemyBullets(platform::World& world);

// The shipped enemy numbers with their templates, as the scene's enemy template list holds them.
std::vector<qm::EnemyPref> EnemyPrefs();

}  // namespace content::enemies
