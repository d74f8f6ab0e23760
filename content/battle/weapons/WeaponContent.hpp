#pragma once
// The weapons' content: the player projectile templates by kind (the shotgun's pellet group,
// the sniper shot, the straight bullets), the battle's projectile registry and its status-effect
// starter.
#include <string>

#include "battle/Equip_WeaponBullet.hpp"

namespace platform {
class World;
}

namespace content::battle {

std::string PlayerBulletTemplateName(qm::Equip_WeaponBullet eBullet);
// The circling orbs have no weapon kind of their own; their template is named apart.
inline constexpr const char* kCircleTemplateName = "PlayerBullet_Circle";
void RegisterWeapons(platform::World& world);
// The registry (BulletDataManager with the player templates), the projectile maker and the
// status-effect starter, wired to the damage rules.
void AddWeaponManagers(platform::World& world);

}  // namespace content::battle
