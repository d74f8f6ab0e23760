#pragma once
// The developer scene "EnemyTestScene": the battle's managers as the battle scene has them, with
// the enemy test panel in place of the battle's start (under TEST_MODE a room spawns nothing),
// the damage meter's labels, the lobby test host with its four panels, the services harness,
// the frame counter and the database test. Nothing of the shipped lobby or battle loads it.
namespace platform {
class Scene;
class World;
}  // namespace platform

namespace qm {
class EnemyTestScene;
}

namespace content::devtools {

void RegisterDevToolTemplates(platform::World& world);
void BuildEnemyTestScene(platform::World& world, platform::Scene& scene);
// The scene's developer objects beside battle managers that exist already ("TestCanvas" with the
// panel, the meter's labels, the test host and the harness; the frame counter; the database test).
qm::EnemyTestScene* AddEnemyTestTools(platform::World& world);

// The template of one entry of the enemy list.
constexpr const char* kEnemySlotTemplate = "EnemyTestSlot";

}  // namespace content::devtools
