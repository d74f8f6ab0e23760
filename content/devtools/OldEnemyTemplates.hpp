#pragma once
// Fixture templates of the older enemy engines, which no room spawns: a developer harness
// instantiates them, sets them up and steps them.
//
// - "Enemy_StateListFixture": the state-list machine (EnemyFSM) on the shared enemy object.
// - "Enemy_PrototypeFixture": the prototype engine (Enemy_Slime_Pattern_Gather1) with its
//   pattern component holding the fixture script below, projectile 3 and six sounds.
// - "Enemy_ObjectFixture": a destructible object (Enemy_Object) with a model and a death effect.
#include <vector>

#include "devtools/EnemyPatternTest.hpp"

namespace platform {
class World;
class GameObject;
class Transform;
}  // namespace platform

namespace content::devtools {

inline constexpr const char* kStateListFixture = "Enemy_StateListFixture";
inline constexpr const char* kPrototypeFixture = "Enemy_PrototypeFixture";
inline constexpr const char* kObjectFixture = "Enemy_ObjectFixture";
inline constexpr int kPrototypeEnemyNo = 9101;  // a row the fixture tables give

// Sound list of the prototype fixture, by index: 0 jump, 1 death, 2 landing, 3 burrow, 4 popup,
// 5 shot.
inline constexpr int kSoundJump = 0, kSoundDeath = 1, kSoundLanding = 2, kSoundBurrow = 3, kSoundPopup = 4,
                     kSoundShot = 5;
inline constexpr int kPrototypeBullet = 3;  // a straight projectile of the enemy projectiles

// The fixture script: IDLE, PATROL (straight chase), ATK01 (dash), ATK02 (jump), ATK03 (fire),
// MOVE (random moves); its state entries.
std::vector<qm::EnemyStateData> PrototypeStateEntries();
std::vector<qm::EnemyPatternData2> PrototypeScript();

platform::GameObject* BuildPrototypeEnemy(platform::World& w, platform::Transform* parent);

// The fixtures' stage: a flat 60 x 60 floor round the origin for the navigation agents.
void BuildFixtureStage(platform::World& world);

void RegisterOldEnemyTemplates(platform::World& world);

// "PrototypeEnemyScene": the prototype enemy at work against a standing target (a developer scene).
void RegisterPrototypeEnemyScene(platform::World& world);

}  // namespace content::devtools
