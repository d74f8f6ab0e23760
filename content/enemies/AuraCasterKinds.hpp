#pragma once
// Object templates of the aura enemies and their wards, the simple kinds, the brick, laser and
// orb slimes and the casters (totem, turret, tower, shaman): one description per enemy number,
// validated when it is registered (a description a kind cannot run is refused by name).
#include <string>
#include <vector>

#include "content/enemies/EnemyTemplates.hpp"
#include "enemies/EnemyPatternData.hpp"
#include "foundation/audio/SoundName.hpp"

namespace platform {
class GameObject;
class Transform;
class World;
}  // namespace platform

namespace content::enemies {

enum class AuraCasterKind {
    AURA,
    AURA_GIANT,
    MEGAPHONE_GIANT,
    SAND_GIANT,
    SPIN,
    SPIN_GIANT,
    BUMBLEBEE,
    PINK_GIANT,
    TAR_GIANT,
    ZOMBIE,
    ZOMBIE_GIANT,
    STONE,
    BRICK,
    LASER,
    LASER_GIANT2,
    ORB,
    ORB_GIANT,
    TOTEM,
    TOTEM_GIANT,
    TURRET,
    TOWER_GIANT,
    SHAMAN_GIANT
};

struct AuraCasterSpec {
    AuraCasterKind eKind = AuraCasterKind::SPIN;
    std::string strName;  // the kind's class name, for messages
    DummySpec body;
    std::string strController;
    std::vector<qm::EnemyPatternData> listPattern;
    // Fire indices the attack clips call (0 .. n - 1) and the fire points of the body.
    int iFireEvents = 0;
    int iFirePoints = 1;
    float fTextY = 3;
    qm::SoundNameFX genSound = qm::SoundNameFX::fx_slime_green_gen;
    qm::SoundNameFX deathSound = qm::SoundNameFX::fx_slime_green_death;
    // The kind's own numbers: aura [ratio]; aura giant [attack wards, buff wards, buff delay];
    // tar giant [trail stretch]; zombie giant [summon number, count]; orb [upper band, lower band,
    // count above, between, below]; turret [shots per turn].
    std::vector<float> listParam;
};

struct AuraWardSpec {
    std::string strTemplate;
    int iEnemyNo = 0;
    int iType = 0;
    std::vector<float> listValue;
    std::string strBullet;
    float fHpRatio = 0.03f;
    float fDestroyDelay = 1;
};

// The enemy numbers this file builds templates for (the default slime loop skips them).
const std::vector<int>& AuraCasterNumbers();
// The description of one of those numbers; the special projectiles are used once registered.
AuraCasterSpec MakeAuraCasterSpec(int iEnemyNo, const platform::World& world);
const std::vector<AuraWardSpec>& AuraWardSpecs();
// Why the description cannot run ("" when it can).
std::string ValidateAuraCasterSpec(const AuraCasterSpec& spec);
std::string ValidateAuraWardSpec(const AuraWardSpec& spec);
platform::GameObject* BuildAuraCaster(platform::World& world, platform::Transform* parent,
                                      const AuraCasterSpec& spec);
platform::GameObject* BuildAuraWard(platform::World& world, platform::Transform* parent,
                                    const AuraWardSpec& spec);

// Registers the templates (kinds, wards and the orb projectile); call after the projectile
// templates of the other content files so the kinds can pick theirs. Returns the numbers taken.
std::vector<int> RegisterAuraCasterKinds(platform::World& world);
// The registry rows of this file's projectiles.
void AddAuraCasterBullets(platform::World& world);

// Projectile numbers the kinds fire; the special ones replace the stand-ins once registered.
inline constexpr int kOrbBulletNo = 203;    // the circling orb of the orb slime (a special projectile)
inline constexpr int kGiantLaserNo = 341;       // the laser giant's laser group on its muzzle
inline constexpr int kGiantLaserRingNo = 1020;  // the laser giant's big laser: a ring at the room's centre
inline constexpr int kOrbEmitterNo = 1420;   // the orb giant's twin emitter
inline constexpr int kOrbTrapRingNo = 1422;  // the orb giant's ring laid around the player
inline constexpr int kOrbPlainNo = 1424;     // the orb giant's big orb shot

}  // namespace content::enemies
