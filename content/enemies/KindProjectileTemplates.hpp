#pragma once
// The special enemy projectiles: one table of their numbers and template names, the builders
// of their templates (with the child, segment and effect templates they use) and their entries
// in the projectile registry.
#include <string>
#include <vector>

namespace platform {
class World;
}  // namespace platform

namespace qm {
class BulletDataManager;
}  // namespace qm

namespace content::enemies {

// Projectile numbers the enemies fire. The numbers in the class names are fixed; the others
// are this content's.
inline constexpr int kBulletBrick = 201;        // row of three shots spread across the facing
inline constexpr int kBulletTotem = 202;        // shot without debuffs
inline constexpr int kBulletOrb = 203;          // circling orb, released at the player
inline constexpr int kBulletBarricade = 204;    // barricade thrown onto a point
inline constexpr int kBulletTrampoline = 205;   // trail behind an attacking owner
inline constexpr int kBulletLaser = 206;        // one laser laid out on a muzzle (the laser slime's fans)
inline constexpr int kBulletFlame = 207;        // a flame held on a muzzle, burning a fan in front of it
inline constexpr int kBulletLaserGroup = 341;   // three lasers hung on the owner's fire point
inline constexpr int kBulletRingEmitter = 592;  // rings of needles, each ring turned
inline constexpr int kBulletBouncingBomb = 851;
inline constexpr int kBulletLaserRing = 1020;
inline constexpr int kBulletRocketSalvo = 1041;
inline constexpr int kBulletOrbTwin = 1420;     // twin muzzles firing pairs at the player
inline constexpr int kBulletOrbTrapRing = 1422; // ring of shots placed around the player
inline constexpr int kBulletOrbPlain = 1424;

// The numbers of the children the twin emitter and the trap ring fire.
inline constexpr int kOrbTwinShotNo = 14201, kOrbTrapShotNo = 14221;

struct SpecialProjectile {
    int iBulletNo = 0;       // 0: a template only other templates use (no number of its own)
    std::string strTemplate;
    const char* strWhat = "";
    bool bRegistry = true;   // listed in the projectile registry (fired or pooled by number or name)
};

// Every special projectile template and the templates they make copies of, in one table.
const std::vector<SpecialProjectile>& SpecialProjectiles();
// Registers the templates of the table; returns the projectile numbers it registered.
std::vector<int> RegisterSpecialProjectiles(platform::World& world);
// Lists the registered ones in the projectile registry.
void AddSpecialProjectiles(platform::World& world, qm::BulletDataManager& registry);

}  // namespace content::enemies
