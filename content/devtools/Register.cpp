#include "content/devtools/Register.hpp"

#include "content/devtools/EnemyTestSceneContent.hpp"
#include "content/devtools/OldEnemyTemplates.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/core/World.hpp"

namespace content::devtools {

void Register(platform::World& world) {
    // Developer tools: the enemy test scene
    RegisterDevToolTemplates(world);
    world.scenes().Register("EnemyTestScene", BuildEnemyTestScene);
    // Older enemy engines
    RegisterOldEnemyTemplates(world);
    RegisterPrototypeEnemyScene(world);
}

}  // namespace content::devtools
