#pragma once
// The end actions of enemy projectile templates: what each shipped projectile does where it ends
// (a blast, a burning patch, a slowing zone, a spread of shots), and the builder that adds an end
// action as a child of a projectile's moving body, wired to the projectile.
#include <string>
#include <vector>

namespace platform {
class GameObject;
class Transform;
class World;
}  // namespace platform

namespace qm {
class Bullet_Action;
}

namespace content::enemies {

enum class EndActionKind { BLAST, DEBUFF_ZONE, BEAM, GROUND, SECTOR, SPREAD, SUMMONS };

struct EndActionSpec {
    EndActionKind eKind = EndActionKind::BLAST;
    float fDelay = 0;       // blast, zone, beam, ground
    float fColLife = 0.1f;  // hit window / live time (sector: watch time, 0 a single test)
    float fEffectLife = 0.5f;
    float fRadius = 1.5f;   // blast and zone scale, ground area, sector reach
    float fAngle = 60;      // sector opening
    float fDotCoe = 0.5f;   // ground: share of the power per tick
    float fDotTime = 0.5f;  // sector: time between hits
    bool bOnce = true;      // blast
    int iBulletNo = 0;      // spread
    int iCount = 0;         // spread, summons
    float fStartAngle = 0, fEndAngle = 0;  // spread
    int iEnemyNo = 0;       // summons
    int iLimit = 0;         // summons
};

// Why an end action cannot run as described ("" when it can).
std::string ValidateEndAction(const EndActionSpec& spec);
// The layer of blast colliders: it meets the player's layer only, since a blast tests no tag.
inline constexpr int kEnemyBlastLayer = 17;
// Defines the blast layer and its collisions; the projectile templates need it.
void DefineEndActionLayer(platform::World& world);
// Builds the end action under `body` (inactive until played); the caller adds it to the projectile.
qm::Bullet_Action* BuildEndAction(platform::World& world, platform::Transform* body, const EndActionSpec& spec);
// The end actions of the shipped projectile of that number (none for most).
const std::vector<EndActionSpec>& EndActionsOf(int bulletNo);
// How long an end action stays after its projectile's end: the projectile must outlive it.
float EndActionLife(const EndActionSpec& spec);
// Adds the shipped end actions of projectile `bulletNo` to its built template `root`.
void AddEndActions(platform::World& world, platform::GameObject* root, int bulletNo);

}  // namespace content::enemies
